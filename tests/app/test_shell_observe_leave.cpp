// Esc held back during a wait, or a close request on the game's windows, opens
// the options screen at the next point between two of the computer's actions,
// in OBSERVE, PLAY and breeding.
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QWindow>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QTimer>

#include "app/display/map_window.h"
#include "app/display/picture_store.h"
#include "app/kit/modal_screen.h"
#include "app/shell/background_window.h"
#include "app/shell/options_screen.h"
#include "app/services/qt_pacer.h"
#include "ai/computer_opponent.h"
#include "shell/options.h"
#include "shell/setup.h"
#include "shell/turn.h"
#include "shell_test_support.h"
#include "support/battle_support.h"

namespace {

using namespace shelltest;

// A key as the window system delivers it: to the window that has the focus,
// through the window-system interface. False when no window has the focus.
bool pressOnTheFocusWindow(Qt::Key key) {
    QWindow* w = QGuiApplication::focusWindow();
    if (!w) return false;
    qt_handleKeyEvent(w, QEvent::KeyPress, key, Qt::NoModifier);
    qt_handleKeyEvent(w, QEvent::KeyRelease, key, Qt::NoModifier);
    return true;
}

void press(Qt::Key key) {
    if (!pressOnTheFocusWindow(key)) ADD_FAILURE() << "no window had the focus: the key reached none";
}

// The real pacer; a key can be pressed while a chosen wait runs.
struct KeyDuringWaitPacer : QtPacer {
    int pressDuringWait = 1;  // 1 = the first wait; 0 = never
    Qt::Key key = Qt::Key_Escape;
    int waits = 0;
    std::function<void(int)> beforeWait, afterPress;
    // Presses `what` a few milliseconds into the wait about to run.
    void pressInThisWait(std::function<void()> what, int afterMs) {
        ++pending_;
        QTimer::singleShot(afterMs, [this, what] {
            what();
            --pending_;
        });
    }
    void Wait(int ms) override {
        if (++waits == pressDuringWait) pressInThisWait([this] { press(key); }, 5);
        if (beforeWait) beforeWait(ms);
        if (afterPress && ms > 0) afterPress(ms);
        QtPacer::Wait(ms);
        // On a busy machine the wait may be over before its press came: it
        // goes on, holding input as before, until the press is made.
        while (pending_ > 0) QtPacer::Wait(1);
    }
    int asks = 0;  // leave points passed
    bool LeaveRequested() override {
        ++asks;
        return QtPacer::LeaveRequested();
    }

private:
    int pending_ = 0;
};

struct ObserveLeaveTest : ShellFixture {
    ObserveLeaveTest() {
        QtPacer::clearLeaveRequest();
        g.svc.pacer = &pacer;
        g.sScenarioFileName = WriteDuel(data.path());
        settings.SaveSetting("KORVAN", "Options", "optStandardPauseMSec", "40");
        modOptions::subLoadOptions(g);
        g.optEnableSkillPhase = false;
        background.resize(300, 200);
        background.show();
        screens.setBackground(&background);
    }
    ~ObserveLeaveTest() override { QtPacer::clearLeaveRequest(); }

