// Esc while the computer acts, sent as the window system sends a key: to
// whichever window has the focus (the map, or a result box that is up). Over
// the moments of a fire step of the shipped duel every press opens the options
// before the next fire-result box or repair screen, the window that had the
// focus has it again after CANCEL, and the battle goes on exactly as without
// the Esc.
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ai/computer_opponent.h"
#include "app/display/map_window.h"
#include "app/display/picture_store.h"
#include "app/screens/fire_dialogs.h"
#include "app/services/qt_pacer.h"
#include "app/shell/background_window.h"
#include "app/shell/options_screen.h"
#include "builder_test_support.h"
#include "duel_test_support.h"
#include "shell/turn.h"
#include "shell_test_support.h"

namespace {

using namespace shelltest;

QString windowName(const QWindow* w) {
    if (!w) return "no window";
    return w->objectName().isEmpty() ? w->title() : w->objectName();
}

// Esc as the window system delivers it: to the window that has the focus,
// through the window-system interface. False when no window of the program has
// the focus: the key would reach none of them.
bool pressEscOnTheFocusWindow() {
    QWindow* w = QGuiApplication::focusWindow();
    if (!w) return false;
    qt_handleKeyEvent(w, QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    qt_handleKeyEvent(w, QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    return true;
}

// Esc pressed while no event loop runs (the computer deciding): the window
// system keeps it queued for the window that has the focus until the program
// next looks at its input.
bool queueEscForTheFocusWindow() {
    QWindow* w = QGuiApplication::focusWindow();
    if (!w) return false;
    QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier));
    return true;
}

// The real pacer at a millisecond a wait: input is held through each wait
// exactly as at full length. A press asked for a wait comes inside it, a few
// milliseconds in, as a player's key would: after the window system's news
// that came before it (a window given the focus).
struct MomentPacer : QtPacer {
    int waits = 0;
    std::function<bool(int)> pressDuring;  // by the wait's number from 1
    std::function<void()> press;
    std::function<void()> atPoint;
    void Wait(int ms) override {
        if (ms <= 0) return;
        ++waits;
        const bool now = pressDuring && pressDuring(waits);
        bool pressed = !now;
        if (now) QTimer::singleShot(5, [this, &pressed] {
            press();
            pressed = true;
        });
        QtPacer::Wait(now ? 30 : 1);
        // On a busy machine the wait may be over before its press came: it
        // goes on, holding input as before, until the press is made.
        while (!pressed) QtPacer::Wait(1);
    }
    bool LeaveRequested() override {
        if (atPoint) atPoint();
        return QtPacer::LeaveRequested();
    }
    bool LeaveRequestedBeforeScreen() override {
        if (atPoint) atPoint();
        return QtPacer::LeaveRequestedBeforeScreen();
    }
};

// The computer opponent, with a look at the moment it announces.
struct WatchedOpponent : ComputerOpponent {
    std::function<void()> onAnnounce;
    int fnAI_AnnounceFire(Game& g, uint8_t s) override {
        const int r = ComputerOpponent::fnAI_AnnounceFire(g, s);
        if (onAnnounce) onAnnounce();
        return r;
    }
};

// The shell's screens; ship 0 is the player's, ship 1 the computer's. The
// player's repair screen is only noted.
struct DuelScreens : ShellScreens {
    using ShellScreens::ShellScreens;
    Game* g = nullptr;
    std::function<void(const std::string&)> onScreen;
    void note(const std::string& n) {
        if (onScreen) onScreen(n);
    }
    void ControllerScreen() override {
        g->Ships[0].Controller = 1;
        g->Ships[1].Controller = 0;
    }
    void FireOutput(const FireOutputLabels& l) override {
        note("FireOutput");
        ShellScreens::FireOutput(l);
    }
    void Repair() override { note("Repair"); }
    void Options() override {
        note("Options");
        ShellScreens::Options();
    }
};

struct EscFireStepTest : ShellFixture {
    EscFireStepTest() : duel(env) {
        QtPacer::clearLeaveRequest();
        duel.g = &g;
        g.svc.screens = &duel;
        g.svc.pacer = &pacer;
        g.svc.ai = &ai;
        g.svc.map = &mapWindow;
        background.resize(1024, 768);
        duel.setBackground(&background);
        duel.setPictures(&pictures);
        // Answers the player's screens: NO to ANNOUNCE FIRE, OK to each result
        // (after an Esc when the run asks for one there), CANCEL to the options.
        QObject::connect(&answer, &QTimer::timeout, [this] { answerScreens(); });
        answer.start(2);
    }
    ~EscFireStepTest() override { QtPacer::clearLeaveRequest(); }

