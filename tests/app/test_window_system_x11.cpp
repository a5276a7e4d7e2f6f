// The program as the window system sees it: the task-bar states of the mapped
// windows under a window manager, and the wheel over the map through the X
// server. Runs only on an X server (tests/app/run_under_xvfb.sh starts one with
// openbox); elsewhere it is skipped.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>

#include "app/builders/scenario_builder.h"
#include "app/builders/ship_builder.h"
#include "app/kit/window_hints.h"
#include "app/display/map_window.h"
#include "app/display/picture_store.h"
#include "app/screens/charts_screen.h"
#include "app/screens/helm.h"
#include "app/screens/log_viewer.h"
#include "app/screens/repair_screen.h"
#include "app/shell/background_window.h"
#include "app/shell/controller_screen.h"
#include "app/shell/end_game_screen.h"
#include "app/shell/main_menu.h"
#include "app/shell/no_humans_box.h"
#include "app/shell/options_screen.h"
#include "app/shell/scenario_chooser.h"
#include "shell_test_support.h"

namespace {

using namespace shelltest;

struct WindowSystemX11Test : ShellFixture {
    WindowSystemX11Test() {
        ShipFixture(g, 0).name("Alpha");
        g.byNumShips = 1;
    }
    // Waits until the window manager has settled the window's state as expected.
    static bool skipsTaskBar(QWidget& w, bool expected) {
        QElapsedTimer clock;
        clock.start();
        int now = -1;
        do {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            now = windowhints::x11SkipsTaskBar(&w);
            if (now == (expected ? 1 : 0)) return expected;
        } while (clock.elapsed() < 3000);
        return now == 1;
    }
    // Shows `w` over what is shown and checks who has an entry.
    static void expectShown(QWidget& w, bool kept) {
        w.show();
        EXPECT_EQ(skipsTaskBar(w, kept), kept) << w.metaObject()->className();
    }
    PictureStore store;
};

TEST_F(WindowSystemX11Test, TheProgramHasAnEntryAtEveryStepAndOnlyTheNamedWindowsStayOut) {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X server (tests/app/run_under_xvfb.sh)";
    BackgroundWindow background;
    background.resize(1024, 768);
    background.show();
    // Alone, the background window is the program's entry.
    EXPECT_FALSE(skipsTaskBar(background, false));

    MainMenu menu(env);
    expectShown(menu, false);
    EXPECT_TRUE(skipsTaskBar(background, true));
    {
        ShipBuilder builder(g, dialogs);
        expectShown(builder, true);  // the menu behind it keeps the entry
        EXPECT_FALSE(skipsTaskBar(menu, false));
    }
    {
        ScenarioBuilder builder(g, dialogs);
        expectShown(builder, false);
    }
    {
        ScenarioChooser chooser(env);
        expectShown(chooser, false);
    }
    {
        OptionsScreen options(env);
        expectShown(options, false);
    }
    menu.hide();
    EXPECT_FALSE(skipsTaskBar(background, false));  // "LOADING...": the background alone
    {
        ControllerScreen controllers(env);
        expectShown(controllers, false);
    }
    {
        MapWindow map(g, store);
        expectShown(map, false);  // a battle
        EXPECT_TRUE(skipsTaskBar(background, true));
        NoHumansBox box(env);
        expectShown(box, true);
        box.hide();
        ChartsScreen charts(g);
        expectShown(charts, true);
        charts.hide();
    }
    EXPECT_FALSE(skipsTaskBar(background, false));
    {
        EndGameScreen end(env);
        expectShown(end, false);
        EXPECT_TRUE(skipsTaskBar(background, true));
    }
    EXPECT_FALSE(skipsTaskBar(background, false));
}

// The wheel turned over the map through the X server (xdotool), while the helm
// runs: it zooms; under a real modal box over the helm it does nothing.
TEST_F(WindowSystemX11Test, TheWheelOverTheMapActsOnlyWhileTheHelmIsTheScreenInFront) {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X server (tests/app/run_under_xvfb.sh)";
    const QString xdotool = QStandardPaths::findExecutable("xdotool");
    if (xdotool.isEmpty()) GTEST_SKIP() << "needs xdotool";
    g.iCurPhase = 1;
    ShipFixture(g, 0).at(20, 30, 2).human().name("Valiant");
    g.Ships[0].LetMovesForPhase(1, 3);
    g.byMovingShip = 0;
    MapWindow mapWindow(g, store);
    mapWindow.setGeometry(0, 0, 1024, 768);
    mapWindow.show();
    // One notch towards the user over the map's top-left part, then time for the event to arrive.
    auto wheelOverMap = [&] {
        QProcess::execute(xdotool, {"mousemove", "200", "150", "click", "5"});
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 400) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    };
    std::vector<int> scales;
    whenShown<Helm>([&](Helm& h) {
        g.byMapScaleX = 46;
        wheelOverMap();
        scales.push_back(g.byMapScaleX);
        QMessageBox box(QMessageBox::NoIcon, "", "Invalid move!", QMessageBox::Ok, &h);
        box.setWindowModality(Qt::ApplicationModal);
        box.move(700, 500);
        box.show();
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        wheelOverMap();
        scales.push_back(g.byMapScaleX);
        box.hide();
        wheelOverMap();
        scales.push_back(g.byMapScaleX);
        h.cmdConfirm->setEnabled(true);
        h.cmdConfirm->click();
    }, 10000);
    Helm helm(g);
    helm.exec();
    EXPECT_EQ(scales, (std::vector<int>{47, 47, 48}));
}

