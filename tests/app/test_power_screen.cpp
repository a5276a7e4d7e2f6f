/*
 * Drives the power distribution screen through its buttons and keys, then checks what it shows,
 * what its pool holds and what it writes into the ship. Each test sets ship 0's fields in the
 * fixture, builds a PowerScreen for g and clicks its PowerButtons. On thrusters, shields and beams
 * a left click buys one step, a right click gives one back, and a middle click or Shift with a
 * left click fills. Tests that need the modal loop hand shelltest::whenShown a callback that works
 * the screen and presses DONE, then call exec(). The other tests construct the screen and check it
 * directly.
 */
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QWindow>
#include <QPushButton>
#include <QTest>
#include <map>
#include <string>
#include <vector>

#include "action_test_support.h"
#include "app/screens/power_screen.h"

using actiontest::ActionFixture;

namespace {

// Ship 0: 20 power, 1 power buys 1 move, 1 power buys 2 shield points up to 5,
// beams of maximum power 5 and tubes arming with 2 power.
struct PowerTest : ActionFixture {
    // Builds ship 0 as the comment above describes, with three beams and two tubes, so the
    // screen's fourth beam slot and third tube slot have no weapon behind them.
    PowerTest() {
        ShipFixture(g, 0)
            .human()
            .name("Valiant")
            .hull(40)
            .power(20)
            .moveRatio(1, 1)
            .shieldRatio(1, 2)
            .maxShield(5)
            .beam(2, 1, 5, 4)
            .beam(2, 1, 5, 4)
            .beam(2, 1, 5, 4)
            .torp(2, 1, 2, 6)
            .torp(2, 1, 2, 6);
        // The screen allocates for the ship this index names;
        // ReportsHideTheScreenAndBringItBackUnchanged points it at ship 1 instead.
        g.byAllocShip = 0;
        withSounds(1);
    }
    ShipClass& ship() { return g.Ships[0]; }
    // QTest presses and releases the given button at the widget's centre with the modifiers, and a
    // PowerButton acts on which button and modifier it got.
    static void click(QWidget* w, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::mouseClick(w, b, m);
    }
    // QString::toInt gives 0 for text that is not a number, so a blank label reads as 0.
    static int value(const QLabel* l) { return l->text().toInt(); }
    // Pool plus every allocation: the power the screen started with.
    static int total(const PowerScreen& p) {
        // The thruster value counts purchases at 1 power each, not moves bought, so with two moves
        // per purchase it still adds 1 per purchase to the total.
        int sum = p.pool() + p.ThrustersLabel->value();
        for (auto* b : p.ShieldPwr) sum += b->value();
        for (auto* b : p.BeamPwr) sum += b->value();
        for (auto* b : p.labTorpPwr) sum += b->value();
        return sum;
    }
};

}  // namespace

