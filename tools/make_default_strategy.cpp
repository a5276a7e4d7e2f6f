// Writes the computer's default strategy file: make_default_strategy <Strategies folder>.
#include <cstdio>
#include <filesystem>
#include <string>

#include "ai/default_strategy.h"
#include "files/record_io.h"

// Builds the computer's default strategy record and writes it as default.str in the given folder,
// creating the folder first without checking for errors. A true result from the clamp check stops
// the run with exit code 1, as does a failed write, and a wrong argument count returns 2.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <strategies folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    StrategyRecord r = modAI_Strategy::fnDefaultStrategy();
    if (modAI_Strategy::fnClampStrategy(r)) {
        std::fprintf(stderr, "the default strategy is outside the limits of play\n");
        return 1;
    }
    std::string error;
    if (!recio::writeRecordFile(folder / "default.str", r, &error)) {
        std::fprintf(stderr, "cannot write %s: %s\n", (folder / "default.str").string().c_str(), error.c_str());
        return 1;
    }
    return 0;
}
