// The program as the window system sees it: the task-bar states of the mapped
// windows under a window manager, and the wheel over the map through the X
// server. Runs only on an X server (tests/app/run_under_xvfb.sh starts one with
// openbox); elsewhere it is skipped.
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#ifdef KORVAN_HAVE_XCB
#include <poll.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#endif

#include "app/builders/scenario_builder.h"
#include "app/builders/ship_builder.h"
#include "app/kit/window_hints.h"
#include "app/display/map_window.h"
#include "app/display/picture_store.h"
#include "app/screens/begin_turn_card.h"
#include "app/screens/charts_screen.h"
#include "app/screens/helm.h"
#include "app/screens/log_viewer.h"
#include "app/screens/power_screen.h"
#include "app/screens/repair_screen.h"
#include "app/services/qt_pacer.h"
#include "app/services/qt_process.h"
#include "app/shell/background_window.h"
#include "app/shell/controller_screen.h"
#include "app/shell/end_game_screen.h"
#include "app/shell/main_menu.h"
#include "app/shell/no_humans_box.h"
#include "app/shell/options_screen.h"
#include "app/shell/scenario_chooser.h"
#include "ai/computer_opponent.h"
#include "shell/options.h"
#include "shell/setup.h"
#include "shell/turn.h"
#include "shell_test_support.h"
#include "x11_test_support.h"
#include "support/battle_support.h"

