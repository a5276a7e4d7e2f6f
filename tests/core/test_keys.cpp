/*
 * Tests subHandleSharedKeys, the key handler shared by the helm and the firing screens, along with
 * the human power and movement steps. The fixture swaps in recording screens and a recording map,
 * so tests can check which screens opened, in what order, and how often the map redrew. Three
 * ships are placed on two sides. The moving ship (0) and the firing ship (1) are kept apart from
 * the ship passed to a key (usually 2), so each check shows which ship a key acted for. The
 * KeyCaller argument decides that choice and which click sounds are played.
 */
#include <gtest/gtest.h>

#include "shell/human_turn.h"
#include "shell/keys.h"
#include "support/battle_support.h"
#include "support/test_support.h"

using modMainModule::subHandleSharedKeys;

namespace {

struct KeysFixture : ::testing::Test {
    Game g;
    TurnScreens screens;
    TurnMap map;

    KeysFixture() {
        g.svc.screens = &screens;
        g.svc.map = &map;
        // The positions and facings here are the values the half-turn test expects to get back
        // after two half turns.
        ShipFixture(g, 0).at(10, 10, 3).side(0);
        ShipFixture(g, 1).at(20, 30, 6).side(1);
        ShipFixture(g, 2).at(0, 0, 2).side(1);
        // The helm ship and the firing ship differ from each other and from ship 2, so a report or
        // click can be traced to one of them.
        g.byMovingShip = 0;
        g.byFiringShip = 1;
    }
    // By default a press has no modifier, passes ship 0 and comes from the helm screen.
    void press(int16_t key, int16_t shift = 0, uint8_t ship = 0, KeyCaller caller = KeyCaller::MovementInterface) {
        subHandleSharedKeys(g, key, shift, ship, caller);
    }
};

}  // namespace

TEST_F(KeysFixture, ScrollKeysMoveTheViewByTenPixelsAndEveryKeyRedraws) {
    struct Case { int16_t key; int dx, dy; };
    // With Ctrl held, Delete and PageDown move X by +10 and -10, and Home and End move Y by +10
    // and -10. 'Q' moves nothing but still redraws once.
    const Case cases[] = {{keys::Delete, 10, 0}, {keys::PageDown, -10, 0}, {keys::Home, 0, 10}, {keys::End, 0, -10},
                          {static_cast<int16_t>('Q'), 0, 0}};
    for (const auto& c : cases) {
        g.iMapOffsetX = 100;
        g.iMapOffsetY = 200;
        // The refresh count is reset for each case, so every key must redraw exactly once.
        map.refreshes = 0;
        press(c.key, keys::CtrlMask);
        EXPECT_EQ(g.iMapOffsetX, 100 + c.dx) << c.key;
        EXPECT_EQ(g.iMapOffsetY, 200 + c.dy) << c.key;
        EXPECT_EQ(map.refreshes, 1) << c.key;
    }
}

// With X at 2 but Y at 1, Insert changes neither scale and leaves the offsets alone, yet it still
// redraws. From 46 by 50 it steps both down by one.
TEST_F(KeysFixture, InsertZoomsOutOnlyWhileBothScalesExceedOne) {
    g.byMapScaleX = 2;
    g.byMapScaleY = 1;
    g.iMapOffsetX = 123;
    g.iMapOffsetY = -45;
    press(keys::Insert);
    EXPECT_EQ(g.byMapScaleX, 2);
    EXPECT_EQ(g.byMapScaleY, 1);
    EXPECT_EQ(g.iMapOffsetX, 123);  // not re-centred either
    EXPECT_EQ(g.iMapOffsetY, -45);
    EXPECT_EQ(map.refreshes, 1);

    g.byMapScaleX = 46;
    g.byMapScaleY = 50;
    press(keys::Insert, 0, 1);
    EXPECT_EQ(g.byMapScaleX, 45);
    EXPECT_EQ(g.byMapScaleY, 49);
}

