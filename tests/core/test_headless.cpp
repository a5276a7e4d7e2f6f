/*
 * Runs whole battles through headless::RunBattle against a temporary data folder that holds two
 * ship files and a two-ship scenario. The fixture fills in a BattleSpec with the folder, the
 * scenario, a fixed seed and a turn limit. Each test either keeps that spec or points it at a new
 * scenario and, where ships must act, a ScriptedOpponent. The tests then read the returned result:
 * whether set-up succeeded, the turn count, the winner and each ship's log lines. The last test
 * calls fnDetermineWinner directly on hand-set side counts.
 */
#include <gtest/gtest.h>

#include <regex>

#include "shell/headless.h"
#include "support/battle_support.h"
#include "support/test_support.h"

namespace {

struct HeadlessFixture : ::testing::Test {
    TempDataFolder data;
    headless::BattleSpec spec;

    HeadlessFixture() {
        // Both ship files go into the same folder, so every scenario a test writes later can name
        // either ship.
        WriteShipFile(data.path(), "Cruiser", TestShipRecord(30, 20));
        WriteShipFile(data.path(), "Frigate", TestShipRecord(20, 14));
        // The scenario slot given 2 as its second argument comes back with result side 1, so sides
        // start at zero in the result.
        auto r = EmptyScenario();
        r.ShipSlots[0] = ShipSlot("Cruiser", 1, 20, 10, 4, "Resolute", "Hale");
        r.ShipSlots[1] = ShipSlot("Frigate", 2, 22, 50, 1, "Swift", "Moro");
        WriteScenario(data.path(), "Duel.scn", r);
        spec.dataFolder = data.path();
        spec.scenarioFile = "Duel.scn";
        // A fixed seed makes two runs of one spec give the same logs, which SameSeedSameBattle
        // relies on.
        spec.seed = 7;
        spec.maxTurns = 3;
    }
};

}  // namespace

TEST_F(HeadlessFixture, QuietOpponentPlaysTheTurnsAndTheLogsKeepTheirFormat) {
    // With no opponent set in the spec, the ships do nothing that ends the battle, so all three
    // turns are played and no winner is named.
    const auto result = headless::RunBattle(spec);
    ASSERT_TRUE(result.setUp);
    EXPECT_TRUE(result.messages.empty());
    EXPECT_EQ(result.turns, 3);
    EXPECT_FALSE(result.gameOver);
    EXPECT_EQ(result.winner, -1);
    ASSERT_EQ(result.ships.size(), 2u);
    EXPECT_EQ(result.ships[0].shipName, "Resolute");
    EXPECT_EQ(result.ships[1].side, 1);
    // Each line is a two-digit turn, a one-digit phase, a three-digit entry number, two spaces and
    // a bracketed tag, as in "01.0.001  [POWR]...".
    const std::regex line(R"(\d{2}\.\d\.\d{3}  \[(DAMA|SHLD|SENS|FIRE|OFCR|REPR|POWR)\].*)");
    for (const auto& ship : result.ships) {
        int entry = 0;
        for (const auto& l : ship.log) {
            EXPECT_TRUE(std::regex_match(l, line)) << ship.shipName << ": " << l;
            // Characters 5 to 7 are the per-ship entry counter, which must run 1, 2, 3 with no
            // gaps or repeats.
            EXPECT_EQ(std::stoi(l.substr(5, 3)), ++entry) << l;
            // The turn field must stay within maxTurns (3).
            EXPECT_LE(std::stoi(l.substr(0, 2)), 3) << l;
        }
        EXPECT_EQ(ship.status, 0);
        std::vector<std::string> powerLines;
        for (const auto& l : ship.log)
            if (l.find("[POWR]") != std::string::npos) powerLines.push_back(l.substr(0, 5));
        // Exactly one power entry is expected per turn, each in phase 0: "01.0.", "02.0.",
        // "03.0.".
        EXPECT_EQ(powerLines, (std::vector<std::string>{"01.0.", "02.0.", "03.0."})) << ship.shipName;
    }
}

TEST_F(HeadlessFixture, ShipsThatFireFightItOutToAWinner) {
    auto r = EmptyScenario();
    r.ShipSlots[0] = ShipSlot("Cruiser", 1, 20, 10, 5, "Resolute", "Hale");
    r.ShipSlots[1] = ShipSlot("Frigate", 2, 20, 18, 2, "Swift", "Moro");
    WriteScenario(data.path(), "Brawl.scn", r);
    spec.scenarioFile = "Brawl.scn";
    spec.maxTurns = 60;
    ScriptedOpponent opponent;
    // Both ships put their current power plus skill bonus into the allocation, then move power to
    // beam 5 and to the torpedoes, so each has something to fire.
    opponent.onAllocate = [](Game& g, uint8_t s) {
        auto& ship = g.Ships[s];
        ship.AllocPwr = static_cast<int16_t>(ship.CurPower + ship.SkillBonus_Power);
        ship.TransferPwrToBeam(5, 0);
        ship.TransferPwrToTorp(0);
    };
    opponent.onFire = [](Game& g, uint8_t s) {
        g.Ships[s].IsFiring = true;
        // With two ships, 1 - s picks the other ship as the target.
        g.Ships[s].WeaponTargetID = static_cast<uint8_t>(1 - s);
        return 1;
    };
    spec.opponent = &opponent;
    const auto result = headless::RunBattle(spec);
    ASSERT_TRUE(result.setUp);
    ASSERT_TRUE(result.gameOver);
    EXPECT_LT(result.turns, 60);
    int destroyed = 0;
    for (const auto& ship : result.ships) {
        bool fired = false;
        for (const auto& l : ship.log) fired = fired || l.find("[FIRE]") != std::string::npos;
        EXPECT_TRUE(fired) << ship.shipName;
        // A ship whose status is 8 is counted as destroyed, and its last log entry must be the
        // final-entry line.
        if (ship.status == 8) {
            ++destroyed;
            EXPECT_NE(ship.log.back().find("[FIRE]FINAL LOG ENTRY: Vessel destroyed"), std::string::npos);
        }
    }
    EXPECT_GE(destroyed, 1);
    // If both ships are destroyed, no winner is checked; the table test below expects -1 for that
    // case.
    if (destroyed == 1) {
        const int winner = result.ships[0].status == 8 ? 1 : 0;
        EXPECT_EQ(result.winner, winner);
        EXPECT_EQ(result.winnerText,
                  "Side " + std::to_string(winner + 1) + " has destroyed all opposition and is victorious!");
    }
}

