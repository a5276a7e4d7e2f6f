// Esc sent through the X server just before a screen of the player's opens,
// as a player presses it while the computer acts: the key goes to the window
// that has the keyboard (the map or the background), and the helm or the
// repair screen opens 0, 20 or 50 ms later, before the program has read it.
// Every press opens the options (first, or over the new screen), and after
// CANCEL the battle goes on exactly as without the Esc. Runs only on an X
// server with xdotool (tests/app/run_under_xvfb.sh); elsewhere it is skipped.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <chrono>
#include <functional>
#include <utility>
#include <string>
#include <vector>

#include "ai/computer_opponent.h"
#include "app/display/map_window.h"
#include "app/display/picture_store.h"
#include "app/screens/fire_dialogs.h"
#include "app/screens/helm.h"
#include "app/screens/repair_screen.h"
#include "app/services/qt_pacer.h"
#include "app/shell/background_window.h"
#include "app/shell/esc_watch.h"
#include "app/shell/options_screen.h"
#include "builder_test_support.h"
#include "duel_test_support.h"
#include "shell/human_turn.h"
#include "shell/turn.h"
#include "shell_test_support.h"

namespace {

using namespace shelltest;

// How long a screen stays up for an Esc that has not opened the options yet
// before the press counts as lost: far beyond a slow, busy machine.
constexpr int kLostAfterMs = 5000;

// The player's move and the fire step with the repairs after it, in the shipped
// duel: the helm (no moves left, CONFIRM only), NO to the announcement, the
// computer's ship out of reach, the player's repair screen.
struct Rig : ShellFixture {
    struct Screens : ShellScreens {
        using ShellScreens::ShellScreens;
        Game* g = nullptr;
        std::function<void(const std::string&)> before;  // right before the helm and the repair screen
        std::function<void()> onOptions;
        void ControllerScreen() override {
            g->Ships[0].Controller = 1;
            g->Ships[1].Controller = 0;
        }
        void MovementInterface() override {
            if (before) before("Helm");
            ShellScreens::MovementInterface();
        }
        void Repair() override {
            if (before) before("RepairScreen");
            ShellScreens::Repair();
        }
        void Options() override {
            if (onOptions) onOptions();
            ShellScreens::Options();
        }
    };

    // The map, with a look at the moment it makes way for the repair screen.
    struct Map : MapWindow {
        using MapWindow::MapWindow;
        std::function<void()> beforeHide;  // once
        void HideMap() override {
            if (beforeHide) std::exchange(beforeHide, nullptr)();
            MapWindow::HideMap();
        }
    };

    Rig() : duel(env) {
        QtPacer::clearLeaveRequest();
        duel.g = &g;
        g.svc.screens = &duel;
        g.svc.pacer = &pacer;
        g.svc.ai = &ai;
        g.svc.map = &mapWindow;
        background.setObjectName("background");
        background.resize(1024, 768);
        duel.setBackground(&background);
        duel.setPictures(&pictures);
        duel.onOptions = [this] {
            std::string over = "nothing";
            if (!ModalScreen::running().isEmpty()) over = ModalScreen::running().last()->metaObject()->className();
            openings.push_back(over);
            if (waiting > 0) --waiting;
        };
        QObject::connect(&answer, &QTimer::timeout, [this] { answerScreens(); });
        answer.start(2);
    }
    ~Rig() override { QtPacer::clearLeaveRequest(); }
    void TestBody() override {}

    // CANCEL to the options, NO to the announcement, OK to a result; CONFIRM
    // at the helm and CLOSE on the repair screen once no press waits for the
    // options (or the press is lost).
    void answerScreens() {
        const auto running = ModalScreen::running();
        if (running.isEmpty() || !running.last()->isVisible()) return;
        ModalScreen* top = running.last();
        if (top != lastTop) {
            lastTop = top;
            upFor.start();
        }
        if (auto* o = dynamic_cast<OptionsScreen*>(top)) return QTest::mouseClick(o->Command1, Qt::LeftButton);
        if (auto* a = dynamic_cast<AnnounceFireDialog*>(top)) return QTest::mouseClick(a->cmdNeg, Qt::LeftButton);
        if (auto* box = dynamic_cast<FireOutputBox*>(top)) return QTest::mouseClick(box->cmdOk, Qt::LeftButton);
        QPushButton* end = nullptr;
        if (auto* h = dynamic_cast<Helm*>(top)) end = h->cmdConfirm;
        if (auto* r = dynamic_cast<RepairScreen*>(top)) end = r->cmdCancel;
        if (!end) return;
        if (waiting > 0 && upFor.elapsed() < kLostAfterMs) return;
        if (waiting > 0) {
            lost.push_back(std::string(top->metaObject()->className()) + " ended with an Esc that never opened the options");
            waiting = 0;
        }
        ended.push_back(top->metaObject()->className());
        QTest::mouseClick(end, Qt::LeftButton);
    }