// PageUp steps both scales up by one from the set-up 46 by 50 and centres on the passed ship (2),
// not the helm ship. Centring again afterwards must leave the offsets unchanged.
TEST_F(KeysFixture, PageUpZoomsInCentresOnTheArgumentShipAndStopsAtTheLargestScale) {
    g.iMapOffsetX = 5000;
    g.iMapOffsetY = 5000;
    press(keys::PageUp, 0, 2);
    EXPECT_EQ(g.byMapScaleX, 47);
    EXPECT_EQ(g.byMapScaleY, 51);
    const int16_t x = g.iMapOffsetX, y = g.iMapOffsetY;
    g.Ships[2].CenterMapOnThisShip();  // already centred on ship 2 at this scale
    EXPECT_EQ(g.iMapOffsetX, x);
    EXPECT_EQ(g.iMapOffsetY, y);

    // Once Y is at 255, PageUp changes neither scale.
    g.byMapScaleX = 254;
    g.byMapScaleY = 255;
    press(keys::PageUp);
    EXPECT_EQ(g.byMapScaleX, 254);
    EXPECT_EQ(g.byMapScaleY, 255);
}

// F alone does nothing. Shift+F turns the map half round: each position becomes (52 - x, 66 - y),
// so (8, 12) goes to (44, 54), and facings advance by three with wrap, so 2 becomes 5 and 6
// becomes 3.
TEST_F(KeysFixture, HalfTurnNeedsAModifierAndTwiceRestoresEverything) {
    g.MapElements[0].Xpos = 8;
    g.MapElements[0].Ypos = 12;
    press(keys::F);
    EXPECT_EQ(g.Ships[2].Xpos, 0);
    EXPECT_EQ(g.Ships[2].Facing, 2);

    press(keys::F, keys::ShiftMask);
    EXPECT_EQ(g.Ships[2].Xpos, 52);
    EXPECT_EQ(g.Ships[2].Ypos, 66);
    EXPECT_EQ(g.Ships[2].Facing, 5);
    EXPECT_EQ(g.Ships[1].Facing, 3);
    EXPECT_EQ(g.MapElements[0].Xpos, 44);
    EXPECT_EQ(g.MapElements[0].Ypos, 54);
    // Element 9 was never placed, so it starts at (0, 0) and still lands on (52, 66).
    EXPECT_EQ(g.MapElements[9].Xpos, 52);  // unused features turn too
    EXPECT_EQ(g.MapElements[9].Ypos, 66);

    // A second half turn must bring back every ship's position and facing and the map element's
    // position.
    press(keys::F, keys::ShiftMask);
    const int16_t want[3][3] = {{10, 10, 3}, {20, 30, 6}, {0, 0, 2}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(g.Ships[i].Xpos, want[i][0]);
        EXPECT_EQ(g.Ships[i].Ypos, want[i][1]);
        EXPECT_EQ(g.Ships[i].Facing, want[i][2]);
    }
    EXPECT_EQ(g.MapElements[0].Xpos, 8);
    EXPECT_EQ(g.MapElements[0].Ypos, 12);
}

// In the helm, F1 reports on the moving ship (0) whatever ship is passed. From every other caller,
// F1 to F4 use the firing ship (1). Each report hides the caller, opens its screen, then shows the
// caller again.
TEST_F(KeysFixture, ReportsTakeTheHelmShipInTheHelmAndTheFiringShipElsewhere) {
    press(keys::F1, 0, 2, KeyCaller::MovementInterface);
    EXPECT_EQ(g.byStatusReportShip, 0);
    EXPECT_EQ(screens.calls, (std::vector<std::string>{"HideCaller", "StatusReport", "ShowCallerAgain"}));

    screens.calls.clear();
    press(keys::F1, 0, 2, KeyCaller::HumanAnnounceFire);
    EXPECT_EQ(g.byStatusReportShip, 1);
    EXPECT_EQ(screens.calls, (std::vector<std::string>{"HideCaller", "StatusReport", "ShowCallerAgain"}));

    press(keys::F2, 0, 2, KeyCaller::ChooseTarget);
    EXPECT_EQ(g.byScannerShip, 1);
    press(keys::F3, 0, 2, KeyCaller::MovementInterface);
    EXPECT_EQ(g.dlgLog_LogShipID, 0);
    press(keys::F4, 0, 2, KeyCaller::ChooseWeaponsToFire);
    EXPECT_EQ(g.byTacticalShip, 1);

    screens.calls.clear();
    press(keys::F5);
    EXPECT_EQ(screens.calls, (std::vector<std::string>{"HideCaller", "Charts", "ShowCallerAgain"}));
}

