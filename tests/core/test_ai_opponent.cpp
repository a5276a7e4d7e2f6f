// The computer opponent as the turn sequence uses it, in the headless runner.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>

#include "ai/computer_opponent.h"
#include "ai/default_strategy.h"
#include "ai/strategy.h"
#include "files/record_io.h"
#include "files/ship_file.h"
#include "shell/headless.h"
#include "support/battle_support.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

bool anyLine(const headless::ShipReport& s, const std::string& text) {
    for (const auto& l : s.log)
        if (l.find(text) != std::string::npos) return true;
    return false;
}


// A battle of the computer opponent in a test data folder.
headless::BattleSpec ComputerBattle(const TempDataFolder& data, const std::string& scenario, uint64_t seed,
                                    int maxTurns, IComputerOpponent& ai) {
    headless::BattleSpec spec;
    spec.dataFolder = data.path();
    spec.scenarioFile = scenario;
    spec.seed = seed;
    spec.maxTurns = maxTurns;
    spec.opponent = &ai;
    return spec;
}

}  // namespace

TEST(ComputerOpponent, AllocatesPowerAndFightsAHeadlessDuel) {
    TempDataFolder data;
    WriteShipFile(data.path(), "Cruiser", TestShipRecord(30, 20));
    WriteShipFile(data.path(), "Frigate", TestShipRecord(20, 14));
    auto r = EmptyScenario();
    r.ShipSlots[0] = ShipSlot("Cruiser", 1, 20, 10, 5, "Resolute", "Hale");  // facing each other, range 2
    r.ShipSlots[1] = ShipSlot("Frigate", 2, 20, 14, 2, "Swift", "Moro");
    WriteScenario(data.path(), "Duel.scn", r);

    ComputerOpponent ai;
    const auto result = headless::RunBattle(ComputerBattle(data, "Duel.scn", 3, 40, ai));
    ASSERT_TRUE(result.setUp);
    EXPECT_TRUE(result.gameOver);
    EXPECT_GE(result.winner, 0);
    for (const auto& ship : result.ships) {
        EXPECT_TRUE(anyLine(ship, " power allocated to beam 1")) << ship.shipName;
        EXPECT_TRUE(anyLine(ship, " power allocated to torpedo 1")) << ship.shipName;
        EXPECT_TRUE(anyLine(ship, " power allocated to shield 2")) << ship.shipName;
        EXPECT_TRUE(anyLine(ship, "[FIRE]Firing at ")) << ship.shipName;
    }
}

// A default strategy file of any content is played as written, without a crash.
TEST(ComputerOpponent, StrategyFilesOfAnyContentArePlayed) {
    for (const uint8_t fillByte : {uint8_t{0}, uint8_t{255}, uint8_t{16}, uint8_t{6}}) {
        TempDataFolder data;
        WriteShipFile(data.path(), "Cruiser", TestShipRecord(30, 20));
        WriteShipFile(data.path(), "Frigate", TestShipRecord(20, 14));
        auto r = EmptyScenario();
        r.ShipSlots[0] = ShipSlot("Cruiser", 1, 20, 10, 5, "Resolute", "Hale");
        r.ShipSlots[1] = ShipSlot("Frigate", 2, 20, 14, 2, "Swift", "Moro");
        WriteScenario(data.path(), "Duel.scn", r);
        std::vector<uint8_t> bytes(86, fillByte);
        std::FILE* f = std::fopen((data.path() / "Strategies" / "default.str").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);

        ComputerOpponent ai;
        const auto result = headless::RunBattle(ComputerBattle(data, "Duel.scn", 5, 3, ai));
        SCOPED_TRACE(::testing::Message() << "every byte " << int(fillByte));
        ASSERT_TRUE(result.setUp);
        EXPECT_GE(result.turns, 1);
        // An all-0 record's closing draws do nothing: the speed is only the 0..1 purchase
        // of its speed range (an upper bound of 0 reads as 1).
        if (fillByte != 0) continue;
        for (const auto& ship : result.ships) {
            for (const auto& l : ship.log) {
                if (l.find("power allocated to movement") == std::string::npos) continue;
                EXPECT_TRUE(l.find(": 0 power allocated to movement") != std::string::npos ||
                            l.find(": 1 power allocated to movement") != std::string::npos)
                    << l;
            }
        }
    }
}