    void answerScreens() {
        const auto running = ModalScreen::running();
        if (running.isEmpty() || !running.last()->isVisible()) return;
        ModalScreen* top = running.last();
        if (auto* o = dynamic_cast<OptionsScreen*>(top)) {
            QTest::mouseClick(o->Command1, Qt::LeftButton);
        } else if (auto* a = dynamic_cast<AnnounceFireDialog*>(top)) {
            QTest::mouseClick(a->cmdNeg, Qt::LeftButton);
        } else if (auto* box = dynamic_cast<FireOutputBox*>(top)) {
            if (escOnBoxes && !box->property("pressed").toBool()) {
                // The player sees the box before pressing: it has the focus by then.
                if (QGuiApplication::focusWindow() != box->windowHandle()) return;
                box->setProperty("pressed", true);
                // From a timer of its own: this one must go on answering the options.
                QTimer::singleShot(0, [this] { pressed(); });
                return;  // the box stays open with the options over it
            }
            QTest::mouseClick(box->cmdOk, Qt::LeftButton);
        }
    }

    // One Esc: through the window system to the focus window, or queued for it.
    void pressed(bool queued = false) {
        const QWindow* had = QGuiApplication::focusWindow();
        focusAtPress.push_back(windowName(had));
        ++presses;
        ++waiting;
        if (!(queued ? queueEscForTheFocusWindow() : pressEscOnTheFocusWindow())) lost.push_back("no window had the focus");
    }

    // The duel as shipped, the player's ship in need of repair, the computer's
    // ship 7 hexes ahead of it (18 with `farApart`) in the last phase of the turn.
    void setUpFireStep(bool farApart) {
        dueltest::setUpFireStep(g, pictures, farApart);
        background.showFullScreen();
        mapWindow.raise();
        mapWindow.activateWindow();
        QCoreApplication::processEvents();
    }

    // The fire step and the repairs after it; screens and points noted by the wait they follow.
    std::vector<std::string> playFireStep() {
        std::vector<std::string> events;
        pacer.atPoint = [&] { events.push_back("point after wait " + std::to_string(pacer.waits)); };
        duel.onScreen = [&](const std::string& n) {
            events.push_back(n + " after wait " + std::to_string(pacer.waits));
            if (n == "Options") {
                if (waiting > 0) --waiting;
                ++opened;
                return;
            }
            if (waiting > 0) lost.push_back(n + " opened with an Esc still waiting");
        };
        modGameSequence::subFirePhase(g);
        modGameSequence::subRepairPhase(g);
        modGameSequence::subEndOfPhaseBookkeeping(g);
        QCoreApplication::processEvents();
        return events;
    }

    std::vector<std::string> state() { return dueltest::battleState(g); }

