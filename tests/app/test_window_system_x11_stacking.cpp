// The battle as a window manager stacks it and a monitor shows it: the map
// stands above the black background in the X server's own stacking order at
// every moment, the screen shows the map wherever no screen of the player's
// covers it, and the player's keys reach the screen in front. The player's
// screens are answered through the X server (xdotool), as a player answers
// them. Runs only on an X server with a window manager
// (tests/app/run_under_xvfb.sh); elsewhere it is skipped.
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <bit>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#ifdef KORVAN_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#endif

#include "ai/computer_opponent.h"
#include "app/display/map_window.h"
#include "app/display/picture_store.h"
#include "app/screens/begin_turn_card.h"
#include "app/screens/fire_dialogs.h"
#include "app/screens/helm.h"
#include "app/screens/log_viewer.h"
#include "app/screens/power_screen.h"
#include "app/screens/repair_screen.h"
#include "app/services/qt_pacer.h"
#include "app/shell/background_window.h"
#include "app/shell/esc_watch.h"
#include "app/shell/options_screen.h"
#include "duel_test_support.h"
#include "shell/turn.h"
#include "shell_test_support.h"
#include "x11_test_support.h"

namespace {

using namespace shelltest;
using x11test::Outsider;

#ifdef KORVAN_HAVE_XCB

// Watches, on a thread of its own, every moment the background stands above
// the map while both are on the screen.
class StackWatch {
public:
    StackWatch(uint32_t map, uint32_t background) : map_(map), background_(background) {
        thread_ = std::thread([this] {
            Outsider x;
            while (!stop_) {
                const int m = x.stackIndex(map_), b = x.stackIndex(background_);
                ++looks_;
                if (m >= 0 && b > m) {
                    std::lock_guard<std::mutex> lock(mutex_);
                    ++covered_;
                    if (moment_.empty()) moment_ = during_;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    }
    ~StackWatch() { stop(); }
    void stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }
    // What the program is doing, for the report.
    void during(const std::string& what) {
        std::lock_guard<std::mutex> lock(mutex_);
        during_ = what;
    }
    int covered() const { return covered_; }
    int looks() const { return looks_; }
    std::string firstMoment() {
        std::lock_guard<std::mutex> lock(mutex_);
        return moment_;
    }

private:
    uint32_t map_, background_;
    std::atomic<bool> stop_{false};
    std::atomic<int> covered_{0}, looks_{0};
    std::mutex mutex_;
    std::string during_ = "the start", moment_;
    std::thread thread_;
};

// What the monitor shows: the framebuffer file that Xvfb keeps (an XWD image),
// named by run_under_xvfb.sh in KORVAN_XVFB_FRAMEBUFFER.
class Framebuffer {
public:
    Framebuffer() : file_(QString::fromLocal8Bit(qgetenv("KORVAN_XVFB_FRAMEBUFFER"))) {
        if (file_.fileName().isEmpty() || !file_.open(QIODevice::ReadOnly)) return;
        data_ = file_.map(0, file_.size());
        if (!data_ || file_.size() < 100) return;
        auto field = [this](int i) {
            const uchar* p = data_ + 4 * i;
            return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
        };
        const uint32_t headerSize = field(0), bitsPerPixel = field(11), ncolours = field(19);
        width_ = static_cast<int>(field(4));
        height_ = static_cast<int>(field(5));
        lsbFirst_ = field(7) == 0;
        bytesPerLine_ = field(12);
        masks_[0] = field(14);
        masks_[1] = field(15);
        masks_[2] = field(16);
        offset_ = headerSize + 12 * ncolours;
        if (bitsPerPixel != 32 || offset_ + uint64_t(bytesPerLine_) * height_ > uint64_t(file_.size())) data_ = nullptr;
    }
    bool ok() const { return data_ != nullptr; }
    QRgb pixel(int x, int y) const {
        const uchar* p = data_ + offset_ + uint64_t(y) * bytesPerLine_ + 4 * x;
        const uint32_t v = lsbFirst_ ? (uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0])
                                     : (uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]);
        int c[3];
        for (int i = 0; i < 3; ++i) c[i] = static_cast<int>((v & masks_[i]) >> std::countr_zero(masks_[i]));
        return qRgb(c[0], c[1], c[2]);
    }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    QFile file_;
    uchar* data_ = nullptr;
    uint64_t offset_ = 0;
    uint32_t bytesPerLine_ = 0, masks_[3] = {};
    int width_ = 0, height_ = 0;
    bool lsbFirst_ = true;
};

// Of the points where the map's picture is not black and no other window of
// the program stands, the share the monitor shows as the map shows them, and
// how many there were.
std::pair<double, int> mapShownShare(const MapWindow& map, const Framebuffer& fb) {
    QList<QRect> covered;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != &map && w->isVisible() && !qobject_cast<BackgroundWindow*>(w))
            covered.append(w->frameGeometry().adjusted(-4, -4, 4, 4));
    const QImage& front = map.frontImage();
    int points = 0, shown = 0;
    for (int y = 8; y < std::min(front.height(), fb.height()); y += 12)
        for (int x = 8; x < std::min(front.width(), fb.width()); x += 12) {
            const QPoint at = map.mapToGlobal(QPoint(x, y));
            const QRgb want = front.pixel(x, y);
            if (std::max({qRed(want), qGreen(want), qBlue(want)}) < 48) continue;
            if (std::any_of(covered.begin(), covered.end(), [&](const QRect& r) { return r.contains(at); })) continue;
            if (at.x() < 0 || at.y() < 0 || at.x() >= fb.width() || at.y() >= fb.height()) continue;
            ++points;
            const QRgb got = fb.pixel(at.x(), at.y());
            if (std::abs(qRed(got) - qRed(want)) <= 8 && std::abs(qGreen(got) - qGreen(want)) <= 8 &&
                std::abs(qBlue(got) - qBlue(want)) <= 8)
                ++shown;
        }
    return {points ? double(shown) / points : 0.0, points};
}

// The real pacer at a millisecond a wait: the battle runs as in the game,
// only faster.
struct QuickPacer : QtPacer {
    void Wait(int ms) override { QtPacer::Wait(ms > 0 ? 1 : 0); }
};

// The shell's screens; ship 0 is the player's, ship 1 the computer's.
struct DuelScreens : ShellScreens {
    using ShellScreens::ShellScreens;
    Game* g = nullptr;
    void ControllerScreen() override {
        g->Ships[0].Controller = 1;
        g->Ships[1].Controller = 0;
    }
};

// The shipped duel in PLAY, the ships close enough to fire, the player's ship
// in need of repair; the real shell, map, background, pacer and computer.
struct WindowSystemX11StackingTest : ShellFixture {
    WindowSystemX11StackingTest() : duel(env) {
        QtPacer::clearLeaveRequest();
        duel.g = &g;
        g.svc.screens = &duel;
        g.svc.pacer = &pacer;
        g.svc.ai = &ai;
        g.svc.map = &mapWindow;
        duel.setBackground(&background);
        duel.setPictures(&pictures);
    }
    ~WindowSystemX11StackingTest() override { QtPacer::clearLeaveRequest(); }