// The full-screen pages keep the whole window, border included, on a
// 1024 x 768 screen.
TEST_F(WindowSystemX11Test, FullScreenPagesStayWhollyOnA1024By768Screen) {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X server (tests/app/run_under_xvfb.sh)";
    g.iScreenWidthPx = 1024;
    g.iScreenHeightPx = 768;
    const QRect screen(0, 0, 1024, 768);
    // Waits until the window manager has put its frame round a bordered
    // window, or has had time to for one without a border.
    auto frameOf = [](QWidget& w) {
        const bool bordered = windowhints::hasFixedSingleBorder(&w);
        QElapsedTimer clock;
        clock.start();
        while ((bordered ? w.frameGeometry() == w.geometry() : clock.elapsed() < 300) && clock.elapsed() < 3000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return w.frameGeometry();
    };
    auto expectOnScreen = [&](QWidget& w, const QRect& frame) {
        if (windowhints::hasFixedSingleBorder(&w))
            EXPECT_NE(frame, w.geometry()) << w.objectName().toStdString() << ": no border was drawn";
        EXPECT_TRUE(screen.contains(frame)) << w.objectName().toStdString() << " frame at " << frame.x() << ","
                                            << frame.y() << " " << frame.width() << "x" << frame.height();
    };
    {
        LogViewerScreen log(g);
        QRect frame;
        whenShown<LogViewerScreen>([&](LogViewerScreen& s) {
            frame = frameOf(s);
            s.cmdDone->click();
        });
        log.run();
        expectOnScreen(log, frame);
    }
    auto expectShownOnScreen = [&](QWidget& w) {
        w.show();
        expectOnScreen(w, frameOf(w));
        w.hide();
    };
    {
        ControllerScreen controllers(env);
        expectShownOnScreen(controllers);
    }
    {
        ScenarioChooser chooser(env);
        expectShownOnScreen(chooser);
    }
    // Pages without a border.
    {
        MainMenu menu(env);
        expectShownOnScreen(menu);
    }
    {
        OptionsScreen options(env);
        expectShownOnScreen(options);
    }
    {
        EndGameScreen end(env);
        expectShownOnScreen(end);
    }
    {
        ChartsScreen charts(g);
        expectShownOnScreen(charts);
    }
    {
        g.byRepairShip = 0;
        RepairScreen repair(g);
        expectShownOnScreen(repair);
    }
}

}  // namespace
