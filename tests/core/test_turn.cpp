/*
 * Tests the turn sequence: the order of movers and firers, the tactical advantage roll, escape and
 * destruction bookkeeping, shield re-powering, clearing at turn start, and explosions. It also
 * tests where the options screen may open when the pacer reports a leave request. TurnFixture
 * wires recording screens, a map and a ScriptedOpponent into a two-side Game with five phases and
 * the skill phase off. add places each ship and counts it into its side. Callbacks such as onMove,
 * onFire, onAllocate and onShow let a test change state mid-phase and record what the next actor
 * sees.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>

#include "rules/fire.h"
#include "shell/turn.h"
#include "support/battle_support.h"
#include "support/test_support.h"

using modAssessments::fnGetLowestTacticalAdvantageShip;
using modAssessments::fnGetNextShipToMove;

namespace {

struct TurnFixture : ::testing::Test {
    Game g;
    TurnScreens screens;
    TurnMap map;
    ScriptedOpponent ai;

    TurnFixture() {
        g.svc.screens = &screens;
        g.svc.map = &map;
        g.svc.ai = &ai;
        g.byNumSides = 2;
        g.optFivePhases = true;
        g.optEnableSkillPhase = false;
        g.iTurnNumber = 1;
    }
    // Ship i on side `side` with captain skill `skill`, counted into its side.
    ShipFixture add(uint8_t id, uint8_t side, uint8_t skill = 50) {
        ShipFixture f(g, id);
        f.side(side).captain(skill).at(static_cast<int16_t>(4 + 4 * id), 20, 1).power(10).hull(20).shieldRatio(1, 1).maxShield(12);
        ++g.bySideShipsLeft[side];
        return f;
    }
};

}  // namespace

// With points 5, 3, 7, 3, 101, slots 1 and 3 tie at 3 and slot 3 moves first. The 101-point ship
// is never returned, and 255 means no ship is left. After reset, ship 3 with Status 8 is skipped,
// so slot 1 leads.
TEST_F(TurnFixture, NextShipToMoveHasTheFewestPointsTiesToTheHigherSlot) {
    const uint8_t points[] = {5, 3, 7, 3, 101};
    for (uint8_t i = 0; i < 5; ++i) add(i, i % 2).ship().MovementPoints = points[i];
    std::vector<int> order;
    for (uint8_t s; (s = fnGetNextShipToMove(g)) != 255;) {
        order.push_back(s);
        g.bHasMoved[s] = true;
    }
    EXPECT_EQ(order, (std::vector<int>{3, 1, 0, 2}));  // 101 points never moves

    for (bool& b : g.bHasMoved) b = false;
    g.Ships[3].Status = 8;
    EXPECT_EQ(fnGetNextShipToMove(g), 1);
}

// Ship 3 at 40 is out of play, so slots 1 and 2 tie at 55 and the lower slot, 1, wins. When every
// ship has 101 the result is 0.
TEST_F(TurnFixture, LowestInitiativeTiesToTheLowerSlotAndNoneGivesZero) {
    const uint8_t adv[] = {60, 55, 55, 40};
    for (uint8_t i = 0; i < 4; ++i) add(i, i % 2).ship().TacticalAdvantage = adv[i];
    g.Ships[3].Status = 2;  // out of play
    EXPECT_EQ(fnGetLowestTacticalAdvantageShip(g), 1);
    for (auto& s : g.Ships) s.TacticalAdvantage = 101;
    EXPECT_EQ(fnGetLowestTacticalAdvantageShip(g), 0);
}

// Skills 60, 50, 55, 55 plus d10 rolls of 10, 1, 3 and 8 give 70, 51, 58, 63. The fire order runs
// from lowest to highest: 1, 2, 3, 0. After the phase each advantage falls back to CaptSkill.
// Later phases then tie 2 and 3 at 55 until ship 2 is raised to 56.
TEST_F(TurnFixture, FirstFirePhaseGoesBySkillPlusD10LaterOnesBySkill) {
    add(0, 0, 60);
    add(1, 1, 50);
    add(2, 0, 55);
    add(3, 1, 55);
    ScriptedRandom dice{9, 0, 2, 7};  // d10 of 10, 1, 3, 8
    {
        ScriptGuard guard(g, dice);
        modGameSequence::subDetermineTacticalAdvantage(g);
    }
    EXPECT_EQ(dice.asked, (std::vector<double>{9, 9, 9, 9}));
    EXPECT_EQ(g.Ships[0].TacticalAdvantage, 70);

    modGameSequence::subFirePhase(g);  // 70, 51, 58, 63
    EXPECT_EQ(ai.calls, (std::vector<std::string>{"fire 1", "fire 2", "fire 3", "fire 0"}));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(g.Ships[i].TacticalAdvantage, g.Ships[i].CaptSkill);

    ai.calls.clear();
    modGameSequence::subFirePhase(g);  // 60, 50, 55, 55: the tie goes to the lower slot
    EXPECT_EQ(ai.calls, (std::vector<std::string>{"fire 1", "fire 2", "fire 3", "fire 0"}));
    g.Ships[2].CaptSkill = 56;
    g.Ships[2].TacticalAdvantage = 56;
    ai.calls.clear();
    modGameSequence::subFirePhase(g);
    EXPECT_EQ(ai.calls, (std::vector<std::string>{"fire 1", "fire 3", "fire 2", "fire 0"}));
}

// Ship 1, with Status 8, is never asked to fire. Ship 0's beam order and IsFiring flag are
// cleared, and the stage ends at 4.
TEST_F(TurnFixture, FirePhaseAsksOnlyShipsInPlayAndClearsOrders) {
    add(0, 0).beam(2, 1, 5);
    add(1, 1);
    add(2, 1);
    g.Ships[0].LetBeamToFire(0, true);
    g.Ships[0].IsFiring = true;
    g.Ships[1].Status = 8;
    modGameSequence::subFirePhase(g);
    EXPECT_EQ(ai.calls, (std::vector<std::string>{"fire 0", "fire 2"}));
    EXPECT_FALSE(g.Ships[0].GetBeamToFire(0));
    EXPECT_FALSE(g.Ships[0].IsFiring);
    EXPECT_EQ(g.byGameStage, 4);
}

// Ship 0 moves first with 1 point and crosses from Ypos 66 to 67, which escapes it. Both later
// movers already see side 0 at 1 ship, so the count drops at the escape and not at the
// bookkeeping. The stage ends at 2.
TEST_F(TurnFixture, EscapeCountsDownItsSideAtOnce) {
    add(0, 0).ship().MovementPoints = 1;  // moves first
    add(1, 0).ship().MovementPoints = 5;
    add(2, 1).ship().MovementPoints = 9;
    for (int i = 0; i < 3; ++i) g.Ships[i].LetMovesForPhase(0, 1);
    g.Ships[0].Ypos = 66;
    g.iCurPhase = 0;
    std::vector<int> leftSeenByNextMover;
    ai.onMove = [&](Game& game, uint8_t s) {
        if (s == 0) game.Ships[0].Ypos = 67;
        else leftSeenByNextMover.push_back(game.bySideShipsLeft[0]);
    };
    modGameSequence::subMovementPhase(g);
    EXPECT_EQ(ai.calls, (std::vector<std::string>{"move 0", "move 1", "move 2"}));
    EXPECT_EQ(leftSeenByNextMover, (std::vector<int>{1, 1}));
    EXPECT_TRUE(g.Ships[0].HasEscapedFlag);
    EXPECT_EQ(g.Ships[0].Status, 8);
    EXPECT_NE(g.Ships[0].LogLines().back().find("[FIRE]Successfully escaped"), std::string::npos);
    EXPECT_EQ(g.byGameStage, 2);
}

// Ship 0 has no moves for phase 0. The opponent is never asked to move it, but it is still marked
// moved.
TEST_F(TurnFixture, ComputerShipWithoutMovesIsMarkedMovedButNotMoved) {
    add(0, 0);
    add(1, 1);
    g.Ships[1].LetMovesForPhase(0, 2);
    g.iCurPhase = 0;
    modGameSequence::subMovementPhase(g);
    EXPECT_EQ(ai.calls, std::vector<std::string>{"move 1"});
    EXPECT_TRUE(g.bHasMoved[0]);
    EXPECT_TRUE(g.bHasMoved[1]);
}

// The repair phase leaves the count at 2; only the bookkeeping drops it to 1, sets Status 8,
// zeroes the points and phase moves, and logs the final entry. The locked scanner on ship 2 gets
// target 2 and sensors 0, while ship 0's target stays 1.
TEST_F(TurnFixture, DestroyedShipIsCountedDownOnlyAtTheBookkeeping) {
    add(0, 0);
    add(1, 0);
    add(2, 1);
    auto& doomed = g.Ships[1];
    doomed.Status = 2;
    doomed.MovementPoints = 6;
    for (int p = 0; p < 5; ++p) doomed.LetMovesForPhase(static_cast<int16_t>(p), 2);
    g.Ships[2].ScannerTargetID = 1;  // locked on the doomed ship
    g.Ships[2].byStatus_Sensors = 1;
    g.Ships[0].ScannerTargetID = 1;  // watching, not locked
    g.byLastPhase = 4;
    g.iCurPhase = 2;

    modGameSequence::subRepairPhase(g);
    EXPECT_EQ(g.bySideShipsLeft[0], 2);
    modGameSequence::subEndOfPhaseBookkeeping(g);
    EXPECT_EQ(g.bySideShipsLeft[0], 1);
    EXPECT_EQ(doomed.Status, 8);
    EXPECT_EQ(doomed.MovementPoints, 0);
    for (int p = 0; p < 5; ++p) EXPECT_EQ(doomed.GetMovesForPhase(static_cast<int16_t>(p)), 0);
    EXPECT_NE(doomed.LogLines().back().find("[FIRE]FINAL LOG ENTRY: Vessel destroyed"), std::string::npos);
    EXPECT_EQ(g.Ships[2].ScannerTargetID, 2);
    EXPECT_EQ(g.Ships[2].byStatus_Sensors, 0);
    EXPECT_EQ(g.Ships[0].ScannerTargetID, 1);
}

// Every re-power amount is 10. Shield 0 drops from 11 to 10 and shield 3 rises from 0 to 10.
// Shield 1 keeps 3 because its generator status is 2, and shield 2 keeps 12, the maximum. Ship 1
// keeps 2 because its SPG status is 2.
TEST_F(TurnFixture, RepairPhaseSetsShieldsBackToTheirRePowerAmount) {
    add(0, 0).shields({11, 3, 12, 0, 0, 0});
    add(1, 1).shields({2, 0, 0, 0, 0, 0});
    auto& s = g.Ships[0];
    for (uint8_t sh = 0; sh < 6; ++sh) s.LetShieldRePowerAmount(sh, 10);
    s.LetbyStatus_ShieldGenerator(1, 2);
    g.Ships[1].byStatus_SPG = 2;
    g.Ships[1].LetShieldRePowerAmount(0, 10);
    modGameSequence::subRepairPhase(g);
    EXPECT_EQ(s.GetShield(0), 10);  // 11 drops to the amount
    EXPECT_EQ(s.GetShield(1), 3);   // generator damaged
    EXPECT_EQ(s.GetShield(2), 12);  // at its maximum
    EXPECT_EQ(s.GetShield(3), 10);
    EXPECT_EQ(g.Ships[1].GetShield(0), 2);  // shield power grid damaged
}

// The amount is alloc / pwr × pts, rounded half to even, then capped. So 5/2 = 2.5 gives 2, 7/2 =
// 3.5 gives 4, 9/2 = 4.5 gives 4, 10/3×2 ≈ 6.67 gives 7, and 30 is capped at 12. A ratio of 0, or
// no allocation, gives 0, and 255×255 is capped at 200.
TEST(RePower, RoundsHalvesToEvenCapsAtTheMaximumAndTakesRatioZeroAsZero) {
    struct Case { uint8_t alloc, pwr, pts, max, want; };
    const Case cases[] = {{5, 2, 1, 12, 2},  {7, 2, 1, 12, 4},   {9, 2, 1, 12, 4}, {3, 1, 2, 12, 6},
                          {10, 3, 2, 12, 7}, {30, 1, 1, 12, 12}, {6, 0, 1, 12, 0}, {0, 1, 1, 12, 0},
                          {255, 1, 255, 200, 200}};
    for (const auto& c : cases)
        EXPECT_EQ(modGameSequence::fnShieldRePowerAmount(c.alloc, c.pwr, c.pts, c.max), c.want)
            << int(c.alloc) << "/" << int(c.pwr) << "x" << int(c.pts);
}

// The 2:1 ratio turns allocations 5 and 7 into 2 and 4. A three-phase turn ends with byLastPhase
// 2, iCurPhase 3 and the turn number advanced, and the first opponent call is ship 0's power
// allocation.
TEST_F(TurnFixture, TurnSetsRePowerAmountsFromTheAllocation) {
    add(0, 0).shieldRatio(2, 1);
    add(1, 1).shieldRatio(0, 1);
    ai.onAllocate = [](Game& game, uint8_t s) {
        game.Ships[s].LetShieldAllocatedPower(0, 5);
        game.Ships[s].LetShieldAllocatedPower(1, 7);
    };
    g.optFivePhases = false;
    modGameSequence::subPlayTurn(g);
    EXPECT_EQ(g.Ships[0].GetShieldRePowerAmount(0), 2);
    EXPECT_EQ(g.Ships[0].GetShieldRePowerAmount(1), 4);
    EXPECT_EQ(g.Ships[1].GetShieldRePowerAmount(1), 0);
    EXPECT_EQ(g.byLastPhase, 2);
    EXPECT_EQ(g.iCurPhase, 3);
    EXPECT_EQ(g.iTurnNumber, 2);
    EXPECT_EQ(ai.calls.front(), "power 0");
}

// By the time power is allocated, shield 2 and its allocated power are both 0. The skill bonuses
// and the fired-weapon flags are cleared too.
TEST_F(TurnFixture, TurnStartClearsBonusesShieldsAndFiredWeapons) {
    add(0, 0).shields({5, 5, 5, 5, 5, 5});
    add(1, 1);
    auto& s = g.Ships[0];
    s.SkillBonus_Power = 2;
    s.SkillBonus_Shield = 1;
    s.LetShieldAllocatedPower(2, 9);
    g.bBeamFired[0][15] = true;
    g.bTorpFired[1][0] = true;
    int16_t shieldAtAllocation = -1;
    ai.onAllocate = [&](Game& game, uint8_t id) {
        if (id == 0) shieldAtAllocation = game.Ships[0].GetShield(2) + game.Ships[0].GetShieldAllocatedPower(2);
    };
    modGameSequence::subPlayTurn(g);
    EXPECT_EQ(shieldAtAllocation, 0);
    EXPECT_EQ(s.SkillBonus_Power, 0);
    EXPECT_EQ(s.SkillBonus_Shield, 0);
    EXPECT_FALSE(g.bBeamFired[0][15]);
    EXPECT_FALSE(g.bTorpFired[1][0]);
}

// Game over raised during the human's helm screen still lets the other ships move. It skips every
// fire call and the fire announcement, but repairs still re-power shield 0 to the allocated 10.
// The turn number and phase do not advance.
TEST_F(TurnFixture, GameOverInMovementSkipsFireButNotRepairs) {
    add(0, 0).human();
    add(1, 1);
    g.iTurnNumber = 4;
    screens.onShow = [&](const std::string& n) {
        if (n == "PowerDistribution") g.Ships[g.byAllocShip].LetShieldAllocatedPower(0, 10);
        if (n == "MovementInterface") g.bGameOver = true;  // as the escape check would
    };
    modGameSequence::subPlayTurn(g);
    EXPECT_TRUE(g.bGameOver);
    EXPECT_TRUE(g.bHasMoved[1]);  // the remaining ships still move
    for (const auto& c : ai.calls) EXPECT_EQ(c.rfind("fire", 0), std::string::npos) << c;
    for (const auto& c : screens.calls) EXPECT_NE(c, "HumanAnnounceFire");
    EXPECT_EQ(g.Ships[0].GetShield(0), 10);  // the repair phase re-powered the shield
    EXPECT_EQ(g.iTurnNumber, 4);
    EXPECT_EQ(g.iCurPhase, 0);
}

// Ship 1 explodes over 14 map frames and reads Status 8 in every one. One "boom1" plays and the
// waits follow the list shown, after which the map scale is back at 60. Ship 2, with power and
// hull left, is removed without an explosion. Side 1 drops to 255 and the game ends. In mode 2 a
// destroyed ship is removed with no frames.
TEST_F(TurnFixture, ADestroyedShipExplodesHiddenAndStaysOutOfPlay) {
    TempDataFolder data;
    add(0, 0);
    add(1, 0);
    add(2, 1);
    GiveShipsSounds(g, data.path(), 3);
    RecordingSound sound;
    RecordingPacer pacer;
    g.svc.sound = &sound;
    g.svc.pacer = &pacer;
    g.optStandardPauseMSec = 500;
    g.Ships[1].Status = 2;
    g.Ships[1].CurHull = 0;
    g.Ships[2].Status = 1;  // engines out with power and hull left: no explosion
    g.Ships[2].CurPower = 3;
    std::vector<int> statusDuringFrames;
    map.onExplosionFrame = [&](uint8_t s, int) { statusDuringFrames.push_back(g.Ships[s].Status); };
    g.byMapScaleX = 60;
    modGameSequence::subEndOfPhaseBookkeeping(g);
    EXPECT_EQ(statusDuringFrames, std::vector<int>(14, 8));
    EXPECT_EQ(SoundNames(sound.played), std::vector<std::string>{"boom1"});
    EXPECT_EQ(pacer.waits, (std::vector<int>{500, 3, 0, 7, 14, 21, 28, 35, 42, 49, 56, 63, 70, 77, 84, 91}));
    EXPECT_EQ(g.byMapScaleX, 60);
    EXPECT_EQ(g.Ships[1].Status, 8);
    EXPECT_EQ(g.Ships[2].Status, 8);
    EXPECT_EQ(g.bySideShipsLeft[0], 1);
    EXPECT_EQ(g.bySideShipsLeft[1], 255);  // its last ship gone: the victory check eliminated the side
    EXPECT_TRUE(g.bGameOver);

    statusDuringFrames.clear();
    add(3, 1).ship().Status = 2;
    g.Ships[3].CurHull = 0;
    g.byGameMode = 2;
    modGameSequence::subEndOfPhaseBookkeeping(g);
    EXPECT_TRUE(statusDuringFrames.empty());  // no explosion in breeding
    EXPECT_EQ(g.Ships[3].Status, 8);
}

namespace {
// Answers the turn's questions whether the player asked to leave: yes at the asks listed.
struct LeavePacer : IPacer {
    std::vector<int> leaveAt;
    int asks = 0;
    bool LeaveRequested() override {
        ++asks;
        return std::find(leaveAt.begin(), leaveAt.end(), asks) != leaveAt.end();
    }
};
}  // namespace

// In mode 1 with two ships, the turn asks 15 times. The options screen opens once, at the second
// ask, while the last opponent call is still "power 1". The turn still completes.
TEST_F(TurnFixture, AnObserveBattleIsOfferedToBeLeftBetweenTwoShipsActions) {
    add(0, 0);
    add(1, 1);
    g.byGameMode = 1;
    LeavePacer pacer;
    pacer.leaveAt = {2};
    g.svc.pacer = &pacer;
    int askedAtOptions = -1;
    std::string lastAiCall;
    screens.onShow = [&](const std::string& n) {
        if (n != "Options") return;
        askedAtOptions = pacer.asks;
        lastAiCall = ai.calls.empty() ? "" : ai.calls.back();
    };
    modGameSequence::subPlayTurn(g);
    // After each ship's move, after the pause between movement and fire, after each firing ship.
    EXPECT_EQ(pacer.asks, 5 * (2 + 1));
    EXPECT_EQ(std::count(screens.calls.begin(), screens.calls.end(), "Options"), 1);
    EXPECT_EQ(askedAtOptions, 2);  // the second ship has moved, the phase goes on after the screen
    EXPECT_EQ(lastAiCall, "power 1");
    EXPECT_EQ(g.iTurnNumber, 2);
}

// The same Game is reused for modes 0 and 2, with screens.calls cleared between them. Each mode
// adds one ask before the BEGIN TURN card and two per phase, 26 in all. Options opens once either
// way.
TEST_F(TurnFixture, PlayAndBreedingOfferTheOptionsAtTheSamePoints) {
    add(0, 0).human();
    add(1, 1);
    for (uint8_t mode : {0, 2}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        LeavePacer pacer;
        pacer.leaveAt = {2};
        g.svc.pacer = &pacer;
        g.byGameMode = mode;
        screens.calls.clear();
        modGameSequence::subPlayTurn(g);
        // As in OBSERVE, and before each of the player's screens: the BEGIN
        // TURN card, then the helm and the fire announcement in each phase.
        EXPECT_EQ(pacer.asks, 5 * (2 + 1) + 1 + 5 * 2);
        EXPECT_EQ(std::count(screens.calls.begin(), screens.calls.end(), "Options"), 1);
    }
}

namespace {
// A request for the options that arrives when the test says; taken at the next point.
struct RequestPacer : IPacer {
    bool pending = false;
    std::function<void()> onWait;
    void Wait(int) override {
        if (onWait) onWait();
    }
    bool LeaveRequested() override { return std::exchange(pending, false); }
};

// Records the fire-result box and the no-humans box with the other screens.
struct ScreensWithBoxes : TurnScreens {
    void FireOutput(const FireOutputLabels&) override { shown("FireOutput"); }
    NoHumansChoice NoHumansLeft() override {
        shown("NoHumansLeft");
        return NoHumansChoice::Observe;
    }
};
}  // namespace

// A request made while the computer acts, after the last point of its stretch,
// opens the options before the player's screen that ends the stretch.
TEST_F(TurnFixture, ARequestWhileTheComputerActsOpensTheOptionsBeforeThePlayersNextScreen) {
    // Each case raises a request while the computer acts and then drives play to one of the
    // player's screens. The request must have been taken, opening Options, before that screen
    // first appears.
    struct Case {
        const char* name;
        const char* screen;
        std::function<void(TurnFixture&, RequestPacer&)> play;
    };
    const Case cases[] = {
        {"a shot's animation, then its result box", "FireOutput",
         [](TurnFixture& f, RequestPacer& pacer) {
             f.add(0, 0).human();
             f.add(1, 1).torp(15, 1, 2, 8);
             f.g.Ships[1].LetCurTorpPwr(0, 2);
             f.g.Ships[1].LetTorpToFire(0, true);
             pacer.onWait = [&] { pacer.pending = true; };
             modMainModule::subResolveFire(f.g, 1, 0);
         }},
        {"a fire step where nobody fired, then the repair screen", "Repair",
         [](TurnFixture& f, RequestPacer& pacer) {
             f.add(0, 0).human().ship().byStatus_Sensors = 2;
             f.add(1, 1);
             f.ai.onFire = [&](Game&, uint8_t) {
                 pacer.pending = true;
                 return 0;
             };
             modGameSequence::subFirePhase(f.g);
             modGameSequence::subRepairPhase(f.g);
         }},
        {"the computer's announcement, then the player's", "HumanAnnounceFire",
         [](TurnFixture& f, RequestPacer& pacer) {
             // Advantages 1 and 2 make the computer's ship 0 fire and announce first, so its
             // request comes before the player's announcement.
             f.add(0, 0).ship().TacticalAdvantage = 1;
             f.add(1, 1).human().ship().TacticalAdvantage = 2;
             f.ai.onFire = [&](Game&, uint8_t) {
                 pacer.pending = true;
                 return 0;
             };
             modGameSequence::subFirePhase(f.g);
         }},
        {"an explosion, then the no-humans box", "NoHumansLeft",
         [](TurnFixture& f, RequestPacer& pacer) {
             // Three sides, so two are still in play after the human's ship is destroyed and the
             // no-humans box appears.
             f.g.byNumSides = 3;
             f.add(0, 0).human().ship().Status = 2;
             f.g.Ships[0].CurHull = 0;
             f.add(1, 1);
             f.add(2, 2);
             pacer.onWait = [&] { pacer.pending = true; };
             modGameSequence::subEndOfPhaseBookkeeping(f.g);
         }},
        {"the computer's power allocation, then the BEGIN TURN card", "BeginTurnCard",
         [](TurnFixture& f, RequestPacer& pacer) {
             f.add(0, 0);
             f.add(1, 1).human();
             f.ai.onAllocate = [&](Game&, uint8_t) { pacer.pending = true; };
             modGameSequence::subPlayTurn(f.g);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture for each case; TestBody must be overridden because it is pure virtual in
        // testing::Test.
        struct Fresh : TurnFixture {
            void TestBody() override {}
        } f;
        ScreensWithBoxes screens;
        RequestPacer pacer;
        f.g.svc.screens = &screens;
        f.g.svc.pacer = &pacer;
        f.g.byGameMode = 0;
        // A positive pause, weapon animations and the fire-result dialog make the waits and the
        // FireOutput box actually happen.
        f.g.optStandardPauseMSec = 1000;
        f.g.optShowWeaponAnimations = true;
        f.g.optShowWeaponFireOutputDialog = true;
        int opened = 0;
        bool waitingAtScreen = false, screenShown = false;
        // Records only the first opening of the case's screen, and whether a request was still
        // pending at that moment.
        screens.onShow = [&](const std::string& n) {
            if (n == "Options") ++opened;
            if (n == c.screen && !screenShown) {
                screenShown = true;
                waitingAtScreen = pacer.pending;
            }
        };
        c.play(f, pacer);
        ASSERT_TRUE(screenShown) << c.screen << " never opened";
        EXPECT_FALSE(waitingAtScreen) << "a request for the options was still waiting when " << c.screen << " opened";
        EXPECT_GE(opened, 1);
    }
}