TEST_F(KeysFixture, OptionsAndDebugViewerOpenOverTheCaller) {
    // Escape opens Options without hiding the caller first.
    press(keys::Escape);
    EXPECT_EQ(screens.calls, std::vector<std::string>{"Options"});

    screens.calls.clear();
    // F11 with no modifier opens nothing; Ctrl or Alt each open the Cheat screen once.
    press(keys::F11);
    EXPECT_TRUE(screens.calls.empty());
    press(keys::F11, keys::CtrlMask);
    press(keys::F11, keys::AltMask);
    EXPECT_EQ(screens.calls, (std::vector<std::string>{"Cheat", "Cheat"}));
}

TEST_F(KeysFixture, LetterKeysToggleTheDisplayFlagsWhateverTheModifier) {
    g.ShowShipNamesFlag = true;
    g.ShowMovesFlag = false;
    g.ShowHexesOnMapFlag = false;
    press(keys::N, keys::ShiftMask);
    press(keys::M);
    press(keys::H, keys::CtrlMask);
    EXPECT_FALSE(g.ShowShipNamesFlag);
    EXPECT_TRUE(g.ShowMovesFlag);
    EXPECT_TRUE(g.ShowHexesOnMapFlag);
    // Three presses make six refreshes: one for each toggle and one more at the end of each press.
    EXPECT_EQ(map.refreshes, 6);  // each toggle redraws, then the final redraw
}

TEST(HumanTurn, PowerScreenOffersTheBonusAndEnginePowerIsRestored) {
    Game g;
    TurnScreens screens;
    g.svc.screens = &screens;
    ShipFixture(g, 0).power(20).human();
    ShipFixture(g, 1).power(30).human();
    auto& s = g.Ships[1];
    s.SkillBonus_Power = 2;
    int16_t offered = 0;
    screens.onShow = [&](const std::string& n) {
        if (n == "PowerDistribution") {
            // The screen records the power it is offered and sets 7 movement points, standing in
            // for a player's choice.
            offered = g.Ships[g.byAllocShip].CurPower;
            g.Ships[g.byAllocShip].MovementPoints = 7;
        }
    };
    for (int turn = 0; turn < 3; ++turn) modMainModule::subHumanPowerAllocation(g, 1);
    EXPECT_EQ(g.byAllocShip, 1);
    // 32 is the current 30 plus the skill bonus of 2. After three turns it is still 32, so the
    // bonus does not pile up, and CurPower is back to 30 once the screen closes.
    EXPECT_EQ(offered, 32);
    EXPECT_EQ(s.CurPower, 30);
    // The movement points chosen on the power screen become the ship's real moves for the turn.
    EXPECT_EQ(s.RealMovesForTurn, 7);
    EXPECT_EQ(screens.calls, (std::vector<std::string>{"BeginTurnCard", "PowerDistribution", "BeginTurnCard",
                                                       "PowerDistribution", "BeginTurnCard", "PowerDistribution"}));

    screens.calls.clear();
    // A pending officer report for ship 0 puts its ShipLog between the turn card and the power
    // screen and points the log at that ship.
    g.bOfficerReportPending[0] = true;
    modMainModule::subHumanPowerAllocation(g, 0);
    EXPECT_EQ(g.dlgLog_LogShipID, 0);
    EXPECT_EQ(screens.calls, (std::vector<std::string>{"BeginTurnCard", "ShipLog", "PowerDistribution"}));
}