TEST_F(PowerTest, OpeningShowsThePoolAndOnlyTheUsableButtons) {
    ship().CurPower = 23;  // with this turn's skill bonus
    // Last turn's movement points are cleared when the screen opens, while the meter keeps showing
    // the 4 real moves until the first thruster click.
    ship().MovementPoints = 6;
    ship().RealMovesForTurn = 4;
    // Status 3 hides a weapon's or generator's button and status 2 leaves it shown: beam 2, tube 1
    // and generator 4 vanish below, while beam 1 stays.
    ship().LetbyStatus_Beam(1, 2);
    ship().LetbyStatus_Beam(2, 3);
    ship().LetbyStatus_Torp(1, 3);
    ship().LetbyStatus_ShieldGenerator(4, 3);
    PowerScreen p(g, nullptr);
    EXPECT_EQ(p.objectName(), "dlgPowerDistribution");
    EXPECT_EQ(p.CurPwrAvailLabel->text(), "23");
    // One bar per point of pool: 23 bars for 23 power.
    EXPECT_EQ(p.labPwrAvailMeter->text(), QString(23, '|'));
    EXPECT_EQ(ship().MovementPoints, 0);
    EXPECT_EQ(p.controls().MovementLabel->text(), "0");
    EXPECT_EQ(p.controls().labMovementMeter->text(), QString(4, '|')) << "last turn's speed until the first click";
    // Beam 3 and tube 2 have no mounted weapon, so they stay hidden without any status being set.
    std::vector<bool> beams, tubes, shields;
    for (int i = 0; i < 4; ++i) beams.push_back(p.BeamPwr[i]->isVisibleTo(&p));
    for (int i = 0; i < 3; ++i) tubes.push_back(p.labTorpPwr[i]->isVisibleTo(&p));
    for (auto* b : p.ShieldPwr) shields.push_back(b->isVisibleTo(&p));
    EXPECT_EQ(beams, (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(tubes, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(shields, (std::vector<bool>{true, true, true, true, false, true}));
    // Weapon rows lie 20 pixels apart below the header, and each power button sits 2 pixels right
    // of and 2 pixels above its row in its column's box: beam 1, one row down, is at rowTop + 20 -
    // 2, and tube 0 at rowTop - 2.
    const int rowTop = p.controls().labHeader_BeamType->y() + 20;
    EXPECT_EQ(p.BeamPwr[1]->pos(), QPoint(p.controls().shpBox_Beam->x() + 2, rowTop + 20 - 2));
    EXPECT_EQ(p.labTorpPwr[0]->pos(), QPoint(p.controls().shpBox_Torp->x() + 2, rowTop - 2));
    for (auto* l : p.controls().ShieldLabel) EXPECT_EQ(l->text(), "0");
    // The ship's name is shown in capitals.
    EXPECT_EQ(p.controls().ShipNameLabel->text(), "VALIANT");
}

TEST_F(PowerTest, ThrustersBuyAtMostFifteenPurchases) {
    // 40 power is more than fifteen purchases cost, so only the purchase cap can stop the clicks.
    ship().CurPower = 40;
    // Two moves per purchase: the first click shows 2 moves and two meter bars.
    ship().MoveRatioMove = 2;
    PowerScreen p(g, nullptr);
    click(p.ThrustersLabel);
    EXPECT_EQ(p.controls().MovementLabel->text(), "2");
    EXPECT_EQ(p.controls().labMovementMeter->text(), "||");
    // Sixteen clicks in all, and the sixteenth is refused: 15 purchases at 1 power leave 25 of 40,
    // and 15 x 2 = 30 moves.
    for (int i = 0; i < 15; ++i) click(p.ThrustersLabel);
    EXPECT_EQ(p.ThrustersLabel->value(), 15);
    EXPECT_EQ(p.pool(), 25);
    EXPECT_EQ(p.controls().MovementLabel->text(), "30");
    // A right click sells one purchase back: 28 moves, and 1 power returns to the pool.
    click(p.ThrustersLabel, Qt::RightButton);
    EXPECT_EQ(p.controls().MovementLabel->text(), "28");
    EXPECT_EQ(p.pool(), 26);
    click(p.ThrustersLabel, Qt::MiddleButton);  // ignored
    EXPECT_EQ(p.ThrustersLabel->value(), 14);
    // clicks(0) comes to 18, one for each of the 1 + 15 + 1 + 1 clicks sent, the refused sixteenth
    // purchase and the ignored middle click included.
    EXPECT_EQ(clicks(0), 18);
}

TEST_F(PowerTest, ShieldPurchasesStopAtTheMaximumAndARightClickRecomputes) {
    PowerScreen p(g, nullptr);
    // Generator 1's points label, read after each click.
    QLabel* points = p.controls().ShieldLabel[1];
    std::vector<int> up, down;
    // At 1 power for 2 points with a maximum of 5, the clicks give 2, 4 and then 5, and the third
    // still costs a whole unit, so 3 power are spent.
    for (int i = 0; i < 3; ++i) {
        click(p.ShieldPwr[1]);
        up.push_back(value(points));
    }
    EXPECT_EQ(up, (std::vector<int>{2, 4, 5}));
    EXPECT_EQ(p.ShieldPwr[1]->value(), 3);
    click(p.ShieldPwr[1]);  // at the maximum: nothing
    EXPECT_EQ(p.ShieldPwr[1]->value(), 3);
    // A generator at its maximum shows its points in green.
    EXPECT_EQ(modFormsShared::foreColour(points), modFormsShared::green());
    // Giving back recomputes from the power that remains, so 2 power gives 4 points, not 5 minus
    // 2.
    for (int i = 0; i < 3; ++i) {
        click(p.ShieldPwr[1], Qt::RightButton);
        down.push_back(value(points));
    }
    EXPECT_EQ(down, (std::vector<int>{4, 2, 0}));
    // At zero points the label turns grey, and all 3 power are back in the pool.
    EXPECT_EQ(modFormsShared::foreColour(points), modFormsShared::grey());
    EXPECT_EQ(p.pool(), 20);

    // A middle click and a Shift+left click both fill to the maximum at 3 power each, leaving 20 -
    // 6 = 14.
    click(p.ShieldPwr[2], Qt::MiddleButton);
    EXPECT_EQ(value(p.controls().ShieldLabel[2]), 5);
    click(p.ShieldPwr[3], Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(value(p.controls().ShieldLabel[3]), 5);
    EXPECT_EQ(p.pool(), 14);
}

TEST_F(PowerTest, ADamagedGeneratorTakesPowerButKeepsItsShieldAfterDone) {
    // Generator 0 is damaged (status 2), and shield 1 already stands on generators 0 and 1.
    ship().LetbyStatus_ShieldGenerator(0, 2);
    ship().LetShield(0, 1);
    ship().LetShield(1, 1);
    PowerScreen p(g, nullptr);
    click(p.ShieldPwr[0]);
    click(p.ShieldPwr[0]);
    // Two purchases show 4 points in orange on the damaged generator.
    EXPECT_EQ(value(p.controls().ShieldLabel[0]), 4);
    EXPECT_EQ(modFormsShared::foreColour(p.controls().ShieldLabel[0]), modFormsShared::orange());
    click(p.ShieldPwr[1]);
    // After DONE the damaged generator keeps its old shield of 1 though it holds 2 power, while
    // generator 1's bought 2 points replace its old 1.
    p.cmdConfirm->click();
    EXPECT_EQ(ship().GetShield(0), 1);
    EXPECT_EQ(ship().GetShieldAllocatedPower(0), 2);
    EXPECT_EQ(ship().GetShield(1), 2);
    EXPECT_EQ(ship().GetShieldAllocatedPower(1), 1);
}

TEST_F(PowerTest, AShieldFillThatBuysNothingEnds) {
    // With both parts of the ratio at 0 a fill can buy no points; it must still end, and the pool
    // must stay whole.
    ship().ShieldRatioPwr = 0;
    ship().ShieldRatioPts = 0;
    PowerScreen p(g, nullptr);
    click(p.ShieldPwr[0], Qt::MiddleButton);
    click(p.ShieldPwr[0], Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(value(p.controls().ShieldLabel[0]), 0);
    EXPECT_EQ(p.pool(), 20);
}

TEST_F(PowerTest, ARepairedBeamTakesHalfByClicksAndAllByAFill) {
    // Beam 0 at status 1: five left clicks stop at 3 of its maximum 5, while a fill still takes it
    // to 5.
    ship().LetbyStatus_Beam(0, 1);
    PowerScreen p(g, nullptr);
    for (int i = 0; i < 5; ++i) click(p.BeamPwr[0]);
    EXPECT_EQ(p.BeamPwr[0]->value(), 3);
    click(p.BeamPwr[0], Qt::MiddleButton);
    EXPECT_EQ(p.BeamPwr[0]->value(), 5);
    click(p.BeamPwr[1], Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(p.BeamPwr[1]->value(), 5);
    click(p.BeamPwr[2], Qt::RightButton);  // at 0: nothing
    EXPECT_EQ(p.BeamPwr[2]->value(), 0);
    // Two beams filled to 5 leave 20 - 10 = 10 in the pool and 10 meter bars.
    EXPECT_EQ(p.pool(), 10);
    EXPECT_EQ(p.labPwrAvailMeter->bars(), 10);
}

TEST_F(PowerTest, AnEmptyPoolBuysNothing) {
    ship().CurPower = 1;
    PowerScreen p(g, nullptr);
    click(p.labTorpPwr[0]);  // arming needs 2
    EXPECT_EQ(p.labTorpPwr[0]->value(), 0);
    // One power buys beam 0 its first step, so beam 1 then finds the pool empty and stays at 0.
    click(p.BeamPwr[0]);
    click(p.BeamPwr[1]);
    EXPECT_EQ(p.BeamPwr[0]->value(), 1);
    EXPECT_EQ(p.BeamPwr[1]->value(), 0);
    EXPECT_EQ(p.pool(), 0);
    // An empty pool shows an empty meter.
    EXPECT_TRUE(p.labPwrAvailMeter->text().isEmpty());
}

TEST_F(PowerTest, ATubeArmsWithItsWholeArmingPowerAndGivesItBack) {
    PowerScreen p(g, nullptr);
    // A tube moves between 0 and its whole arming power of 2: a right click arms it here, and a
    // left click disarms it and returns both units.
    click(p.labTorpPwr[1], Qt::RightButton);
    EXPECT_EQ(p.labTorpPwr[1]->value(), 2);
    EXPECT_EQ(p.pool(), 18);
    click(p.labTorpPwr[1]);
    EXPECT_EQ(p.labTorpPwr[1]->value(), 0);
    EXPECT_EQ(p.pool(), 20);
}

TEST_F(PowerTest, EveryClickKeepsThePowerItStartedWith) {
    // Holds as an invariant after every click: the pool plus all allocations stays 17, and the
    // pool never goes below 0.
    ship().CurPower = 17;
    PowerScreen p(g, nullptr);
    const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
    std::vector<PowerButton*> all = {p.ThrustersLabel, p.BeamPwr[0], p.BeamPwr[2], p.labTorpPwr[0], p.labTorpPwr[1]};
    for (auto* b : p.ShieldPwr) all.push_back(b);
    // A fixed-seed linear congruential sequence repeats the same 300 clicks on every run, and
    // separate bit ranges of each value pick the button, the mouse button and, one time in four,
    // Shift.
    unsigned seed = 7;
    for (int n = 0; n < 300; ++n) {
        seed = seed * 1103515245u + 12345u;
        PowerButton* b = all[(seed >> 8) % all.size()];
        const auto button = buttons[(seed >> 16) % 3];
        click(b, button, (seed >> 20) % 4 == 0 ? Qt::ShiftModifier : Qt::NoModifier);
        // ASSERT stops at the first click that breaks the sum, and << n names it.
        ASSERT_EQ(total(p), 17) << n;
        ASSERT_GE(p.pool(), 0) << n;
    }
}

TEST_F(PowerTest, DoneWritesTheAllocationIntoTheShip) {
    ship().LetCurBeamPwr(2, 4);  // last turn's power is replaced
    PowerScreen p(g, nullptr);
    // Two thruster purchases at 1:1, beam 0 filled, tube 1 armed with 2, and one shield purchase
    // on generator 5 worth 2 points.
    click(p.ThrustersLabel);
    click(p.ThrustersLabel);
    click(p.BeamPwr[0], Qt::MiddleButton);
    click(p.labTorpPwr[1]);
    click(p.ShieldPwr[5]);
    // The callback presses DONE from inside exec() once the screen is shown, and the ship is read
    // after exec() returns.
    shelltest::whenShown<PowerScreen>([&](PowerScreen& s) { s.cmdConfirm->click(); });
    p.exec();
    // PwrToMove records the 2 power spent on 2 moves, and beam 2's power from last turn becomes 0
    // because nothing was bought for it.
    EXPECT_EQ(ship().MovementPoints, 2);
    EXPECT_EQ(ship().PwrToMove, 2);
    EXPECT_EQ(ship().GetCurBeamPwr(0), 5);
    EXPECT_EQ(ship().GetCurBeamPwr(2), 0);
    EXPECT_EQ(ship().GetCurTorpPwr(0), 0);
    EXPECT_EQ(ship().GetCurTorpPwr(1), 2);
    EXPECT_EQ(ship().GetShield(5), 2);
    EXPECT_EQ(ship().GetShieldAllocatedPower(5), 1);
    EXPECT_EQ(ship().CurPower, 20) << "engine power is not spent by the screen";
}

TEST_F(PowerTest, AutoDropsTheClicksAndLetsTheComputerAllocate) {
    ScriptedOpponent ai;
    int poolSeen = -1;
    // The scripted opponent records the pool it finds when asked to allocate: CurPower plus the
    // skill bonus.
    ai.onAllocate = [&](Game& game, uint8_t s) { poolSeen = game.Ships[s].CurPower + game.Ships[s].SkillBonus_Power; };
    g.svc.ai = &ai;
    // The screen opened on 23, which includes the bonus of 3; AUTO must set CurPower back to 20
    // before the opponent runs, so it sees 20 + 3 = 23 and not 26.
    ship().SkillBonus_Power = 3;
    ship().CurPower = 23;
    PowerScreen p(g, nullptr);
    // These clicks are dropped: after AUTO the beam and the movement read 0, because the scripted
    // opponent allocates nothing.
    click(p.BeamPwr[0], Qt::MiddleButton);
    click(p.ThrustersLabel);
    shelltest::whenShown<PowerScreen>([&](PowerScreen& s) { s.cmdAutomatic->click(); });
    // AUTO ends exec() with 1.
    EXPECT_EQ(p.exec(), 1);
    EXPECT_EQ(ai.calls, std::vector<std::string>{"power 0"});
    EXPECT_EQ(poolSeen, 23);
    EXPECT_EQ(ship().CurPower, 20);
    EXPECT_EQ(ship().GetCurBeamPwr(0), 0);
    EXPECT_EQ(ship().MovementPoints, 0);
}

TEST_F(PowerTest, ReportsHideTheScreenAndBringItBackUnchanged) {
    // The allocating ship is not ship 0, and every selector starts elsewhere, so
    // that each check below tells a set selector from an untouched one.
    ShipFixture(g, 1).human().name("Resolute").power(20).beam(2, 1, 5, 4).beam(2, 1, 5, 4);
    g.byAllocShip = 1;
    // 7 is no ship's index here, so a selector that reads 1 afterwards was set by the screen.
    g.dlgLog_LogShipID = 7;
    g.byScannerShip = 7;
    g.byTacticalShip = 7;
    PowerScreen p(g, nullptr);
    p.show();
    click(p.BeamPwr[1]);
    bool hidden = false;
    // The shell's report hook records whether the power screen was hidden at the moment a report
    // was shown.
    screens.onShow = [&](const std::string&) { hidden = !p.isVisible(); };
    // Set only after the screen is built, so the 1 it holds at the end can only come from a report
    // button.
    g.byMovingShip = 9;
    struct Case {
        QPushButton* button;
        std::string report;
    };
    for (const Case& c : {Case{p.cmdLog, "ShipLog"}, Case{p.cmdSensors, "ScannersReport"},
                          Case{p.cmdTactical, "TacticalReport"}}) {
        screens.calls.clear();
        hidden = false;
        // Each report button opens exactly its own report, with the screen hidden for it and shown
        // again afterwards.
        c.button->click();
        EXPECT_EQ(screens.calls, std::vector<std::string>{c.report});
        EXPECT_TRUE(hidden) << c.report;
        EXPECT_TRUE(p.isVisible());
    }
    EXPECT_EQ(g.dlgLog_LogShipID, 1);
    EXPECT_EQ(g.byScannerShip, 1);
    EXPECT_EQ(g.byMovingShip, 1);
    EXPECT_EQ(g.byTacticalShip, 1);
    // The click on beam 1 made before the reports survives them: value 1, and a pool of 19 of 20.
    EXPECT_EQ(p.BeamPwr[1]->value(), 1);
    EXPECT_EQ(p.pool(), 19);
    p.hide();
}

// Alt+F4 or a window manager's close reaches the window as a close event: the
// screen stays up with everything clicked, and only DONE ends it.
TEST_F(PowerTest, TheWindowSystemCannotCloseTheScreen) {
    bool stillRunning = false;
    shelltest::whenShown<PowerScreen>([&](PowerScreen& p) {
        click(p.ThrustersLabel);
        click(p.BeamPwr[0]);
        // A close event goes to the window handle as the window system would send it, followed by
        // QWidget::close(); neither ends the screen.
        QCloseEvent fromWindowSystem;
        QCoreApplication::sendEvent(p.windowHandle(), &fromWindowSystem);
        p.close();
        stillRunning = p.isRunning() && p.isVisible();
        // One thruster purchase and one beam step leave 18 of 20 after both close attempts.
        EXPECT_EQ(p.pool(), 18);
        p.cmdConfirm->click();
    });
    PowerScreen p(g, nullptr);
    // Reports that only the screen's own controls end it.
    EXPECT_TRUE(p.endsOnlyThroughControls());
    // DONE ends exec() with 0, and the two clicks reach the ship.
    EXPECT_EQ(p.exec(), 0);
    EXPECT_TRUE(stillRunning);
    EXPECT_EQ(ship().MovementPoints, 1);
    EXPECT_EQ(ship().GetCurBeamPwr(0), 1);
}

TEST_F(PowerTest, OnlyEscActsAmongTheKeys) {
    PowerScreen p(g, nullptr);
    p.show();
    // With the focus on LOG, F1 and N open nothing, while Esc opens Options and leaves the power
    // screen up.
    p.cmdLog->setFocus();
    QTest::keyClick(p.cmdLog, Qt::Key_F1);
    QTest::keyClick(p.cmdLog, Qt::Key_N);
    EXPECT_TRUE(screens.calls.empty());
    QTest::keyClick(p.cmdLog, Qt::Key_Escape);
    EXPECT_EQ(screens.calls, std::vector<std::string>{"Options"});
    EXPECT_TRUE(p.isVisible());
    p.hide();
}

// Keys go where the window system sends them, to the window's focus, right
// after the screen opens and after the log has come and gone: none but Esc
// does anything (Enter and Space used to press the focused LOG button).
TEST_F(PowerTest, NoKeyButEscActsRightAfterOpeningOrAfterTheLog) {
    // Enter, Return and Space could press a focused button and the arrows and Tab could move the
    // focus; L, D, A and F3 are pressed as well.
    const std::pair<Qt::Key, const char*> keys[] = {
        {Qt::Key_Enter, "Enter"}, {Qt::Key_Return, "Return"}, {Qt::Key_Space, "Space"}, {Qt::Key_Up, "Up"},
        {Qt::Key_Down, "Down"},   {Qt::Key_Left, "Left"},     {Qt::Key_Right, "Right"}, {Qt::Key_Tab, "Tab"},
        {Qt::Key_L, "L"},         {Qt::Key_D, "D"},           {Qt::Key_A, "A"},         {Qt::Key_F3, "F3"}};
    std::vector<std::string> opened;  // what the keys opened, with when
    bool running = false;
    shelltest::whenShown<PowerScreen>([&](PowerScreen& p) {
        // Each key goes into the window on its own after the record of opened screens is cleared,
        // and anything it opened, or the screen ending, is logged with the key's name and the
        // moment.
        auto pressAll = [&](const std::string& when) {
            for (const auto& [key, name] : keys) {
                screens.calls.clear();
                QTest::keyClick(p.windowHandle(), key);
                for (const auto& c : screens.calls) opened.push_back(std::string(name) + " " + when + " opened " + c);
                if (!p.isRunning() || !p.isVisible()) opened.push_back(std::string(name) + " " + when + " ended the screen");
            }
        };
        pressAll("right after opening");
        // The mouse still opens the log; the second round of keys then reaches whatever focus the
        // return from the log left.
        click(p.cmdLog);  // the mouse still opens the log
        EXPECT_EQ(screens.calls, std::vector<std::string>{"ShipLog"});
        pressAll("after the log");
        screens.calls.clear();
        QTest::keyClick(p.windowHandle(), Qt::Key_Escape);
        EXPECT_EQ(screens.calls, std::vector<std::string>{"Options"});
        running = p.isRunning() && p.isVisible();
        // No key changed the allocation: the pool is still the full 20.
        EXPECT_EQ(p.pool(), 20);
        click(p.cmdConfirm);
    });
    PowerScreen p(g, nullptr);
    EXPECT_EQ(p.exec(), 0);
    // An empty list means no key opened anything or ended the screen at either moment.
    EXPECT_EQ(opened, std::vector<std::string>{});
    EXPECT_TRUE(running) << "Esc leaves the screen up";
    EXPECT_EQ(ship().MovementPoints, 0);
}

// What a keyboard user can reach: Tab and Shift+Tab never bring a command
// button the focus, nor does pressing one with the mouse, so Enter and Space,
// sent to whatever has the focus, press nothing.
TEST_F(PowerTest, NoCommandButtonTakesTheKeyboardFocus) {
    // Each fault maps to the steps at which it happened, so each fault fails once and lists its
    // moments.
    std::map<std::string, std::vector<std::string>> faults;  // what went wrong, and when
    bool ran = false;
    shelltest::whenShown<PowerScreen>([&](PowerScreen& p) {
        ran = true;
        const std::pair<QPushButton*, std::string> commands[] = {{p.cmdLog, "LOG"},
                                                                 {p.cmdSensors, "SENSORS"},
                                                                 {p.cmdTactical, "TACTICAL"},
                                                                 {p.cmdAutomatic, "AUTO"},
                                                                 {p.cmdConfirm, "DONE"}};
        // Looks for a command button holding the window's or the application's focus, then sends
        // Return and Space to the focused widget, or to the window when nothing has focus, and
        // records anything they open or end.
        auto check = [&](const std::string& when) {
            for (const auto& [b, name] : commands) {
                if (p.focusWidget() == b || QApplication::focusWidget() == b)
                    faults[name + " has the focus"].push_back(when);
            }
            for (const auto& [key, keyName] : {std::pair{Qt::Key_Return, "Enter"}, std::pair{Qt::Key_Space, "Space"}}) {
                screens.calls.clear();
                QWidget* focus = QApplication::focusWidget();
                if (focus) QTest::keyClick(focus, key);
                else QTest::keyClick(p.windowHandle(), key);
                for (const auto& c : screens.calls) faults[std::string(keyName) + " opened " + c].push_back(when);
                if (!p.isRunning() || !p.isVisible()) faults[std::string(keyName) + " ended the screen"].push_back(when);
            }
        };
        // Focus and key checks mean nothing until the window is active, so this waits up to 60
        // seconds for it.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&p, 60000)) << "the screen never became the active window";
        check("opening");
        // More steps than the screen has controls that could take the focus.
        for (int i = 1; i <= 40; ++i) {
            QTest::keyClick(p.windowHandle(), Qt::Key_Tab);
            check("Tab " + std::to_string(i));
        }
        for (int i = 1; i <= 40; ++i) {
            QTest::keyClick(p.windowHandle(), Qt::Key_Backtab, Qt::ShiftModifier);
            check("Shift+Tab " + std::to_string(i));
        }
        // A press and a release away from the button: the focus a click
        // would give, without the click's action.
        for (const auto& [b, name] : commands) {
            QTest::mousePress(b, Qt::LeftButton);
            // The release lands at (-20, -20), outside the button, so QPushButton emits no click
            // although the press may have given it focus.
            QTest::mouseRelease(b, Qt::LeftButton, Qt::NoModifier, QPoint(-20, -20));
            check("a press on " + name);
        }
        // A whole click on each report: the screen hides for it and comes back.
        for (const auto& [b, name] : {commands[0], commands[1], commands[2]}) {
            QTest::mouseClick(b, Qt::LeftButton);
            check("a click on " + name);
        }
        click(p.cmdConfirm);
    });
    PowerScreen p(g, nullptr);
    EXPECT_EQ(p.exec(), 0);
    EXPECT_TRUE(ran);
    // One failure per kind of fault, listing at most its first six steps and how many steps had
    // it.
    for (const auto& [what, whens] : faults) {
        std::string list;
        for (size_t i = 0; i < whens.size() && i < 6; ++i) list += (i ? ", " : "") + whens[i];
        ADD_FAILURE() << what << " after " << list << (whens.size() > 6 ? ", ..." : "") << " (" << whens.size()
                      << " of the steps)";
    }
}

TEST_F(PowerTest, PowerButtonsShowTheirValueOnTheirFace) {
    PowerScreen p(g, nullptr);
    p.show();
    click(p.BeamPwr[0], Qt::MiddleButton);
    // A filled beam shows its 5 as caption; the pixel at (3, 3) is the face colour, and more than
    // five pixels with lightness below 60 make up the black caption.
    EXPECT_EQ(p.BeamPwr[0]->caption(), "5");
    const QImage img = p.BeamPwr[0]->grab().toImage();
    EXPECT_EQ(img.pixelColor(3, 3), PowerButton::face());
    int dark = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) dark += img.pixelColor(x, y).lightness() < 60;
    EXPECT_GT(dark, 5) << "the black caption";
    p.hide();
}

TEST_F(PowerTest, APoolAboveTheMetersRangeFillsTheMeter) {
    // 300 is beyond the meter's reach: the label shows 300 while the meter stops at 255 bars.
    ship().CurPower = 300;
    PowerScreen p(g, nullptr);
    EXPECT_EQ(p.CurPwrAvailLabel->text(), "300");
    EXPECT_EQ(p.labPwrAvailMeter->bars(), 255);
}
