// Leaving an OBSERVE battle: Esc held back during a wait, or a close request on
// the game's windows, opens the options screen between two ships' actions.
#include <QCloseEvent>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QTimer>

#include "app/display/map_window.h"
#include "app/display/picture_store.h"
#include "app/shell/background_window.h"
#include "app/shell/options_screen.h"
#include "app/services/qt_pacer.h"
#include "shell/options.h"
#include "shell/setup.h"
#include "shell/turn.h"
#include "shell_test_support.h"
#include "support/battle_support.h"

namespace {

using namespace shelltest;

// The real pacer; a key can be pressed on `target` while a chosen wait runs.
struct KeyDuringWaitPacer : QtPacer {
    QWidget* target = nullptr;
    int pressDuringWait = 1;  // 1 = the first wait
    Qt::Key key = Qt::Key_Escape;
    int waits = 0;
    void Wait(int ms) override {
        if (++waits == pressDuringWait)
            QTimer::singleShot(5, [this] { QTest::keyClick(target, key); });
        QtPacer::Wait(ms);
    }
};

struct ObserveLeaveTest : ShellFixture {
    ObserveLeaveTest() {
        QtPacer::clearLeaveRequest();
        g.svc.pacer = &pacer;
        for (const char* name : {"Alpha", "Beta", "PlaceholderForMissing"}) WriteShipFile(data.path(), name);
        auto rec = EmptyScenario();
        rec.ShipSlots[0] = ShipSlot("Alpha", 1, 10, 10, 3, "First");
        rec.ShipSlots[1] = ShipSlot("Beta", 2, 20, 30, 6, "Second");
        WriteScenario(data.path(), "duel.scn", rec);
        g.sScenarioFileName = "duel.scn";
        settings.SaveSetting("KORVAN", "Options", "optStandardPauseMSec", "40");
        modOptions::subLoadOptions(g);
        g.optEnableSkillPhase = false;
        background.resize(300, 200);
        background.show();
        screens.setBackground(&background);
        pacer.target = &background;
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

TEST_F(ObserveLeaveTest, ACloseRequestOnTheBackgroundAsksToLeaveOnlyDuringAnObserveBattle) {
    const struct {
        uint8_t mode;
        int16_t turn;
        bool leaves;
    } cases[] = {{1, 3, true}, {0, 3, false}, {1, 0, false}, {2, 3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + ", turn " + std::to_string(c.turn));
        g.byGameMode = c.mode;
        g.iTurnNumber = c.turn;
        QCloseEvent close;  // as the window system sends it
        QSpontaneKeyEvent::setSpontaneous(&close);
        qApp->notify(&background, &close);
        EXPECT_EQ(close.isAccepted(), !c.leaves);
        EXPECT_EQ(pacer.LeaveRequested(), c.leaves);
        EXPECT_FALSE(pacer.LeaveRequested());  // taken once
    }
    g.byGameMode = 1;
    g.iTurnNumber = 3;
    background.show();
    EXPECT_TRUE(background.close());  // the program itself still closes it
    EXPECT_FALSE(pacer.LeaveRequested());
}

TEST_F(ObserveLeaveTest, ACloseRequestOnTheMapAsksToLeaveDuringAnObserveBattle) {
    PictureStore store;
    MapWindow mapWindow(g, store);
    for (uint8_t mode : {1, 0}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        g.byGameMode = mode;
        g.iTurnNumber = 2;
        QCloseEvent close;
        QSpontaneKeyEvent::setSpontaneous(&close);
        qApp->notify(&mapWindow, &close);
        EXPECT_EQ(close.isAccepted(), mode != 1);
        EXPECT_EQ(pacer.LeaveRequested(), mode == 1);
    }
}

}  // namespace