    BackgroundWindow background;
    KeyDuringWaitPacer pacer;
};

TEST_F(ObserveLeaveTest, EscDuringTheFirstWaitOpensTheOptionsAndExitGameEndsTheProgram) {
    g.byGameMode = 1;
    ASSERT_EQ(modGameSequence::subSetupGame(g), modGameSequence::SetupResult::Ready);
    int waitsWhenShown = -1;
    int stageWhenShown = -1;
    dialogs.confirmAnswers = {true};
    whenShown<OptionsScreen>([&](OptionsScreen& o) {
        waitsWhenShown = pacer.waits;
        stageWhenShown = g.byGameStage;
        EXPECT_TRUE(o.chkShowStatus->isVisible());  // the OBSERVE options
        QTest::mouseClick(o.cmdExitGame, Qt::LeftButton);
    });
    modGameSequence::subPlayTurn(g);
    // The options opened right after the wait that received Esc, before any fire.
    EXPECT_EQ(waitsWhenShown, 1);
    EXPECT_EQ(stageWhenShown, 2);
    ASSERT_EQ(dialogs.confirmsAsked.size(), 1u);
    EXPECT_EQ(dialogs.confirmsAsked[0].second, "CONFIRM EXIT GAME");
    EXPECT_EQ(process.ends, 1);
    EXPECT_EQ(g.byNumShips, 0);  // the game was released on the way out
}

TEST_F(ObserveLeaveTest, WithoutARequestTheBattleRunsOnAndOtherKeysAreDropped) {
    g.byGameMode = 1;
    pacer.key = Qt::Key_F1;
    ASSERT_EQ(modGameSequence::subSetupGame(g), modGameSequence::SetupResult::Ready);
    modGameSequence::subPlayTurn(g);
    EXPECT_EQ(g.iTurnNumber, 2);
    EXPECT_EQ(process.ends, 0);
    EXPECT_FALSE(pacer.LeaveRequested());
}

TEST_F(ObserveLeaveTest, ACloseRequestOnTheBackgroundAsksForTheOptionsOnlyDuringABattle) {
    const struct {
        uint8_t mode;
        int16_t turn;
        bool over;
        bool leaves;
    } cases[] = {{1, 3, false, true}, {0, 3, false, true}, {2, 3, false, true}, {1, 0, false, false},
                 {0, 3, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + ", turn " + std::to_string(c.turn));
        g.byGameMode = c.mode;
        g.iTurnNumber = c.turn;
        g.bGameOver = c.over;
        QCloseEvent close;  // as the window system sends it
        QSpontaneKeyEvent::setSpontaneous(&close);
        qApp->notify(&background, &close);
        EXPECT_EQ(close.isAccepted(), !c.leaves);
        EXPECT_EQ(pacer.LeaveRequested(), c.leaves);
        EXPECT_FALSE(pacer.LeaveRequested());  // taken once
    }
    g.byGameMode = 1;
    g.iTurnNumber = 3;
    g.bGameOver = false;
    background.show();
    EXPECT_TRUE(background.close());  // the program itself still closes it
    EXPECT_FALSE(pacer.LeaveRequested());
}

TEST_F(ObserveLeaveTest, ACloseRequestOnTheMapNeverHidesItAndAsksForTheOptionsDuringABattle) {
    PictureStore store;
    MapWindow mapWindow(g, store);
    mapWindow.show();
    for (const int16_t turn : {2, 0}) {
        for (uint8_t mode : {0, 1, 2}) {
            SCOPED_TRACE("mode " + std::to_string(mode) + ", turn " + std::to_string(turn));
            g.byGameMode = mode;
            g.iTurnNumber = turn;
            QCloseEvent close;
            QSpontaneKeyEvent::setSpontaneous(&close);
            qApp->notify(&mapWindow, &close);
            EXPECT_FALSE(close.isAccepted());
            EXPECT_TRUE(mapWindow.isVisible());
            EXPECT_EQ(pacer.LeaveRequested(), turn > 0);
        }
    }
    // While a screen of the player's is open the close is only swallowed: no
    // request is kept to open the options after the player's move.
    g.byGameMode = 0;
    g.iTurnNumber = 2;
    ModalScreen helm;
    bool visible = false, accepted = true;
    QTimer::singleShot(0, &helm, [&] {
        QCloseEvent close;
        QSpontaneKeyEvent::setSpontaneous(&close);
        qApp->notify(&mapWindow, &close);
        accepted = close.isAccepted();
        visible = mapWindow.isVisible();
        helm.finish();
    });
    helm.exec();
    EXPECT_FALSE(accepted);
    EXPECT_TRUE(visible);
    EXPECT_FALSE(pacer.LeaveRequested());
}

// Esc while the computer acts, with the real pacer and the real opponent at
// the default options: the options open at the next point between two moves
// or two shots. The test states the pacing asked for between the key and the
// screen (at most the standard pause or one shot) and prints the time it took.
struct ComputerStretchTest : ObserveLeaveTest {
    ComputerStretchTest() {
        settings.entries.clear();
        modOptions::subLoadOptions(g);  // the defaults: a standard pause of 1000 ms
        g.optEnableSkillPhase = false;
        ShipFileRecord heavy = TestShipRecord(60, 40);
        for (int i = 0; i < 8; ++i) {
            heavy.TorpArc[i] = 15;
            heavy.TorpMountType[i] = 1;
        }
        WriteShipFile(data.path(), "Heavy", heavy);
        auto rec = EmptyScenario();
        rec.ShipSlots[0] = ShipSlot("Heavy", 1, 20, 10, 5, "Resolute");
        rec.ShipSlots[1] = ShipSlot("Heavy", 2, 20, 16, 2, "Swift");
        WriteScenario(data.path(), "salvo.scn", rec);
        g.sScenarioFileName = "salvo.scn";
        g.svc.ai = &ai;
        pacer.pressDuringWait = 0;
    }