TEST(HumanTurn, MovementRunsOncePerPhase) {
    Game g;
    TurnScreens screens;
    TurnMap map;
    g.svc.screens = &screens;
    g.svc.map = &map;
    ShipFixture(g, 0).human();
    ShipFixture(g, 1).human();
    g.byMovingShip = 0;
    modMainModule::subHumanMovement(g, 1);
    EXPECT_EQ(g.byMovingShip, 1);
    EXPECT_TRUE(g.bHasMoved[1]);
    EXPECT_EQ(screens.calls, std::vector<std::string>{"MovementInterface"});
    EXPECT_EQ(map.refreshes, 1);

    g.byMovingShip = 0;
    // bHasMoved[1] is still set, so the second call opens no screen, does not redraw and leaves
    // byMovingShip at 0.
    modMainModule::subHumanMovement(g, 1);
    EXPECT_EQ(g.byMovingShip, 0);
    EXPECT_EQ(screens.calls.size(), 1u);
    EXPECT_EQ(map.refreshes, 1);
}

TEST_F(KeysFixture, ClicksFollowTheCallerAndTheKey) {
    TempDataFolder data;
    // The click names used here end in the index of the ship that made them, so click2 belongs to
    // the passed ship 2.
    GiveShipsSounds(g, data.path(), 3);
    RecordingSound sound;
    g.svc.sound = &sound;
    g.byMovingShip = 0;
    g.byFiringShip = 1;

    // In the helm: H is silent, N and M click for the argument ship, Esc and F1 for the helm's ship.
    press(keys::H, 0, 2);
    press(keys::N, 0, 2);
    press(keys::M, 0, 2);
    press(keys::Escape, 0, 2);
    press(keys::F1, 0, 2);
    // H is silent in the helm; N and M click for the passed ship, while Escape and F1 click for
    // the helm ship 0.
    EXPECT_EQ(SoundNames(sound.played), (std::vector<std::string>{"click2", "click2", "click0", "click0"}));

    // Elsewhere every key first clicks for the firing ship.
    sound.played.clear();
    press(keys::H, 0, 2, KeyCaller::ChooseTarget);
    press(keys::Delete, 0, 2, KeyCaller::HumanAnnounceFire);
    press(keys::C, 0, 2, KeyCaller::ChooseWeaponsToFire);
    press(keys::F3, 0, 2, KeyCaller::ChooseTarget);
    // Outside the helm, each key clicks for the firing ship first. C then adds a click for the
    // passed ship, and F3 adds a second click for the firing ship.
    EXPECT_EQ(SoundNames(sound.played), (std::vector<std::string>{"click1", "click1", "click1", "click2", "click1", "click1"}));
}

TEST(HumanTurn, BeginTurnCardClicksAndTheMovePauses) {
    Game g;
    TempDataFolder data;
    ShipFixture(g, 0).human();
    ShipFixture(g, 1).human();
    GiveShipsSounds(g, data.path(), 2);
    RecordingSound sound;
    RecordingPacer pacer;
    g.svc.sound = &sound;
    g.svc.pacer = &pacer;
    g.optStandardPauseMSec = 700;
    modMainModule::subHumanPowerAllocation(g, 1);
    // Ship 1's turn card clicks once with ship 1's sound.
    EXPECT_EQ(SoundNames(sound.played), std::vector<std::string>{"click1"});
    modMainModule::subHumanMovement(g, 0);
    // The second move is skipped because the ship has already moved, so only one pause of
    // optStandardPauseMSec (700) is made.
    modMainModule::subHumanMovement(g, 0);
    EXPECT_EQ(pacer.waits, std::vector<int>{700});
}