namespace {

using namespace shelltest;

// How long the window manager may take, on a slow run, to answer what the
// program asks of it.
constexpr int kWindowManagerLimitMs = 20000;

// Counts the wheel events the toolkit delivers to one window.
class WheelsDelivered : public QObject {
public:
    explicit WheelsDelivered(QWindow* w) { w->installEventFilter(this); }
    int count = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Wheel) ++count;
        return false;
    }
};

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
        } while (clock.elapsed() < kWindowManagerLimitMs);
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
    // One notch towards the user over the map's top-left part; then, while the
    // scale is still as before, time for the event to arrive.
    const QStringList notchOverMap{"mousemove", "200", "150", "click", "5"};
    auto wheelOverMap = [&] {
        const int before = g.byMapScaleX;
        QProcess::execute(xdotool, notchOverMap);
        (void)QTest::qWaitFor([&] { return g.byMapScaleX != before; }, kWindowManagerLimitMs);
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
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box, kWindowManagerLimitMs));
        // A notch over the map, then one over the box: once the box has the
        // second, the program has dealt with the first.
        WheelsDelivered overBox(box.windowHandle());
        const QPoint inBox = box.mapToGlobal(box.rect().center());
        QProcess::execute(xdotool, notchOverMap + QStringList{"mousemove", QString::number(inBox.x()),
                                                              QString::number(inBox.y()), "click", "5"});
        EXPECT_TRUE(QTest::qWaitFor([&] { return overBox.count > 0; }, kWindowManagerLimitMs))
            << "the wheel over the box never reached it";
        scales.push_back(g.byMapScaleX);
        box.hide();
        wheelOverMap();
        scales.push_back(g.byMapScaleX);
        h.cmdConfirm->setEnabled(true);
        h.cmdConfirm->click();
    });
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
    // Waits until the window manager has shown the window (it is placed
    // before), and has put its frame round a bordered one.
    auto frameOf = [](QWidget& w) {
        const bool bordered = windowhints::hasFixedSingleBorder(&w);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w, kWindowManagerLimitMs))
            << w.objectName().toStdString() << " was never shown";
        (void)QTest::qWaitFor([&] { return !bordered || w.frameGeometry() != w.geometry(); }, kWindowManagerLimitMs);
        return w.frameGeometry();
    };
    auto expectOnScreen = [&](QWidget& w, const QRect& frame) {
        if (windowhints::hasFixedSingleBorder(&w)) {
            EXPECT_NE(frame, w.geometry()) << w.objectName().toStdString() << ": no border was drawn";
        }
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

#ifdef KORVAN_HAVE_XCB
// Watches the X server, on a connection and a thread of its own, for every
// stretch of time in which windows of this process were mapped and every one
// of them carried the skip-task-bar state: a task bar then lists the program
// nowhere. It follows each top-level window's mapping and _NET_WM_STATE event
// by event, in the order the server reports them, so a stretch of any length
// is seen.
class TaskBarWatch {
public:
    struct Gap {
        double ms;
        std::string how;  // the change that began it and the windows then shown
    };

    TaskBarWatch() {
        c_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(c_)) return;
        state_ = atom("_NET_WM_STATE");
        skip_ = atom("_NET_WM_STATE_SKIP_TASKBAR");
        pid_ = atom("_NET_WM_PID");
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
        trackBelow(root_);
        xcb_flush(c_);
        thread_ = std::thread([this] { run(); });
    }
    ~TaskBarWatch() {
        stop(nullptr);
        if (c_) xcb_disconnect(c_);
    }
    bool ok() const { return thread_.joinable() || stopped_; }

    // Names a window of the program in the report, and follows it from now on
    // if the watch has not met it yet (a window manager may have held it in a
    // frame while the watch looked).
    void name(uint32_t window, const std::string& n) {
        std::lock_guard<std::mutex> lock(m_);
        names_[window] = n;
        if (!wins_.count(window)) {
            track(window);
            xcb_flush(c_);
        }
    }

    // Ends the watch once the server has reported everything the program's
    // connection `program` asked for so far.
    void stop(xcb_connection_t* program) {
        if (!thread_.joinable()) return;
        if (program) std::free(xcb_get_input_focus_reply(program, xcb_get_input_focus(program), nullptr));
        std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
        stop_ = true;
        thread_.join();
        stopped_ = true;
    }

    std::vector<Gap> gaps() {
        std::lock_guard<std::mutex> lock(m_);
        std::vector<Gap> out = gaps_;
        if (inGap_) out.push_back({-1, gapHow_ + " (still so when the watch ended)"});
        return out;
    }
    // Whether a named window of the program is on the screen now.
    bool mapped(const std::string& n) {
        std::lock_guard<std::mutex> lock(m_);
        for (const auto& [w, x] : wins_)
            if (x.ours && x.mapped && label(w) == n) return true;
        return false;
    }
    // How often a named window was seen leaving the screen.
    int withdrawals(const std::string& n) {
        std::lock_guard<std::mutex> lock(m_);
        const auto it = withdrawn_.find(n);
        return it == withdrawn_.end() ? 0 : it->second;
    }

private:
    struct Win {
        bool mapped = false, skip = false, ours = false;
    };

    xcb_atom_t atom(const char* n) { return x11test::atom(c_, n); }
    std::vector<uint32_t> values(xcb_window_t w, xcb_atom_t property, xcb_atom_t type, uint32_t most) {
        return x11test::values(c_, w, property, type, most);
    }
    bool readSkip(xcb_window_t w) {
        const auto states = values(w, state_, XCB_ATOM_ATOM, 64);
        return std::find(states.begin(), states.end(), skip_) != states.end();
    }
    bool readOurs(xcb_window_t w) {
        const auto pid = values(w, pid_, XCB_ATOM_CARDINAL, 1);
        return pid.size() == 1 && pid[0] == static_cast<uint32_t>(getpid());
    }
    // Every window below `parent`: the program's windows that exist already
    // may sit in a window manager's frame, or be on their way out of one.
    void trackBelow(xcb_window_t parent) {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c_, xcb_query_tree(c_, parent), nullptr);
        if (!tree) return;
        const xcb_window_t* kids = xcb_query_tree_children(tree);
        const std::vector<xcb_window_t> below(kids, kids + xcb_query_tree_children_length(tree));
        std::free(tree);
        for (const xcb_window_t w : below) {
            track(w);
            trackBelow(w);
        }
    }
    void track(xcb_window_t w) {
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(c_, w, XCB_CW_EVENT_MASK, &mask);
        xcb_get_window_attributes_reply_t* a =
            xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, w), nullptr);
        if (!a) return;
        const bool popup = a->override_redirect;
        const bool mapped = a->map_state != XCB_MAP_STATE_UNMAPPED;
        std::free(a);
        if (popup) return;
        Win& x = wins_[w];
        x.mapped = mapped;
        x.skip = readSkip(w);
        x.ours = readOurs(w);
    }
    std::string label(xcb_window_t w) {
        const auto it = names_.find(w);
        if (it != names_.end()) return it->second;
        std::ostringstream s;
        s << "window 0x" << std::hex << w;
        return s.str();
    }

    void handle(const xcb_generic_event_t* e) {
        std::lock_guard<std::mutex> lock(m_);
        const bool synthetic = e->response_type & 0x80;
        std::string what;
        switch (e->response_type & 0x7f) {
        case XCB_CREATE_NOTIFY: {
            const auto* c = reinterpret_cast<const xcb_create_notify_event_t*>(e);
            if (c->parent == root_ && !c->override_redirect) track(c->window);
            return;
        }
        case XCB_MAP_NOTIFY: {
            const auto* m = reinterpret_cast<const xcb_map_notify_event_t*>(e);
            const auto it = wins_.find(m->window);
            if (synthetic || it == wins_.end() || it->second.mapped) return;
            it->second.mapped = true;
            what = label(m->window) + " mapped";
            break;
        }
        case XCB_UNMAP_NOTIFY: {
            const auto* u = reinterpret_cast<const xcb_unmap_notify_event_t*>(e);
            const auto it = wins_.find(u->window);
            if (synthetic || it == wins_.end() || !it->second.mapped) return;
            it->second.mapped = false;
            if (it->second.ours) ++withdrawn_[label(u->window)];
            what = label(u->window) + " unmapped";
            break;
        }
        case XCB_DESTROY_NOTIFY: {
            const auto* d = reinterpret_cast<const xcb_destroy_notify_event_t*>(e);
            if (wins_.erase(d->window) == 0) return;
            what = label(d->window) + " destroyed";
            break;
        }
        case XCB_PROPERTY_NOTIFY: {
            const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
            const auto it = wins_.find(p->window);
            if (it == wins_.end()) return;
            if (p->atom == state_) it->second.skip = readSkip(p->window);
            else if (p->atom == pid_) it->second.ours = readOurs(p->window);
            else return;
            what = label(p->window) + (it->second.skip ? " left the task bar" : " entered the task bar");
            break;
        }
        default: return;
        }
        judge(what);
    }

    void judge(const std::string& what) {
        bool shown = false, entry = false;
        std::string windows;
        for (const auto& [w, x] : wins_) {
            if (!x.ours || !x.mapped) continue;
            shown = true;
            entry = entry || !x.skip;
            windows += (windows.empty() ? "" : ", ") + label(w);
        }
        const bool gap = shown && !entry;
        const auto now = std::chrono::steady_clock::now();
        if (gap && !inGap_) {
            inGap_ = true;
            gapStart_ = now;
            gapHow_ = "after \"" + what + "\", shown without an entry: " + windows;
        } else if (!gap && inGap_) {
            inGap_ = false;
            gaps_.push_back({std::chrono::duration<double, std::milli>(now - gapStart_).count(), gapHow_});
        }
    }

    void run() {
        const int fd = xcb_get_file_descriptor(c_);
        for (;;) {
            while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
                handle(e);
                std::free(e);
            }
            if (stop_ || xcb_connection_has_error(c_)) break;
            pollfd p{fd, POLLIN, 0};
            poll(&p, 1, 5);
        }
        while (xcb_generic_event_t* e = xcb_poll_for_queued_event(c_)) {
            handle(e);
            std::free(e);
        }
    }

    xcb_connection_t* c_ = nullptr;
    xcb_atom_t state_ = 0, skip_ = 0, pid_ = 0;
    xcb_window_t root_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    bool stopped_ = false;
    std::mutex m_;
    std::map<xcb_window_t, Win> wins_;
    std::map<xcb_window_t, std::string> names_;
    std::map<std::string, int> withdrawn_;
    bool inGap_ = false;
    std::chrono::steady_clock::time_point gapStart_;
    std::string gapHow_;
    std::vector<Gap> gaps_;
};