TEST(ComputerOpponent, ShippedDefaultStrategyFitsEveryShippedClass) {
    const fs::path root = programFolder();
    if (!fs::exists(root / "Strategies" / "default.str") || !fs::is_directory(root / "Ships"))
        GTEST_SKIP() << "no generated data beside " << root;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(recio::readFileBytes(root / "Strategies" / "default.str", bytes));
    EXPECT_EQ(bytes, recio::toBytes(modAI_Strategy::fnDefaultStrategy()));

    const StrategyRecord st = modAI_Strategy::fnDefaultStrategy();
    int classes = 0;
    for (const auto& e : fs::directory_iterator(root / "Ships")) {
        if (e.path().extension() != ".shp") continue;
        ShipFileRecord ship;
        ASSERT_TRUE(recio::readRecordFile(e.path(), ship));
        ++classes;
        EXPECT_GE(ship.MoveRatioPwr, 1) << e.path();
        EXPECT_LE(st.InitMoveUpper * ship.MoveRatioPwr, 255) << e.path();
        EXPECT_LE(3 * ship.ShieldRatioPwr, 255) << e.path();
    }
    EXPECT_GT(classes, 0);
}

// A battle of a shipped scenario, seed 11, at most 60 turns.
static headless::BattleSpec shippedBattle(const fs::path& scenario, ComputerOpponent& ai) {
    headless::BattleSpec spec;
    spec.dataFolder = scenario.parent_path().parent_path();
    spec.scenarioFile = scenario.filename().string();
    spec.seed = 11;
    spec.maxTurns = 60;
    spec.opponent = &ai;
    return spec;
}

TEST(ComputerOpponent, ShippedScenariosAreFoughtToTheirEnd) {
    const fs::path root = programFolder();
    if (!fs::is_directory(root / "Scenarios") || !fs::exists(root / "Strategies" / "default.str"))
        GTEST_SKIP() << "no generated data beside " << root;
    ComputerOpponent ai;
    int scenarios = 0;
    for (const auto& e : fs::directory_iterator(root / "Scenarios")) {
        if (e.path().extension() != ".scn") continue;
        ++scenarios;
        headless::BattleSpec spec = shippedBattle(e.path(), ai);
        const auto result = headless::RunBattle(spec);
        SCOPED_TRACE(spec.scenarioFile);
        ASSERT_TRUE(result.setUp);
        EXPECT_TRUE(result.gameOver);
        std::set<int> sidesThatFired;
        for (const auto& ship : result.ships)
            if (anyLine(ship, "[FIRE]Firing at ")) sidesThatFired.insert(ship.side);
        EXPECT_GE(sidesThatFired.size(), 2u);
    }
    EXPECT_GT(scenarios, 0);
}

namespace {
// Records the pacing asked for between two of the points where the player may ask for the options.
struct GapPacer : IPacer {
    int sinceAsk = 0, longest = 0, asks = 0, total = 0;
    void Wait(int ms) override {
        if (ms <= 0) return;
        sinceAsk += ms;
        total += ms;
        longest = std::max(longest, sinceAsk);
    }
    bool LeaveRequested() override {
        ++asks;
        sinceAsk = 0;
        return false;
    }
};

// PLAY: the ships from slot `from` on are the computer's.
struct ComputerFrom : IScreens {
    explicit ComputerFrom(int first) : from(first) {}
    int from;
    Game* g = nullptr;
    void ControllerScreen() override {
        for (int i = from; i < g->byNumShips; ++i) g->Ships[i].Controller = 0;
    }
};
}  // namespace

