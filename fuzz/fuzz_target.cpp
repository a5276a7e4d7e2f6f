// One libFuzzer target; KORVAN_FUZZ_CHECK names the check it runs. A failed
// check aborts, so libFuzzer keeps the input as a crash.
#include <cstdio>
#include <cstdlib>

#include "checks.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The shipped data the battles use: KORVAN_FUZZ_DATA, else the program folder of the build.
    if (const char* d = std::getenv("KORVAN_FUZZ_DATA"); d && *d) checks::setShippedData(d);
#ifdef KORVAN_DEFAULT_DATA
    else checks::setShippedData(KORVAN_DEFAULT_DATA);
#endif
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string problem = checks::KORVAN_FUZZ_CHECK(data, size);
    if (!problem.empty()) {
        std::fprintf(stderr, "check failed: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