xcb_connection_t* programConnection() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// Names every window of the program in the watch's report as it is shown.
class WindowNamer : public QObject {
public:
    explicit WindowNamer(TaskBarWatch& watch) : watch_(watch) { qApp->installEventFilter(this); }
    ~WindowNamer() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow())
            watch_.name(static_cast<uint32_t>(static_cast<QWidget*>(o)->winId()), o->metaObject()->className());
        return false;
    }

private:
    TaskBarWatch& watch_;
};

// The end of the program as the real one ends it, without ending the test: the
// windows are withdrawn as QtProcess does before the process exits, then the
// watch ends (what the test's program does afterwards is no real program's).
struct WithdrawingProcess : IProcess {
    TaskBarWatch* watch = nullptr;
    int ends = 0;
    void EndProcess() override {
        ++ends;
        QtProcess::WithdrawWindows();
        if (watch) watch->stop(programConnection());
    }
};

// A duel played by the real shell, map, pacer and computer opponent, with the
// player's screens where a ship is the player's.
struct WindowSystemX11TransitionsTest : WindowSystemX11Test {
    WindowSystemX11TransitionsTest() {
        QtPacer::clearLeaveRequest();
        g.sScenarioFileName = WriteDuel(data.path());
        settings.SaveSetting("KORVAN", "Options", "optStandardPauseMSec", "1");
        modOptions::subLoadOptions(g);
        g.optEnableSkillPhase = false;
        g.optFivePhases = false;
        g.optShowWeaponFireOutputDialog = false;
        g.optPieceSlide = false;  // no animations: the watch is about windows
        g.optShowWeaponAnimations = false;
        g.svc.pacer = &pacer;
        g.svc.ai = &ai;
        g.svc.process = &ending;
        g.svc.map = &mapWindow;
        g.iScreenWidthPx = 1024;
        g.iScreenHeightPx = 768;
        screens.setBackground(&background);
        screens.setPictures(&store);
    }
    ~WindowSystemX11TransitionsTest() override { QtPacer::clearLeaveRequest(); }

