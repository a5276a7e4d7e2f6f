// Leak checks of the sanitizer build: fontconfig, and D-Bus under a real X
// server, keep allocations of their own for the life of the process (the
// system libraries' frames carry no symbols, so they cannot be narrowed
// further). Read by LeakSanitizer when it runs.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libdbus-1.so\n"; }
