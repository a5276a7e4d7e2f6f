/*
 * Drives the victory and escape checks through table cases and compares the per-side ship counts,
 * escape marks, game-over flag, game mode and the screens opened. Each case builds ships from flag
 * bits and counts the ships still in play per side. It then runs steps in order: an optional ship
 * leaving play, then the escape check or the victory check. A second test sets objective flags to
 * values other than 1 and expects them to count for nothing.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "shell/victory.h"
#include "support/test_support.h"

namespace {

// Screen stub that records each call by name, in order, and answers the no-humans box with the
// case's choice, so a case can see whether the box opened and how often.
struct VictoryScreens : IScreens {
    NoHumansChoice answer = NoHumansChoice::Observe;
    std::vector<std::string> calls;
    NoHumansChoice NoHumansLeft() override {
        calls.push_back("NoHumansLeft");
        return answer;
    }
    void Options() override { calls.push_back("Options"); }
};

// Bits combined in ShipSetup::flags. Human sets the controller and Escaped sets the ship's escaped
// mark. Primary, Unique and Escape set the flags of the scenario slot with the ship's index.
enum Flag : unsigned { Human = 1, Primary = 2, Unique = 4, Escape = 8, Escaped = 16 };

struct ShipSetup {
    uint8_t side;    // side index 0..3
    uint8_t status;  // 0 in play, 1/2/4 destroyed this phase, 8 out of play
    unsigned flags;
};

// Between checks a ship may leave play, as the end-of-phase bookkeeping does:
// status 8 and one ship fewer for its side. -1: no change before the check.
struct Step {
    int shipOut;
    bool escapes;  // run the escape check instead of the victory check
};

}  // namespace

TEST(Victory, ObjectivesEscapesAndTheNoHumansChoice) {
    struct Case {
        const char* name;
        uint8_t sides;
        std::vector<ShipSetup> ships;
        std::vector<Step> steps;
        uint8_t mode = 0;
        NoHumansChoice answer = NoHumansChoice::Observe;
        // Ship counts per side after all steps. The cases expect 255 for a side the checks put
        // out. In the three-side case side 0 drops from 2 to 1 when ship 0 leaves, and the victory
        // check is expected to make it 255.
        std::array<uint8_t, 4> wantLeft;
        std::array<bool, 4> wantEscaped;
        bool wantOver;
        // The case names call mode 1 OBSERVE and mode 2 breeding; every case that starts in mode 2
        // expects it to stay 2.
        uint8_t wantMode;
        std::vector<std::string> wantCalls;
    };
    const std::vector<std::string> none;
    // The box shows the options for OBSERVE itself, before it closes.
    const std::vector<std::string> observe{"NoHumansLeft"};
    // Holds the same single call as observe; only the answer and the expected outcome tell the two
    // cases apart.
    const std::vector<std::string> endGame{"NoHumansLeft"};
    const Case cases[] = {
        {"nothing decided", 2, {{0, 0, Human}, {1, 0, 0}}, {{-1, false}},
         0, NoHumansChoice::Observe, {1, 1, 0, 0}, {}, false, 0, none},
        {"three sides: Unique of side index 0 lost ends the game", 3,
         {{0, 0, Human | Unique}, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {{0, false}},
         0, NoHumansChoice::Observe, {255, 1, 1, 0}, {}, true, 0, none},
        {"Unique escaped counts as lost", 2,
         {{0, 8, Human | Unique | Escape | Escaped}, {0, 0, Human | Escape}, {1, 0, 0}}, {{-1, true}},
         0, NoHumansChoice::Observe, {255, 1, 0, 0}, {}, true, 0, none},
        {"last Primary gone, other ships still in play", 2,
         {{0, 0, Human}, {1, 0, Primary}, {1, 8, Primary}, {1, 0, 0}}, {{1, false}},
         0, NoHumansChoice::Observe, {1, 255, 0, 0}, {}, true, 0, none},
        {"destroyed but unprocessed Primary is not in play", 2,
         {{0, 0, Human}, {1, 2, Primary}, {1, 0, 0}}, {{-1, false}},
         0, NoHumansChoice::Observe, {1, 255, 0, 0}, {}, true, 0, none},
        {"side without Primary is never out by that rule", 2,
         {{0, 0, Human | Primary}, {1, 8, 0}, {1, 0, 0}}, {{-1, false}},
         0, NoHumansChoice::Observe, {1, 1, 0, 0}, {}, false, 0, none},
        {"last ship of one of two sides gone", 2,
         {{0, 0, Human}, {1, 0, 0}}, {{1, false}},
         0, NoHumansChoice::Observe, {1, 255, 0, 0}, {}, true, 0, none},
        {"escape per side: side index 1 escapes alone", 2,
         {{0, 0, Human | Escape | Escaped}, {0, 0, Escape}, {1, 0, Escape | Escaped}, {1, 0, 0}}, {{-1, true}},
         0, NoHumansChoice::Observe, {2, 2, 0, 0}, {false, true}, true, 0, none},
        {"escape needs every escape ship of the side", 2,
         {{0, 0, Human | Escape | Escaped}, {0, 0, Escape}, {1, 0, 0}}, {{-1, true}},
         0, NoHumansChoice::Observe, {2, 1, 0, 0}, {}, false, 0, none},
        {"a destroyed escape ship never escapes", 2,
         {{0, 0, Human | Escape | Escaped}, {0, 8, Escape}, {1, 0, 0}}, {{-1, true}},
         0, NoHumansChoice::Observe, {1, 1, 0, 0}, {}, false, 0, none},
        {"escape with no escape ships on the other side", 2,
         {{0, 0, Human | Escape | Escaped}, {1, 0, 0}}, {{-1, true}},
         0, NoHumansChoice::Observe, {1, 1, 0, 0}, {true, false}, true, 0, none},
        {"two humans lost in one phase: one choice, OBSERVE", 3,
         {{0, 2, Human}, {0, 4, Human}, {1, 0, 0}, {2, 0, 0}}, {{0, false}, {1, false}, {-1, false}},
         0, NoHumansChoice::Observe, {255, 1, 1, 0}, {}, false, 1, observe},
        {"last human lost: END GAME", 3,
         {{0, 1, Human}, {1, 0, 0}, {2, 0, 0}}, {{0, false}, {-1, false}},
         0, NoHumansChoice::EndGame, {255, 1, 1, 0}, {}, true, 0, endGame},
        {"no choice in OBSERVE", 3,
         {{0, 2, Human}, {1, 0, 0}, {2, 0, 0}}, {{0, false}},
         1, NoHumansChoice::Observe, {255, 1, 1, 0}, {}, false, 1, none},
        {"no choice in breeding", 3,
         {{0, 2, Human}, {1, 0, 0}, {2, 0, 0}}, {{0, false}},
         2, NoHumansChoice::Observe, {255, 1, 1, 0}, {}, false, 2, none},
        {"no choice once the game is over", 2,
         {{0, 2, Human}, {1, 0, 0}}, {{0, false}},
         0, NoHumansChoice::Observe, {255, 1, 0, 0}, {}, true, 0, none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Game g;
        VictoryScreens screens;
        screens.answer = c.answer;
        g.svc.screens = &screens;
        g.byGameMode = c.mode;
        g.byNumSides = c.sides;
        for (size_t i = 0; i < c.ships.size(); ++i) {
            const auto& row = c.ships[i];
            // Ship ids follow table order, and each ship's scenario slot uses the same index i.
            const auto id = static_cast<uint8_t>(i);
            ShipFixture(g, id).side(row.side);
            ShipClass& s = g.Ships[id];
            s.Status = row.status;
            // Controller 1 marks a human ship and 0 a computer one.
            s.Controller = (row.flags & Human) ? 1 : 0;
            s.HasEscapedFlag = (row.flags & Escaped) != 0;
            auto& slot = g.ScenarioData.ShipSlots[i];
            slot.PrimaryFlag = (row.flags & Primary) ? 1 : 0;
            slot.UniqueFlag = (row.flags & Unique) ? 1 : 0;
            slot.EscapeFlag = (row.flags & Escape) ? 1 : 0;
            // Only status 8 leaves the count. Ships destroyed this phase (1, 2 or 4) still count
            // here, even though a case expects a destroyed, unprocessed Primary to be treated as
            // not in play.
            if (row.status != 8) ++g.bySideShipsLeft[row.side];
        }
        // Steps run in order on the same game. The two-humans case removes ships 0 and 1 on
        // separate checks and then runs a check with no change, yet it expects exactly one
        // NoHumansLeft call.
        for (const Step& step : c.steps) {
            if (step.shipOut >= 0) {
                ShipClass& s = g.Ships[step.shipOut];
                s.Status = 8;
                --g.bySideShipsLeft[s.Side];
            }
            if (step.escapes)
                modMainModule::subCheckForEscapes(g);
            else
                modMainModule::subCheckForVictory(g);
        }
        // std::to_array copies the built-in arrays so that they compare with the std::array
        // expectations.
        EXPECT_EQ(std::to_array(g.bySideShipsLeft), c.wantLeft);
        EXPECT_EQ(std::to_array(g.bSideEscaped), c.wantEscaped);
        EXPECT_EQ(g.bGameOver, c.wantOver);
        EXPECT_EQ(g.byGameMode, c.wantMode);
        EXPECT_EQ(screens.calls, c.wantCalls);
    }
}

// A flag counts only when it equals 1. Ship 1 is out of play and escaped, with Unique 2, Primary
// 255 and Escape -1. The escape check must not end the game, mark side 1 escaped or put side 1
// out, so its count stays 1 rather than 255.
TEST(Victory, ObjectiveFlagsCountOnlyWhenExactlyOne) {
    Game g;
    g.byNumSides = 2;
    ShipFixture(g, 0).side(0).human();
    ShipFixture(g, 1).side(1);
    ShipFixture(g, 2).side(1);
    // Out of play and escaped, so any of its flags that counted would decide something.
    g.Ships[1].Status = 8;
    g.Ships[1].HasEscapedFlag = true;
    // Set by hand: ship 1 is out, so each side has one ship in play.
    g.bySideShipsLeft[0] = 1;
    g.bySideShipsLeft[1] = 1;
    g.ScenarioData.ShipSlots[1].UniqueFlag = 2;
    g.ScenarioData.ShipSlots[1].PrimaryFlag = 255;
    g.ScenarioData.ShipSlots[1].EscapeFlag = -1;
    modMainModule::subCheckForEscapes(g);
    EXPECT_FALSE(g.bGameOver);
    EXPECT_FALSE(g.bSideEscaped[1]);
    EXPECT_EQ(g.bySideShipsLeft[1], 1);
}
