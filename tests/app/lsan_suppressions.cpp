// Leak checks of the sanitizer build: fontconfig keeps allocations of its own
// for the life of the process (the system library's frames carry no symbols,
// so they cannot be narrowed further). Read by LeakSanitizer when it runs.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