    DuelScreens duel;
    MomentPacer pacer;
    WatchedOpponent ai;
    PictureStore pictures;
    MapWindow mapWindow{g, pictures};
    BackgroundWindow background;
    QTimer answer;
    bool escOnBoxes = false;
    int presses = 0, waiting = 0, opened = 0;
    std::vector<QString> focusAtPress;
    std::vector<std::string> lost;
};

// The waits of each stretch between two points of a recorded fire step.
std::vector<std::vector<int>> stretches(const std::vector<std::string>& events, int firstWait) {
    std::vector<std::vector<int>> out(1);
    int last = firstWait - 1;
    for (const auto& e : events) {
        const int after = std::stoi(e.substr(e.rfind(' ') + 1));
        for (int w = last + 1; w <= after; ++w) out.back().push_back(w);
        last = std::max(last, after);
        if (e.rfind("point", 0) == 0 && !out.back().empty()) out.emplace_back();
    }
    if (out.back().empty()) out.pop_back();
    return out;
}

// A fresh battle for each run.
struct Rig : EscFireStepTest {
    void TestBody() override {}
};

TEST(EscFireStep, EveryEscWhileTheComputerFiresOpensTheOptionsBeforeTheNextScreen) {
    if (!buildertest::haveShippedData()) GTEST_SKIP() << "no generated data";
    // Without any Esc: what the fire step shows and leaves.
    std::vector<std::string> plain, plainState;
    {
        Rig rig;
        rig.setUpFireStep(false);
        ASSERT_EQ(rig.pacer.waits, 0);
        plain = rig.playFireStep();
        plainState = rig.state();
        ASSERT_TRUE(rig.lost.empty());
        ASSERT_EQ(rig.opened, 0);
    }
    const auto parts = stretches(plain, 1);
    int boxes = 0;
    for (const auto& e : plain) boxes += e.rfind("FireOutput", 0) == 0;
    ASSERT_GE(boxes, 2) << "the computer's ship should fire a salvo at this range";
    ASSERT_EQ(plain.back().rfind("Repair", 0), 0u) << "the player's repair screen should end the step";
    std::printf("fire step: %d waits in %zu stretches between points, %d result boxes\n",
                parts.empty() ? 0 : parts.back().back(), parts.size(), boxes);

    // The first, a middle and the last wait of every stretch; then Esc on every result box.
    const struct {
        const char* name;
        std::function<int(const std::vector<int>&)> pick;
        bool onBoxes;
    } runs[] = {{"first wait of each stretch", [](const std::vector<int>& s) { return s.front(); }, false},
                {"middle wait of each stretch", [](const std::vector<int>& s) { return s[s.size() / 2]; }, false},
                {"last wait of each stretch", [](const std::vector<int>& s) { return s.back(); }, false},
                {"each result box", nullptr, true}};
    for (const auto& run : runs) {
        SCOPED_TRACE(run.name);
        Rig rig;
        std::map<int, bool> pressAt;
        if (run.pick)
            for (const auto& part : parts) pressAt[run.pick(part)] = true;
        rig.escOnBoxes = run.onBoxes;
        rig.pacer.pressDuring = [&](int w) { return pressAt.count(w) > 0; };
        rig.pacer.press = [&] { rig.pressed(); };
        rig.setUpFireStep(false);
        rig.playFireStep();
        EXPECT_EQ(rig.presses, run.pick ? static_cast<int>(pressAt.size()) : boxes);
        EXPECT_EQ(rig.opened, rig.presses) << "of " << rig.presses << " presses, " << rig.opened << " opened the options";
        for (const auto& l : rig.lost) ADD_FAILURE() << l;
        // The focus came back after every CANCEL: each press found the window of the first.
        for (const auto& f : rig.focusAtPress) EXPECT_EQ(f, rig.focusAtPress.front());
        EXPECT_EQ(rig.state(), plainState) << "the battle went otherwise after CANCEL";
    }
}

// Nobody fires: the player said NO and the computer holds fire, so the step
// has no wait at all; an Esc pressed meanwhile waits in the window system's
// queue and opens the options before the player's repair screen.
TEST(EscFireStep, AnEscWhenNobodyFiresOpensTheOptionsBeforeTheRepairScreen) {
    if (!buildertest::haveShippedData()) GTEST_SKIP() << "no generated data";
    Rig rig;
    rig.ai.onAnnounce = [&] { rig.pressed(true); };
    rig.setUpFireStep(true);
    // The player announces first.
    rig.g.Ships[0].TacticalAdvantage = 1;
    rig.g.Ships[1].TacticalAdvantage = 2;
    const auto events = rig.playFireStep();
    for (const auto& e : events) EXPECT_EQ(e.rfind("FireOutput", 0), std::string::npos) << e;
    ASSERT_TRUE(rig.g.bHasAnnounced[0]);
    ASSERT_EQ(rig.presses, 1);
    EXPECT_EQ(rig.opened, 1);
    for (const auto& l : rig.lost) ADD_FAILURE() << l;
}

}  // namespace