// While the computer acts, the player can reach the options between every two
// moves and every two shots: at the default options no more than about a
// second of pacing passes between two such points, also in a long salvo.
TEST(ComputerOpponent, TheOptionsCanBeReachedAtLeastOnceASecondWhileTheComputerActs) {
    TempDataFolder data;
    ShipFileRecord heavy = TestShipRecord(60, 40);
    for (int i = 0; i < 8; ++i) {
        heavy.TorpArc[i] = 15;
        heavy.TorpMountType[i] = 1;
    }
    for (int i = 0; i < 4; ++i) {
        heavy.BeamArc[i] = 15;
        heavy.BeamMountType[i] = 1;
    }
    WriteShipFile(data.path(), "Heavy", heavy);
    auto r = EmptyScenario();
    r.ShipSlots[0] = ShipSlot("Heavy", 1, 20, 10, 5, "Resolute", "Hale");
    r.ShipSlots[1] = ShipSlot("Heavy", 2, 20, 18, 2, "Swift", "Moro");
    r.ShipSlots[2] = ShipSlot("Heavy", 2, 26, 20, 1, "Keen", "Ash");
    WriteScenario(data.path(), "Salvo.scn", r);

    ComputerOpponent ai;
    for (const uint8_t mode : {uint8_t{0}, uint8_t{1}, uint8_t{2}}) {
        SCOPED_TRACE(::testing::Message() << "mode " << int(mode));
        GapPacer pacer;
        headless::BattleSpec spec = ComputerBattle(data, "Salvo.scn", 7, 6, ai);
        ComputerFrom screens(1);  // the first ship is the player's
        spec.adjust = [&](Game& g) {
            g.byGameMode = mode;
            g.svc.pacer = &pacer;
            screens.g = &g;
            g.svc.screens = &screens;
        };
        const auto result = headless::RunBattle(spec);
        ASSERT_TRUE(result.setUp);
        EXPECT_GT(pacer.asks, 6 * result.turns);
        if (mode == 2) {
            EXPECT_EQ(pacer.total, 0);  // breeding never waits: it looks at the input between its actions
            continue;
        }
        EXPECT_GT(pacer.total, 10000);
        // The longest stretch is the standard pause (1000 ms) or one torpedo shot at
        // this range: its flight and the hit's shake.
        EXPECT_LE(pacer.longest, 1200) << "of " << pacer.total << " ms asked for in " << result.turns << " turns";
        std::printf("mode %d: longest stretch without a point %d ms of %d ms asked for\n", mode, pacer.longest,
                    pacer.total);
    }
}

namespace {
// Notes the torpedo frames shown, so that the pacer can tell a flight's steps.
struct FlightMap : IMapDisplay {
    bool torpedoShown = false;
    void TorpedoFrame(float, float, int) override { torpedoShown = true; }
};

// The pacing between two points, and the pacing of the longest torpedo flight.
struct FlightGapPacer : GapPacer {
    FlightMap* map = nullptr;
    int flight = 0, longestFlight = 0;
    void Wait(int ms) override {
        if (map->torpedoShown) {
            flight += ms;
            map->torpedoShown = false;
        } else {
            endFlight();
        }
        GapPacer::Wait(ms);
    }
    bool LeaveRequested() override {
        endFlight();
        return GapPacer::LeaveRequested();
    }
    void endFlight() {
        longestFlight = std::max(longestFlight, flight);
        flight = 0;
    }
};

}  // namespace

// On the shipped scenarios at 1024 x 768, where one torpedo crosses much of the
// screen, the longest stretch of pacing without a point where the player can
// reach the options is one torpedo flight plus the standard pause (its hit's
// shake is shorter than the pause).
TEST(ComputerOpponent, OnTheShippedScenariosNoStretchWithoutAPointOutlastsTheLongestFlightAndAPause) {
    const fs::path root = programFolder();
    if (!fs::is_directory(root / "Scenarios") || !fs::exists(root / "Strategies" / "default.str"))
        GTEST_SKIP() << "no generated data beside " << root;
    ComputerOpponent ai;
    int longestGap = 0, longestFlight = 0, battles = 0;
    for (const auto& e : fs::directory_iterator(root / "Scenarios")) {
        if (e.path().extension() != ".scn") continue;
        for (const uint8_t mode : {uint8_t{0}, uint8_t{1}}) {
            SCOPED_TRACE(::testing::Message() << e.path().filename() << ", mode " << int(mode));
            FlightMap map;
            FlightGapPacer pacer;
            pacer.map = &map;
            ComputerFrom screens(0);  // every ship the computer's
            int pause = 0;
            headless::BattleSpec spec = shippedBattle(e.path(), ai);
            spec.adjust = [&](Game& g) {
                g.byGameMode = mode;
                g.iScreenWidthPx = 1024;
                g.iScreenHeightPx = 768;
                g.svc.pacer = &pacer;
                g.svc.map = &map;
                screens.g = &g;
                g.svc.screens = &screens;
                pause = g.optStandardPauseMSec;
            };
            const auto result = headless::RunBattle(spec);
            ASSERT_TRUE(result.setUp);
            ++battles;
            pacer.endFlight();
            EXPECT_EQ(pause, 1000);  // the default options
            EXPECT_LE(pacer.longest, pacer.longestFlight + pause)
                << "longest torpedo flight " << pacer.longestFlight << " ms, " << pacer.total << " ms asked for in "
                << result.turns << " turns";
            longestGap = std::max(longestGap, pacer.longest);
            longestFlight = std::max(longestFlight, pacer.longestFlight);
        }
    }
    EXPECT_GT(battles, 0);
    std::printf("shipped scenarios at 1024 x 768: longest torpedo flight %d ms, longest stretch without a point %d ms\n",
                longestFlight, longestGap);
}