    void setUpDuel() {
        dueltest::setUpDuel(g, pictures, false);
        if (HasFatalFailure()) return;
        g.optPieceSlide = false;  // the windows are the matter here, not the animations
        g.optShowWeaponAnimations = false;
        g.optShowWeaponFireOutputDialog = true;
        background.showFullScreen();
    }

    static bool waitFor(const std::function<bool()>& done, int ms = 20000) { return Outsider::waitFor(done, ms); }

    // Clicks the button through the X server, where a player's pointer would.
    void click(QAbstractButton* b) {
        const QPoint at = b->mapToGlobal(b->rect().center());
        QProcess::execute(xdotool, {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
    }
    void key(const char* name) { QProcess::execute(xdotool, {"key", name}); }

    // What stands in front is on the screen, the map above the background, and
    // the monitor shows the map around the screens; then the screen has the
    // keyboard.
    void checkStep(ModalScreen& s, const std::string& what) {
        watch->during(what);
        EXPECT_TRUE(waitFor([&] { return x.viewable(static_cast<uint32_t>(s.winId())); })) << what << " never showed";
        if (mapWindow.isVisible()) {
            const auto mapId = static_cast<uint32_t>(mapWindow.winId());
            const auto bgId = static_cast<uint32_t>(background.winId());
            EXPECT_TRUE(waitFor([&] { return x.stackIndex(mapId) >= 0; }))
                << "the map is not on the screen at " << what;
            EXPECT_GT(x.stackIndex(mapId), x.stackIndex(bgId)) << "the background stands above the map at " << what;
            std::pair<double, int> share{0.0, 0};
            waitFor(
                [&] {
                    share = mapShownShare(mapWindow, fb);
                    return share.second == 0 || share.first >= 0.95;  // none: a full screen stands over it
                },
                10000);
            if (share.second > 0)
                EXPECT_GE(share.first, 0.95) << "at " << what << " the monitor shows the map at only "
                                             << share.first * 100 << "% of " << share.second << " points";
        }
        EXPECT_TRUE(waitFor([&] { return x.focus() == static_cast<uint32_t>(s.winId()); }, 10000))
            << what << " does not have the keyboard";
    }

    // Answers each screen of the player's as it comes, through the X server.
    void answerScreens() {
        const auto running = ModalScreen::running();
        if (running.isEmpty() || !running.last()->isVisible() || busy) return;
        ModalScreen* top = running.last();
        if (top->property("answered").toBool()) return;
        busy = true;
        top->setProperty("answered", true);
        if (auto* card = dynamic_cast<BeginTurnCard*>(top)) {
            checkStep(*card, "the BEGIN TURN card");
            key("Return");
        } else if (auto* power = dynamic_cast<PowerScreen*>(top)) {
            checkStep(*power, "the power screen");
            click(power->cmdAutomatic);
        } else if (auto* helm = dynamic_cast<Helm*>(top)) {
            checkStep(*helm, "the helm");
            if (++helms == 1) {
                // The options over the helm, opened and cancelled with Esc.
                key("Escape");
                busy = false;
                return;  // the helm is answered once the options have closed
            }
            // Moves until none is left, then CONFIRM.
            for (int move = 0; move < 8 && !helm->cmdConfirm->isEnabled(); ++move) {
                click(helm->cmdForward->isEnabled() ? helm->cmdForward : helm->cmdHold);
                waitFor([&] { return helm->cmdConfirm->isEnabled(); }, 1000);
            }
            click(helm->cmdConfirm);
        } else if (auto* options = dynamic_cast<OptionsScreen*>(top)) {
            checkStep(*options, "the options");
            ++optionsOpened;
            click(options->Command1);  // CANCEL
            if (auto* helm = running.size() > 1 ? dynamic_cast<Helm*>(running[running.size() - 2]) : nullptr)
                helm->setProperty("answered",
                                  false);  // the helm is answered once it is in front again
        } else if (auto* log = dynamic_cast<LogViewerScreen*>(top)) {
            checkStep(*log, "the ship's log");
            click(log->cmdDone);
        } else if (auto* announce = dynamic_cast<AnnounceFireDialog*>(top)) {
            checkStep(*announce, "ANNOUNCE FIRE");
            click(announce->cmdNeg);
        } else if (auto* box = dynamic_cast<FireOutputBox*>(top)) {
            checkStep(*box, "a fire-result box");
            ++resultBoxes;
            click(box->cmdOk);
        } else if (auto* repair = dynamic_cast<RepairScreen*>(top)) {
            checkStep(*repair, "the repair screen");
            ++repairScreens;
            click(repair->cmdCancel);
        } else {
            ADD_FAILURE() << "unexpected screen " << top->metaObject()->className();
            top->finish(ModalScreen::kClosed);
        }
        busy = false;
    }

    DuelScreens duel;
    QuickPacer pacer;
    ComputerOpponent ai;
    PictureStore pictures;
    BackgroundWindow background;
    MapWindow mapWindow{g, pictures};
    BattleEscWatch escWatch{g};  // as the program watches the keys through a battle
    Outsider x;
    Framebuffer fb;
    std::unique_ptr<StackWatch> watch;
    QString xdotool = QStandardPaths::findExecutable("xdotool");
    bool busy = false;
    int helms = 0, optionsOpened = 0, resultBoxes = 0, repairScreens = 0;
};

bool needsX(std::string& why, const Outsider& x, const Framebuffer& fb, const QString& xdotool) {
    if (QGuiApplication::platformName() != "xcb")
        why = "needs an X server (tests/app/run_under_xvfb.sh)";
    else if (!x.ok())
        why = "no X connection of its own";
    else if (!fb.ok())
        why =
            "needs Xvfb's framebuffer file (KORVAN_XVFB_FRAMEBUFFER, set by "
            "run_under_xvfb.sh)";
    else if (xdotool.isEmpty())
        why = "needs xdotool";
    return !why.empty();
}

// A turn of the duel, every screen answered through the X server: at no
// moment does the background stand above the map, and at every screen the
// monitor shows the map around it and the screen has the keyboard.
TEST_F(WindowSystemX11StackingTest, TheMapStaysInSightThroughWholeTurnsOfTheDuel) {
    std::string why;
    if (needsX(why, x, fb, xdotool)) GTEST_SKIP() << why;
    setUpDuel();
    if (HasFatalFailure()) return;
    watch = std::make_unique<StackWatch>(static_cast<uint32_t>(mapWindow.winId()),
                                         static_cast<uint32_t>(background.winId()));
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [this] { answerScreens(); });
    answer.start(20);
    modGameSequence::subPlayTurn(g);
    answer.stop();
    watch->stop();
    EXPECT_EQ(watch->covered(), 0) << "the background stood above the map in " << watch->covered() << " of "
                                   << watch->looks() << " looks, first after " << watch->firstMoment();
    EXPECT_GE(helms, 2);
    EXPECT_EQ(optionsOpened, 1) << "Esc over the helm";
    EXPECT_GE(resultBoxes, 1) << "the computer's fire";
    EXPECT_GE(repairScreens, 1);
}

// A window manager asked to activate the background (a pager, a task bar, the
// program itself) leaves it below the map, and the map on the screen.
TEST_F(WindowSystemX11StackingTest, TheBackgroundStaysBelowTheMapWhenItIsActivated) {
    std::string why;
    if (needsX(why, x, fb, xdotool)) GTEST_SKIP() << why;
    setUpDuel();
    if (HasFatalFailure()) return;
    g.map().ShowMap();
    g.Ships[0].CenterMapOnThisShip();
    g.map().CustomRefresh();
    const auto mapId = static_cast<uint32_t>(mapWindow.winId());
    const auto bgId = static_cast<uint32_t>(background.winId());
    ASSERT_TRUE(waitFor([&] { return x.stackIndex(mapId) >= 0 && x.stackIndex(bgId) >= 0; }));
    for (const char* how : {"a pager", "the program"}) {
        SCOPED_TRACE(how);
        if (std::string(how) == "a pager")
            x.askToActivate(bgId);
        else
            background.activateWindow();
        // Once the window manager has answered the request, and the program
        // whatever the manager did.
        QCoreApplication::processEvents();
        if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
            xcb_connection_t* own = x11->connection();
            std::free(xcb_get_input_focus_reply(own, xcb_get_input_focus(own), nullptr));
        }
        ASSERT_TRUE(x.syncWithManager(mapId)) << "the window manager does not answer";
        QCoreApplication::processEvents();
        ASSERT_TRUE(x.syncWithManager(mapId)) << "the window manager does not answer";
        EXPECT_GT(x.stackIndex(mapId), x.stackIndex(bgId)) << "the background stands above the map";
        EXPECT_NE(x.focus(), bgId) << "the background took the keyboard";
        const auto share = mapShownShare(mapWindow, fb);
        EXPECT_GE(share.first, 0.95) << "the monitor shows the map at only " << share.first * 100 << "% of "
                                     << share.second << " points";
    }
}

#endif

}  // namespace