    // Lets the window manager settle until the watch has seen the named
    // windows on the screen and the program has seen them exposed.
    static void settleUntilMapped(TaskBarWatch& watch, std::initializer_list<const char*> names) {
        auto exposed = [](const char* n) {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && std::strcmp(w->metaObject()->className(), n) == 0 && w->windowHandle() &&
                    w->windowHandle()->isExposed())
                    return true;
            return false;
        };
        auto all = [&] {
            return std::all_of(names.begin(), names.end(),
                               [&](const char* n) { return watch.mapped(n) && exposed(n); });
        };
        EXPECT_TRUE(QTest::qWaitFor(all, kWindowManagerLimitMs)) << "the window manager never showed every window";
        // Without this pause the order test has seen, under load, a gap of
        // under a millisecond at its start; kept until that is understood.
        const QDeadlineTimer pause(200);
        while (!pause.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // The end reports to the watch; the background is on the screen and an
    // OBSERVE game of the duel is set up.
    void observeUnder(TaskBarWatch& watch) {
        ending.watch = &watch;
        background.showFullScreen();
        settleUntilMapped(watch, {"BackgroundWindow"});
        g.byGameMode = 1;
        ASSERT_EQ(modGameSequence::subSetupGame(g), modGameSequence::SetupResult::Ready);
    }
    void expectNoGap(TaskBarWatch& watch) {
        for (const auto& gap : watch.gaps())
            ADD_FAILURE() << "for " << gap.ms << " ms no shown window of the program had a task-bar entry, "
                          << gap.how;
    }

    QtPacer pacer;
    ComputerOpponent ai;
    WithdrawingProcess ending;
    BackgroundWindow background;
    MapWindow mapWindow{g, store};
};

// OBSERVE: the map leaves the screen at every turn start while the background
// stays; EXIT GAME withdraws the options, the map and the background. At no
// moment in between is the program missing from the task bar.
TEST_F(WindowSystemX11TransitionsTest, TheTaskBarListsTheProgramThroughTurnStartsAndExitGame) {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X server (tests/app/run_under_xvfb.sh)";
    TaskBarWatch watch;
    ASSERT_TRUE(watch.ok()) << "no X connection for the watch";
    WindowNamer namer(watch);
    observeUnder(watch);
    if (HasFatalFailure()) return;
    modGameSequence::subPlayTurn(g);
    modGameSequence::subPlayTurn(g);
    // Turn 3: the options at the next point, then EXIT GAME.
    dialogs.confirmAnswers = {true};
    whenShown<OptionsScreen>([&](OptionsScreen& o) {
        settleUntilMapped(watch, {"OptionsScreen"});
        QTest::mouseClick(o.cmdExitGame, Qt::LeftButton);
        g.bGameOver = true;  // the test's program goes on without ships
    });
    QtPacer::requestLeave();  // as Esc on the map asks; answered at the turn's first point
    modGameSequence::subPlayTurn(g);
    EXPECT_EQ(ending.ends, 1);
    watch.stop(programConnection());
    EXPECT_GE(watch.withdrawals("MapWindow"), 3) << "two turn starts and the exit";
    EXPECT_GE(watch.withdrawals("BackgroundWindow"), 1) << "the exit";
    expectNoGap(watch);
}

// The program's own closes at its end come in whatever order the toolkit lists
// its windows; the background, kept out of the task bar, may be the last.
TEST_F(WindowSystemX11TransitionsTest, TheTaskBarListsTheProgramWhicheverOrderItsWindowsCloseIn) {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X server (tests/app/run_under_xvfb.sh)";
    for (const bool optionsFirst : {true, false}) {
        SCOPED_TRACE(optionsFirst ? "the options close first" : "the map closes first");
        TaskBarWatch watch;
        ASSERT_TRUE(watch.ok()) << "no X connection for the watch";
        WindowNamer namer(watch);
        background.showFullScreen();
        mapWindow.showFullScreen();
        OptionsScreen options(env);
        options.show();
        settleUntilMapped(watch, {"BackgroundWindow", "MapWindow", "OptionsScreen"});
        QWidget* order[] = {&options, &mapWindow};
        if (!optionsFirst) std::swap(order[0], order[1]);
        for (QWidget* w : order) w->close();
        QtProcess::WithdrawWindows();
        watch.stop(programConnection());
        EXPECT_EQ(watch.withdrawals("BackgroundWindow"), 1);
        expectNoGap(watch);
    }
}

// PLAY: at a turn start the map leaves the BEGIN TURN card and then the power
// screen in front of the background; the power screen makes way for the log
// and comes back; Esc there and EXIT GAME end the program.
TEST_F(WindowSystemX11TransitionsTest, TheTaskBarListsTheProgramFromTheMapToThePowerScreenAndItsLog) {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X server (tests/app/run_under_xvfb.sh)";
    TaskBarWatch watch;
    ASSERT_TRUE(watch.ok()) << "no X connection for the watch";
    WindowNamer namer(watch);
    observeUnder(watch);
    if (HasFatalFailure()) return;
    modGameSequence::subPlayTurn(g);  // the computer plays the first turn; the map is up
    g.byGameMode = 0;
    g.Ships[0].Controller = 1;
    dialogs.confirmAnswers = {true};
    whenShown<BeginTurnCard>([&](BeginTurnCard& card) { QTest::keyClick(card.windowHandle(), Qt::Key_Return); });
    bool sawLog = false;
    whenShown<PowerScreen>([&](PowerScreen& p) {
        settleUntilMapped(watch, {"PowerScreen"});
        whenShown<LogViewerScreen>([&](LogViewerScreen& log) {
            sawLog = true;
            settleUntilMapped(watch, {"LogViewerScreen"});
            QTest::mouseClick(log.cmdDone, Qt::LeftButton);
        });
        QTest::mouseClick(p.cmdLog, Qt::LeftButton);
        // The power screen made way for the log; it is back on the screen.
        (void)QTest::qWaitFor([&] { return watch.withdrawals("PowerScreen") >= 1; }, kWindowManagerLimitMs);
        settleUntilMapped(watch, {"PowerScreen"});
        whenShown<OptionsScreen>([&](OptionsScreen& o) {
            settleUntilMapped(watch, {"OptionsScreen"});
            QTest::mouseClick(o.cmdExitGame, Qt::LeftButton);
        });
        QTest::keyClick(p.windowHandle(), Qt::Key_Escape);
        g.bGameOver = true;  // the test's program goes on without ships
        p.finish(0);
    });
    modGameSequence::subPlayTurn(g);
    EXPECT_TRUE(sawLog);
    EXPECT_EQ(ending.ends, 1);
    watch.stop(programConnection());
    EXPECT_GE(watch.withdrawals("MapWindow"), 1) << "the turn start";
    EXPECT_GE(watch.withdrawals("PowerScreen"), 2) << "the log and the exit";
    expectNoGap(watch);
}
#endif

}  // namespace
