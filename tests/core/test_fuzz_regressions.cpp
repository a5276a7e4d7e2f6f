// Replays every input the fuzz targets ever crashed on (fuzz/regressions/<check>/)
// and the shipped files they start from, through the same checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "checks.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

using Check = std::function<std::string(const uint8_t*, size_t)>;

// Reads a whole file as raw bytes; a file that cannot be opened yields an empty vector.
std::vector<uint8_t> bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The error_code form makes a missing folder give an empty list instead of throwing, and an empty
// ext keeps every regular file; extension() includes the dot, so callers pass ".shp". Sorting
// fixes the replay order, which the directory iterator leaves open.
std::vector<fs::path> filesIn(const fs::path& dir, const std::string& ext = {}) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file() && (ext.empty() || e.path().extension() == ext)) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

// A check returns an empty string when the input passes and a description otherwise; the path is
// streamed with a failure so it names the file.
void replay(const Check& check, const std::vector<fs::path>& files) {
    for (const auto& f : files) {
        const auto bytes = bytesOf(f);
        EXPECT_EQ(check(bytes.data(), bytes.size()), "") << f;
    }
}

// An empty seed list fails on its own, so a reader whose seeds are gone cannot pass unnoticed.
void replaySeeds(const Check& check, const std::string& name) {
    const auto seeds = checks::readerSeeds(name);
    EXPECT_FALSE(seeds.empty());
    for (size_t i = 0; i < seeds.size(); ++i) EXPECT_EQ(check(seeds[i].data(), seeds[i].size()), "") << name << " seed " << i;
}

struct FuzzReplay : ::testing::Test {
    FuzzReplay() {
        // Shipped data is handed to the checks only when the program folder holds
        // System/Blank.scn; otherwise the checks run without it.
        if (fs::exists(programFolder() / "System" / "Blank.scn")) checks::setShippedData(programFolder());
    }
    // KORVAN_FUZZ_REGRESSIONS is a macro naming the folder of saved failures, with one subfolder
    // per check.
    static fs::path regressions(const std::string& check) { return fs::path(KORVAN_FUZZ_REGRESSIONS) / check; }
    static std::vector<fs::path> shipped(const std::string& folder, const std::string& ext) {
        return filesIn(programFolder() / folder, ext);
    }
};

}  // namespace

// The readers: earlier failures, the shipped files and the seeds that reach every field.
TEST_F(FuzzReplay, ShipFiles) {
    replay(checks::shipFile, filesIn(regressions("shipFile")));
    replay(checks::shipFile, shipped("Ships", ".shp"));
    replaySeeds(checks::shipFile, "shipFile");
}

TEST_F(FuzzReplay, ScenarioFiles) {
    replay(checks::scenarioFile, filesIn(regressions("scenarioFile")));
    replay(checks::scenarioFile, shipped("Scenarios", ".scn"));
    replaySeeds(checks::scenarioFile, "scenarioFile");
}

TEST_F(FuzzReplay, StrategyFiles) {
    replay(checks::strategyFile, filesIn(regressions("strategyFile")));
    replay(checks::strategyFile, shipped("Strategies", ".str"));
    replaySeeds(checks::strategyFile, "strategyFile");
}

// The battle checks replay saved failures and shipped files but have no seed lists.
TEST_F(FuzzReplay, ShipBattles) {
    replay(checks::shipBattle, filesIn(regressions("shipBattle")));
    replay(checks::shipBattle, shipped("Ships", ".shp"));
}

TEST_F(FuzzReplay, StrategyBattles) {
    replay(checks::strategyBattle, filesIn(regressions("strategyBattle")));
    replay(checks::strategyBattle, shipped("Strategies", ".str"));
}

TEST_F(FuzzReplay, Battles) {
    replay(checks::battle, filesIn(regressions("battle")));
    replay(checks::battle, shipped("Scenarios", ".scn"));
}