    // Plays from set-up in `mode` until the options open (EXIT GAME there) or
    // `turns` turns are over; Esc goes to the background once `pressWhen` holds.
    struct Outcome {
        bool opened = false;
        int stageAtPress = -1;
        int nominalMs = 0;   // pacing asked for between the key and the screen
        int pointsPassed = 0;  // leave points between the key and the screen, the one that opened it included
        double wallMs = 0;   // time between the key and the screen
    };
    Outcome play(uint8_t mode, std::function<bool(const Game&, int waitMs)> pressWhen, int turns = 1) {
        g.byGameMode = mode == 2 ? 2 : 1;  // PLAY below is set up as a computer-only game
        EXPECT_EQ(modGameSequence::subSetupGame(g), modGameSequence::SetupResult::Ready);
        g.byGameMode = mode;
        Outcome out;
        std::chrono::steady_clock::time_point pressed;
        int asksAtPress = 0;
        bool armed = true;
        pacer.beforeWait = [&](int ms) {
            if (armed && pressWhen(g, ms)) {
                armed = false;
                out.stageAtPress = g.byGameStage;
                pacer.pressInThisWait([&] {
                    pressed = std::chrono::steady_clock::now();
                    asksAtPress = pacer.asks;
                    press(pacer.key);
                }, 2);
            }
        };
        pacer.afterPress = [&](int ms) { if (!armed && !out.opened) out.nominalMs += ms; };
        if (mode == 2) QTimer::singleShot(200, [&] {  // breeding never waits: the key comes at a leave point
            armed = false;
            out.stageAtPress = g.byGameStage;
            pressed = std::chrono::steady_clock::now();
            asksAtPress = pacer.asks;
            press(pacer.key);
        });
        dialogs.confirmAnswers = {true};
        if (pacer.key == Qt::Key_Escape)
            whenShown<OptionsScreen>([&](OptionsScreen& o) {
                out.opened = true;
                out.pointsPassed = pacer.asks - asksAtPress;
                out.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - pressed).count();
                QTest::mouseClick(o.cmdExitGame, Qt::LeftButton);
                // The recording process does not end the program: the released game runs
                // out without ships, as in OBSERVE.
                g.byGameMode = 1;
                g.bGameOver = true;
            }, 120000);
        for (int t = 0; t < turns && !out.opened && !g.bGameOver; ++t) modGameSequence::subPlayTurn(g);
        return out;
    }
    ComputerOpponent ai;
};

TEST_F(ComputerStretchTest, EscDuringAComputerShipsMovesInPlayOpensTheOptionsAtTheNextPoint) {
    const auto out = play(0, [](const Game& g, int) { return g.byGameStage == 2 && g.byMovingShip == 1; });
    ASSERT_TRUE(out.opened);
    EXPECT_EQ(out.stageAtPress, 2);
    EXPECT_EQ(out.pointsPassed, 1);  // the first point after the key
    EXPECT_LE(out.nominalMs, 1000);
    EXPECT_EQ(process.ends, 1);
    std::printf("PLAY, computer moves: options %.0f ms after Esc (%d ms of pacing asked for)\n", out.wallMs,
                out.nominalMs);
}

TEST_F(ComputerStretchTest, EscDuringATorpedoSalvoInObserveOpensTheOptionsAfterThatShot) {
    // No pauses before the fire: the salvo's own pacing does not depend on them.
    g.optStandardPauseMSec = 0;
    g.optPieceSlide = false;
    int flightFrames = 0;
    const auto out = play(1, [&](const Game& g, int ms) {
        // A torpedo's flight, some frames into the salvo.
        if (g.byGameStage == 4 && ms == 14) ++flightFrames;
        return flightFrames == 5;
    }, 4);
    ASSERT_TRUE(out.opened);
    EXPECT_EQ(out.stageAtPress, 4);
    EXPECT_EQ(out.pointsPassed, 1);  // the end of the shot in flight
    EXPECT_LE(out.nominalMs, 1500);  // the rest of that shot: its flight and the hit's shake
    EXPECT_EQ(process.ends, 1);
    std::printf("OBSERVE, torpedo salvo: options %.0f ms after Esc (%d ms of pacing asked for)\n", out.wallMs,
                out.nominalMs);
}

