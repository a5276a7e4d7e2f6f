// Every shipped record file, cut so that it ends inside its record, is named as
// damaged by the game's set-up; whole, it plays. Skipped without generated data.
#include <gtest/gtest.h>

#include <filesystem>

#include "ai/default_strategy.h"
#include "ai/strategy.h"
#include "files/scenario_file.h"
#include "shell/setup.h"
#include "support/battle_support.h"
#include "support/record_cuts.h"
#include "support/test_support.h"

namespace fs = std::filesystem;
using modGameSequence::SetupResult;

namespace {

// Each test works on copies of the shipped folders in a temporary data folder, so cutting a file
// never touches the shipped data; `g` reads from that copy.
struct DamagedShippedFiles : ::testing::Test {
    fs::path shipped = programFolder();
    TempDataFolder data;
    Game g;
    TurnScreens screens;

    void SetUp() override {
        // Both the System blank scenario and the Ships folder must exist beside the program,
        // otherwise every test here is skipped.
        if (!fs::exists(shipped / "System" / "Blank.scn") || !fs::is_directory(shipped / "Ships"))
            GTEST_SKIP() << "no generated data beside " << shipped;
        for (const char* sub : {"Ships", "Scenarios", "Strategies", "System"})
            fs::copy(shipped / sub, data.path() / sub, fs::copy_options::overwrite_existing | fs::copy_options::recursive);
        g.SetProgramFolder(data.path());
        g.svc.screens = &screens;
    }
    // Lists the shipped folder, not the copy, and sorts it because `directory_iterator` order is
    // unspecified; sorting keeps the test order and the "first scenario" stable.
    std::vector<fs::path> files(const char* sub) const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(shipped / sub)) out.push_back(e.path());
        std::sort(out.begin(), out.end());
        return out;
    }
    // The copy of a shipped file cut to its first `n` bytes (the whole file for SIZE_MAX).
    void cutCopy(const fs::path& original, const char* sub, size_t n) {
        // Every cut starts again from the shipped original, so a cut never builds on an earlier,
        // shorter one; for example, n = 10 leaves the first 10 bytes.
        const fs::path copy = data.path() / sub / original.filename();
        fs::copy_file(original, copy, fs::copy_options::overwrite_existing);
        if (n != SIZE_MAX) fs::resize_file(copy, n);
    }
    SetupResult play(const std::string& scenario) {
        // Cleared so that `namesDamaged` sees only the messages from this one set-up.
        screens.messages.clear();
        g.sScenarioFileName = scenario;
        g.byGameMode = 1;  // OBSERVE: no controller screen
        return modGameSequence::subSetupGame(g);
    }
    // The one message set-up showed names `file` as damaged.
    static void namesDamaged(const std::vector<std::string>& messages, const std::string& file) {
        // An ASSERT in this helper returns only from the helper, so the calling loop goes on to
        // its next cut.
        ASSERT_EQ(messages.size(), 1u) << file;
        EXPECT_NE(messages[0].find("\"" + file + "\" is damaged: "), std::string::npos) << messages[0];
    }
};

// Each ship class is put into a two-ship duel, so a ship file is the only file that changes
// between runs. The scenario is written once per class, before that class's cuts.
TEST_F(DamagedShippedFiles, AShipFileCutShortIsRefusedByNameAndPlaysWhole) {
    int ships = 0;
    for (const auto& p : files("Ships")) {
        const std::string name = p.stem().string();
        ShipFileRecord rec;
        ASSERT_TRUE(recio::readRecordFile(p, rec)) << p;
        auto duel = EmptyScenario();
        duel.ShipSlots[0] = ShipSlot(name, 1, 10, 10, 3);
        duel.ShipSlots[1] = ShipSlot(name, 2, 20, 30, 6);
        WriteScenario(data.path(), "Duel.scn", duel);
        for (size_t n : recordcuts::damagingCuts(rec)) {
            SCOPED_TRACE(name + " cut at " + std::to_string(n));
            cutCopy(p, "Ships", n);
            EXPECT_EQ(play("Duel.scn"), SetupResult::ReturnToMenu);
            namesDamaged(screens.messages, name + ".shp");
        }
        // Restoring the whole file also keeps a cut ship file from affecting the next class's
        // duel.
        cutCopy(p, "Ships", SIZE_MAX);
        EXPECT_EQ(play("Duel.scn"), SetupResult::Ready) << name;
        EXPECT_TRUE(screens.messages.empty()) << name;
        EXPECT_EQ(g.Ships[0].ClassName, rec.ClassName);
        ++ships;
    }
    // Guards against an almost empty Ships folder making the loop pass trivially.
    EXPECT_GE(ships, 10);
}

// Here the scenario file itself is cut, and it is looked up by its full file name, extension
// included.
TEST_F(DamagedShippedFiles, AScenarioFileCutShortIsRefusedByNameAndPlaysWhole) {
    for (const auto& p : files("Scenarios")) {
        const std::string name = p.filename().string();
        ScenarioRecord rec;
        ASSERT_TRUE(readScenarioFile(p, rec)) << p;
        for (size_t n : recordcuts::damagingCuts(rec)) {
            SCOPED_TRACE(name + " cut at " + std::to_string(n));
            cutCopy(p, "Scenarios", n);
            EXPECT_EQ(play(name), SetupResult::ReturnToMenu);
            namesDamaged(screens.messages, name);
        }
        cutCopy(p, "Scenarios", SIZE_MAX);
        EXPECT_EQ(play(name), SetupResult::Ready) << name;
        EXPECT_TRUE(screens.messages.empty()) << name << ": " << (screens.messages.empty() ? "" : screens.messages[0]);
        EXPECT_EQ(g.ScenarioData.ScenarioName, rec.ScenarioName);
    }
}

// A damaged strategy file does not stop set-up. The game falls back to the default strategy with
// default weights and reports the file once, and the comparison is byte for byte.
TEST_F(DamagedShippedFiles, AStrategyFileCutShortGivesTheDefaultStrategyAndIsNamedOnce) {
    const fs::path p = shipped / "Strategies" / "default.str";
    StrategyRecord whole;
    ASSERT_TRUE(recio::readRecordFile(p, whole));
    const std::string scenario = files("Scenarios").front().filename().string();
    for (size_t n : recordcuts::damagingCuts(whole)) {
        SCOPED_TRACE("cut at " + std::to_string(n));
        cutCopy(p, "Strategies", n);
        EXPECT_EQ(play(scenario), SetupResult::Ready);
        namesDamaged(screens.messages, "default.str");
        // Built anew for each cut, so that a cut never alters the expected value.
        StrategyRecord want = modAI_Strategy::fnDefaultStrategy();
        modMainModule::subSetDefaultStrategyWeights(want);
        EXPECT_EQ(recio::toBytes(g.Strategies[0]), recio::toBytes(want));
    }
    cutCopy(p, "Strategies", SIZE_MAX);
    EXPECT_EQ(play(scenario), SetupResult::Ready);
    EXPECT_TRUE(screens.messages.empty());
    // With the whole file, the expected value is the file's own record after the same default
    // weights are set on it.
    modMainModule::subSetDefaultStrategyWeights(whole);
    EXPECT_EQ(recio::toBytes(g.Strategies[0]), recio::toBytes(whole));
}

}  // namespace
