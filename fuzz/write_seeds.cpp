// Writes the reader checks' seeds: write_seeds <folder> gives
// <folder>/<check>/seed-<n> for shipFile, scenarioFile and strategyFile.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "checks.h"

// Takes exactly one argument, the output folder; any other count prints the usage and exits with
// 2, distinct from the 1 of a failed write.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    for (const char* check : {"shipFile", "scenarioFile", "strategyFile"}) {
        const std::filesystem::path dir = std::filesystem::path(argv[1]) / check;
        std::filesystem::create_directories(dir);
        // Numbering restarts for each check, so every folder holds seed-0 upwards in the order
        // readerSeeds returns them, and a rerun overwrites files of the same names.
        int n = 0;
        for (const auto& seed : checks::readerSeeds(check)) {
            std::ofstream out(dir / ("seed-" + std::to_string(n++)), std::ios::binary);
            out.write(reinterpret_cast<const char*>(seed.data()), static_cast<std::streamsize>(seed.size()));
            // One test after the write catches a file that failed to open as well as a short
            // write; it stops the whole run, and seeds already written stay.
            if (!out) {
                std::fprintf(stderr, "cannot write the seeds in %s\n", dir.c_str());
                return 1;
            }
        }
    }
    return 0;
}