// Two ships without weapons: a breeding battle that never ends.
TEST_F(ComputerStretchTest, EscDuringABreedingBattleThatCannotEndOpensTheOptions) {
    ShipFileRecord unarmed = TestShipRecord(60, 40);
    for (uint8_t& m : unarmed.BeamMountType) m = 0;
    for (uint8_t& m : unarmed.TorpMountType) m = 0;
    WriteShipFile(data.path(), "Heavy", unarmed);
    const auto out = play(2, [](const Game&, int) { return false; }, 1000000);
    ASSERT_TRUE(out.opened);
    EXPECT_LE(out.pointsPassed, 1);  // the key comes while a point looks at the input, or just before the next
    EXPECT_EQ(process.ends, 1);  // EXIT GAME ends the program there: no strategy file is written
    std::printf("breeding: options %.0f ms after Esc\n", out.wallMs);
}

TEST_F(ComputerStretchTest, WithoutEscNothingOpens) {
    g.optStandardPauseMSec = 1;
    g.optShowWeaponAnimations = false;
    g.optPieceSlide = false;
    pacer.key = Qt::Key_F1;  // other keys are dropped
    const auto out = play(1, [](const Game& g, int) { return g.byGameStage == 2; }, 2);
    EXPECT_FALSE(out.opened);
    EXPECT_EQ(process.ends, 0);
    EXPECT_TRUE(ModalScreen::running().isEmpty());
}

// CANCEL on the options opened at a point gives the keyboard focus back to the
// window that had it, so the next Esc opens them again: breeding and OBSERVE
// over the background window (PLAY over the map: test_shell_esc_fire_step).
TEST_F(ComputerStretchTest, AfterCancelTheFocusIsBackAndTheNextEscOpensTheOptionsAgain) {
    ShipFileRecord unarmed = TestShipRecord(60, 40);
    for (uint8_t& m : unarmed.BeamMountType) m = 0;
    for (uint8_t& m : unarmed.TorpMountType) m = 0;
    WriteShipFile(data.path(), "Heavy", unarmed);
    for (const uint8_t mode : {uint8_t{2}, uint8_t{1}}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        g.byGameMode = mode;
        ASSERT_EQ(modGameSequence::subSetupGame(g), modGameSequence::SetupResult::Ready);
        g.optStandardPauseMSec = 40;
        // This game has no map window: the background holds the keyboard, as
        // it does in breeding and as the map does in OBSERVE.
        background.setTakesKeyboard(true);
        background.activateWindow();
        QCoreApplication::processEvents();
        ASSERT_EQ(QGuiApplication::focusWindow(), background.windowHandle());
        int opened = 0;
        QWindow* focusAfterCancel = nullptr;
        std::function<void()> answer = [&] {
            whenShown<OptionsScreen>([&](OptionsScreen& o) {
                if (++opened == 1) {
                    QTest::mouseClick(o.Command1, Qt::LeftButton);  // CANCEL
                    // The next Esc once the focus is back, or once a slow run would have had it back.
                    auto* poll = new QTimer(&background);
                    auto clock = std::make_shared<QElapsedTimer>();
                    clock->start();
                    QObject::connect(poll, &QTimer::timeout, [&, poll, clock] {
                        if (QGuiApplication::focusWindow() != background.windowHandle() &&
                            clock->elapsed() < kScreenShownLimitMs)
                            return;
                        poll->deleteLater();
                        poll->stop();
                        focusAfterCancel = QGuiApplication::focusWindow();
                        press(Qt::Key_Escape);
                    });
                    poll->start(5);
                    answer();
                    return;
                }
                dialogs.confirmAnswers = {true};
                QTest::mouseClick(o.cmdExitGame, Qt::LeftButton);
                g.byGameMode = 1;
                g.bGameOver = true;
            });
        };
        answer();
        QTimer::singleShot(50, [] { press(Qt::Key_Escape); });
        QElapsedTimer clock;
        clock.start();
        while (opened < 2 && !g.bGameOver && clock.elapsed() < kModalWatchdogMs) modGameSequence::subPlayTurn(g);
        EXPECT_EQ(opened, 2);
        EXPECT_EQ(focusAfterCancel, background.windowHandle());
        g.bGameOver = false;
    }
    EXPECT_EQ(process.ends, 2);
}

}  // namespace
