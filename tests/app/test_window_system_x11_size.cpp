// The program's windows keep their size under a window manager: the size hints
// the X server holds for each window, what the manager then offers, and what
// it does with a request to resize one. Runs only on an X server
// (tests/app/run_under_xvfb.sh starts one with openbox); elsewhere it is skipped.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#ifdef KORVAN_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#endif

#include "app/builders/scenario_builder.h"
#include "app/builders/ship_builder.h"
#include "app/display/map_window.h"
#include "app/display/picture_store.h"
#include "app/display/tactical_map.h"
#include "app/display/tactical_report.h"
#include "app/screens/begin_turn_card.h"
#include "app/screens/charts_screen.h"
#include "app/screens/cheat_viewer.h"
#include "app/screens/fire_dialogs.h"
#include "app/screens/helm.h"
#include "app/screens/log_viewer.h"
#include "app/screens/power_screen.h"
#include "app/screens/repair_screen.h"
#include "app/screens/sensors_report.h"
#include "app/screens/status_report.h"
#include "app/shell/background_window.h"
#include "app/shell/controller_screen.h"
#include "app/shell/end_game_screen.h"
#include "app/shell/main_menu.h"
#include "app/shell/no_humans_box.h"
#include "app/shell/options_screen.h"
#include "app/shell/scenario_chooser.h"
#include "shell_test_support.h"
#include "x11_test_support.h"

namespace {

using namespace shelltest;
using x11test::Outsider;

#ifdef KORVAN_HAVE_XCB

xcb_window_t nativeWindow(QWidget& w) { return static_cast<xcb_window_t>(w.winId()); }

std::string text(QSize s) { return std::to_string(s.width()) + " x " + std::to_string(s.height()); }

struct WindowSystemX11SizeTest : ShellFixture {
    WindowSystemX11SizeTest() {
        ShipFixture(g, 0).at(20, 30, 2).human().name("Valiant").beam(2, 1, 5, 4);
        ShipFixture(g, 1).at(20, 26, 5).side(1).name("Raider");
        g.byNumShips = 2;
        g.Ships[0].WeaponTargetID = 1;
        g.Ships[0].LetMovesForPhase(1, 3);
        g.iCurPhase = 1;
        g.iScreenWidthPx = 1024;
        g.iScreenHeightPx = 768;
        g.byAllocShip = g.byMovingShip = g.byFiringShip = g.byRepairShip = 0;
        g.byStatusReportShip = g.byScannerShip = g.byTacticalShip = 0;
    }

    // Shows the window as the program does and waits until the window
    // manager has taken it on (mapped it and said what it offers for it).
    bool showManaged(QWidget& w, bool fullScreen) {
        if (fullScreen) {
            w.setGeometry(0, 0, 1024, 768);
            w.showFullScreen();
        } else {
            w.show();
        }
        const xcb_window_t win = nativeWindow(w);
        return Outsider::waitFor([&] { return x.viewable(win) && !x.allowedActions(win).empty(); });
    }

    struct Kind {
        const char* name;
        std::function<std::unique_ptr<QWidget>()> make;
        bool fullScreen = false;  // shown over the whole screen
    };
    // Every kind of top-level window of the program that has one size.
    std::vector<Kind> kinds() {
        auto screen = [](auto make) { return [make] { return std::unique_ptr<QWidget>(make()); }; };
        return {
            {"main menu", screen([this] { return new MainMenu(env); })},
            {"scenario chooser", screen([this] { return new ScenarioChooser(env); })},
            {"controller screen", screen([this] { return new ControllerScreen(env); })},
            {"options", screen([this] { return new OptionsScreen(env); })},
            {"end-of-game screen", screen([this] { return new EndGameScreen(env); })},
            {"no-humans box", screen([this] { return new NoHumansBox(env); })},
            {"Ship Builder", screen([this] { return new ShipBuilder(g, dialogs); })},
            {"Scenario Builder", screen([this] { return new ScenarioBuilder(g, dialogs); })},
            {"BEGIN TURN card", screen([this] { return new BeginTurnCard(g); })},
            {"power screen", screen([this] { return new PowerScreen(g, &store); })},
            {"helm", screen([this] { return new Helm(g); })},
            {"announce fire", screen([this] { return new AnnounceFireDialog(g); })},
            {"fire result", screen([this] { return new FireOutputBox(g); })},
            {"repair screen", screen([this] { return new RepairScreen(g); })},
            {"status report", screen([this] { return new StatusReportScreen(g, &store); })},
            {"sensors report", screen([this] { return new SensorsReportScreen(g, &store); })},
            {"log viewer", screen([this] { return new LogViewerScreen(g); })},
            {"rules charts", screen([this] { return new ChartsScreen(g); })},
            {"debug ship viewer", screen([this] { return new CheatViewer(g); })},
            {"tactical report", screen([this] { return new TacticalReport(g, store); })},
            {"background", screen([] { return new BackgroundWindow; }), true},
            {"map window", screen([this] { return new MapWindow(g, store); }), true},
            {"tactical map", screen([this] { return new TacticalMap(g, store); }), true},
        };
    }