    // Gives `w` the keyboard and waits until the program knows it has it.
    bool focus(QWidget& w) {
        w.activateWindow();
        QElapsedTimer t;
        t.start();
        while (QGuiApplication::focusWindow() != w.windowHandle() && t.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return QGuiApplication::focusWindow() == w.windowHandle();
    }

    // Esc through the X server to the window that has the keyboard; xdotool
    // returns once the server has taken the key. Then `ms` of work during which
    // the program reads no input, and the screen opens.
    void pressBefore(const std::string& screen, QWidget& target, int ms) {
        if (!focus(target)) {
            lost.push_back("the " + target.objectName().toStdString() + " never got the keyboard before the " + screen);
            return;
        }
        ++presses;
        ++waiting;
        if (QProcess::execute(xdotool, {"key", "Escape"}) != 0) lost.push_back("xdotool failed");
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < until) {
        }
    }

    void setUp() {
        dueltest::setUpFireStep(g, pictures, true);
        g.optStandardPauseMSec = 20;
        g.Ships[0].LetMovesForPhase(4, 0);
        g.bHasMoved[0] = false;
        background.showFullScreen();
        mapWindow.setObjectName("map");
        mapWindow.raise();
        focus(mapWindow);
    }

    void play() {
        modMainModule::subHumanMovement(g, 0);
        modGameSequence::subFirePhase(g);
        modGameSequence::subRepairPhase(g);
        modGameSequence::subEndOfPhaseBookkeeping(g);
        QCoreApplication::processEvents();
    }

    std::vector<std::string> state() { return dueltest::battleState(g); }

    Screens duel;
    QtPacer pacer;
    ComputerOpponent ai;
    PictureStore pictures;
    Map mapWindow{g, pictures};
    BackgroundWindow background;
    BattleEscWatch watch{g};
    QString xdotool = QStandardPaths::findExecutable("xdotool");
    QTimer answer;
    ModalScreen* lastTop = nullptr;
    QElapsedTimer upFor;
    int presses = 0, waiting = 0;
    std::vector<std::string> openings, ended, lost;
};

TEST(WindowSystemX11Esc, AnEscJustBeforeTheHelmOrTheRepairScreenOpensTheOptions) {
    app();
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X server (tests/app/run_under_xvfb.sh)";
    if (QStandardPaths::findExecutable("xdotool").isEmpty()) GTEST_SKIP() << "needs xdotool";
    if (!buildertest::haveShippedData()) GTEST_SKIP() << "no generated data";
    std::vector<std::string> plainState;
    {
        Rig rig;
        rig.setUp();
        rig.play();
        plainState = rig.state();
        ASSERT_EQ(rig.ended, (std::vector<std::string>{"Helm", "RepairScreen"}));
        ASSERT_TRUE(rig.openings.empty());
    }
    // The key before the repair screen goes to the map right before the map
    // makes way for the screen: in a battle with the map the background takes
    // no keyboard.
    for (const int ms : {0, 20, 50}) {
        SCOPED_TRACE(std::to_string(ms) + " ms before each screen");
        Rig rig;
        rig.setUp();
        rig.duel.before = [&](const std::string& screen) {
            if (screen != "Helm") return;
            rig.pressBefore(screen, rig.mapWindow, ms);
            rig.mapWindow.beforeHide = [&] { rig.pressBefore("RepairScreen", rig.mapWindow, ms); };
        };
        rig.play();
        for (const auto& l : rig.lost) ADD_FAILURE() << l;
        EXPECT_EQ(rig.presses, 2);
        if (rig.openings.size() != 2) {
            ADD_FAILURE() << "of 2 presses, " << rig.openings.size() << " opened the options";
            continue;
        }
        // First (nothing up yet) or over the screen that opened right after the key.
        EXPECT_TRUE(rig.openings[0] == "nothing" || rig.openings[0] == "Helm") << rig.openings[0];
        EXPECT_TRUE(rig.openings[1] == "nothing" || rig.openings[1] == "RepairScreen") << rig.openings[1];
        // After CANCEL each screen was there to finish, by its own button.
        EXPECT_EQ(rig.ended, (std::vector<std::string>{"Helm", "RepairScreen"}));
        EXPECT_EQ(rig.state(), plainState) << "the battle went otherwise after CANCEL";
    }
}

}  // namespace