TEST_F(HeadlessFixture, EscapeEndsTheBattleWithTheEscapedSideAsWinner) {
    auto r = EmptyScenario();
    r.ShipSlots[0] = ShipSlot("Cruiser", 1, 20, 60, 4, "Runner", "Hale");
    r.ShipSlots[0].EscapeFlag = 1;
    r.ShipSlots[1] = ShipSlot("Frigate", 2, 22, 10, 1, "Chaser", "Moro");
    WriteScenario(data.path(), "Escape.scn", r);
    spec.scenarioFile = "Escape.scn";
    ScriptedOpponent opponent;
    opponent.onAllocate = [](Game& g, uint8_t s) { g.Ships[s].MovementPoints = 5; };
    // Only ship 0, the slot with EscapeFlag set, is pushed 8 along Y at each move, which is enough
    // for it to escape within the first turn.
    opponent.onMove = [](Game& g, uint8_t s) { if (s == 0) g.Ships[0].Ypos = static_cast<int16_t>(g.Ships[0].Ypos + 8); };
    spec.opponent = &opponent;
    const auto result = headless::RunBattle(spec);
    ASSERT_TRUE(result.setUp);
    EXPECT_TRUE(result.gameOver);
    EXPECT_EQ(result.turns, 1);
    EXPECT_EQ(result.winner, 0);
    EXPECT_EQ(result.winnerText, "Side 1 has escaped and is victorious!");
    // The ship that escaped also reports status 8, and its last log line records the escape.
    EXPECT_EQ(result.ships[0].status, 8);
    EXPECT_NE(result.ships[0].log.back().find("[FIRE]Successfully escaped"), std::string::npos);
}

TEST_F(HeadlessFixture, SameSeedSameBattle) {
    const auto a = headless::RunBattle(spec);
    const auto b = headless::RunBattle(spec);
    ASSERT_EQ(a.ships.size(), b.ships.size());
    for (size_t i = 0; i < a.ships.size(); ++i) EXPECT_EQ(a.ships[i].log, b.ships[i].log);
}

// A scenario with a single ship is refused: set-up fails with exactly one message and no turns are
// played.
TEST_F(HeadlessFixture, RefusedScenarioReportsItsMessage) {
    auto r = EmptyScenario();
    r.ShipSlots[0] = ShipSlot("Cruiser", 1, 20, 10, 4);
    WriteScenario(data.path(), "Lonely.scn", r);
    spec.scenarioFile = "Lonely.scn";
    const auto result = headless::RunBattle(spec);
    EXPECT_FALSE(result.setUp);
    ASSERT_EQ(result.messages.size(), 1u);
    EXPECT_EQ(result.turns, 0);
}

TEST(Winner, FromTheSidesLeftAndTheEscapes) {
    struct Case {
        uint8_t left[4];
        bool escaped[4];
        int winner;
        const char* text;
    };
    // Equal counts of 2 go to side 2 ({2, 2} gives winner 1), and an escape beats a larger count
    // ({3, 1} with side 2 escaped gives side 2).
    const Case cases[] = {
        {{255, 255, 0, 0}, {}, -1, "There are no survivors--nice feat of karmic balance."},
        {{255, 2, 0, 0}, {}, 1, "Side 2 has destroyed all opposition and is victorious!"},
        {{3, 1, 0, 0}, {}, 0, "Side 1 has the most surviving ships and is victorious!"},
        {{2, 2, 0, 0}, {}, 1, "Side 2 has the most surviving ships and is victorious!"},
        {{3, 1, 0, 0}, {false, true}, 1, "Side 2 has escaped and is victorious!"},
    };
    for (const auto& c : cases) {
        Game g;
        g.byNumSides = 2;
        for (int s = 0; s < 4; ++s) {
            g.bySideShipsLeft[s] = c.left[s];
            g.bSideEscaped[s] = c.escaped[s];
        }
        const auto [winner, text] = headless::fnDetermineWinner(g);
        EXPECT_EQ(winner, c.winner);
        EXPECT_EQ(text, c.text);
    }
}