    PictureStore store;
    Outsider x;
};

// Each window tells the window manager that its one size is its minimum and
// its maximum, also when it is shown again after being hidden, and the
// manager offers neither resizing nor maximising.
TEST_F(WindowSystemX11SizeTest, EveryWindowOfOneSizeHasFixedSizeHints) {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X server (tests/app/run_under_xvfb.sh)";
    ASSERT_TRUE(x.ok()) << "no X connection";
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        std::unique_ptr<QWidget> w = kind.make();
        for (const char* showing : {"first shown", "shown again"}) {
            SCOPED_TRACE(showing);
            ASSERT_TRUE(showManaged(*w, kind.fullScreen)) << "the window manager never took the window on";
            const xcb_window_t win = nativeWindow(*w);
            const QSize size = x.size(win);
            if (kind.fullScreen) EXPECT_EQ(text(size), "1024 x 768");
            const Outsider::SizeHints h = x.normalHints(win);
            EXPECT_TRUE(h.hasMin && h.hasMax) << "WM_NORMAL_HINTS give no minimum or maximum";
            EXPECT_EQ(text(h.min), text(size)) << "the minimum size";
            EXPECT_EQ(text(h.max), text(size)) << "the maximum size";
            for (const std::string& a : x.allowedActions(win))
                EXPECT_TRUE(a != "_NET_WM_ACTION_RESIZE" && a.rfind("_NET_WM_ACTION_MAXIMIZE", 0) != 0)
                    << "the window manager offers " << a;
            w->hide();
            ASSERT_TRUE(Outsider::waitFor([&] { return !x.viewable(win); }));
        }
    }
}

// A resize asked of the window manager, as a client or a pager asks it,
// leaves each screen at its size; the main menu keeps its row of buttons.
TEST_F(WindowSystemX11SizeTest, AResizeAskedOfTheWindowManagerLeavesTheScreenAtItsSize) {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X server (tests/app/run_under_xvfb.sh)";
    ASSERT_TRUE(x.ok()) << "no X connection";
    struct Ask {
        const char* how;
        void (Outsider::*send)(xcb_window_t, QSize);
    };
    const Ask asks[] = {{"configure request", &Outsider::configureSize}, {"_NET_MOVERESIZE_WINDOW", &Outsider::moveResize}};
    struct Screen {
        const char* name;
        std::function<std::unique_ptr<ModalScreen>()> make;
    };
    const Screen screens[] = {
        {"main menu", [this] { return std::make_unique<MainMenu>(env); }},
        {"options", [this] { return std::make_unique<OptionsScreen>(env); }},
        {"end-of-game screen", [this] { return std::make_unique<EndGameScreen>(env); }},
    };
    for (const Screen& s : screens) {
        for (const Ask& ask : asks) {
            SCOPED_TRACE(std::string(s.name) + " by " + ask.how);
            std::unique_ptr<ModalScreen> w = s.make();
            ASSERT_TRUE(showManaged(*w, false)) << "the window manager never took the window on";
            const xcb_window_t win = nativeWindow(*w);
            const QSize size = x.size(win);
            (x.*ask.send)(win, QSize(700, 500));
            ASSERT_TRUE(x.syncWithManager(win)) << "the window manager never answered";
            EXPECT_EQ(text(x.size(win)), text(size)) << "the window manager resized the screen";
            ASSERT_TRUE(Outsider::waitFor([&] { return w->size() == x.size(win); }));
            for (QPushButton* b : w->findChildren<QPushButton*>())
                if (b->isVisible())
                    EXPECT_TRUE(w->rect().contains(b->geometry()))
                        << "\"" << b->text().toStdString() << "\" is cut off";
        }
    }
}

#endif

}  // namespace
