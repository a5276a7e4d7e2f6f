#include "app/services/qt_pacer.h"

#include "app/kit/modal_screen.h"
#include "game/game.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace {

bool isUserInput(QEvent::Type t) {
    switch (t) {
    case QEvent::KeyPress: case QEvent::KeyRelease:
    case QEvent::MouseButtonPress: case QEvent::MouseButtonRelease: case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: case QEvent::Wheel: case QEvent::ContextMenu:
    case QEvent::TouchBegin: case QEvent::TouchUpdate: case QEvent::TouchEnd: case QEvent::TouchCancel:
    case QEvent::TabletPress: case QEvent::TabletRelease: case QEvent::TabletMove:
        return true;
    default:
        return false;
    }
}

// Input from the window system stays queued while the loop excludes user
// input. Input that reaches objects by another road (posted or sent events)
// is caught here, kept, and posted again when the wait ends.
class InputHold : public QObject {
public:
    InputHold() { QCoreApplication::instance()->installEventFilter(this); }
    ~InputHold() override {
        QCoreApplication::instance()->removeEventFilter(this);
        for (auto& [receiver, event] : held_)
            if (receiver) QCoreApplication::postEvent(receiver, event.release());
        // Wake the outer loop so that queued window-system input is handled now.
        if (auto* d = QAbstractEventDispatcher::instance()) d->wakeUp();
    }

protected:
    bool eventFilter(QObject* receiver, QEvent* e) override {
        if (e->type() == QEvent::ShortcutOverride) {
            // No shortcut fires during the wait; it is tried again when the key is delivered.
            e->accept();
            return true;
        }
        if (!isUserInput(e->type())) return false;
        held_.emplace_back(receiver, std::unique_ptr<QEvent>(e->clone()));
        return true;
    }

private:
    std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> held_;
};

// Catches the input delivered while held input is drained at a leave point.
class LeaveWatch : public QObject {
public:
    LeaveWatch() { QCoreApplication::instance()->installEventFilter(this); }
    ~LeaveWatch() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool escape = false;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::ShortcutOverride) {
            e->accept();
            return true;
        }
        if (!isUserInput(e->type())) return false;
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) escape = true;
        return true;
    }
};

}  // namespace

int QtPacer::depth_ = 0;
bool QtPacer::looking_ = false;
bool QtPacer::leaveRequested_ = false;

bool QtPacer::LeaveRequested() { return takeRequest(false); }

bool QtPacer::LeaveRequestedBeforeScreen() { return takeRequest(true); }

bool QtPacer::takeRequest(bool lookNow) {
    using clock = std::chrono::steady_clock;
    if (QCoreApplication::instance() && depth_ == 0 && !leaveRequested_ &&
        (lookNow || !hasLastLook_ || clock::now() - lastLook_ >= kLookGap)) {
        LeaveWatch watch;
        looking_ = true;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        looking_ = false;
        if (watch.escape) leaveRequested_ = true;
        lastLook_ = clock::now();
        hasLastLook_ = true;
    }
    return std::exchange(leaveRequested_, false);
}

bool QtPacer::takeCloseAsLeave(const Game& g) {
    if (g.iTurnNumber <= 0 || g.bGameOver) return false;
    // While a screen of the player's is open the close is only swallowed: the
    // options are one key away there, and a request kept for later would open
    // them after the player's move.
    if (ModalScreen::running().isEmpty()) requestLeave();
    return true;
}

void QtPacer::Wait(int ms) {
    if (ms <= 0) return;
    using clock = std::chrono::steady_clock;
    struct Depth {
        Depth() { ++depth_; }
        ~Depth() { --depth_; }
    } depth;
    const auto length = std::chrono::milliseconds(ms);
    const auto start = clock::now();
    auto deadline = start + length;
    if (hasLastEnd_ && start - lastEnd_ <= kStepGap) deadline = lastEnd_ + length;
    // Late already: the step's drawing used up its time.
    lastEnd_ = deadline < start ? start : deadline;
    hasLastEnd_ = true;
    if (!QCoreApplication::instance()) {
        std::this_thread::sleep_until(deadline);
        return;
    }
    InputHold hold;
    QEventLoop loop;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    bool expired = false;
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        expired = true;
        loop.quit();
    });
    // The event loop waits in whole milliseconds and may wake late; it sleeps to
    // a millisecond before the deadline and the rest is slept here.
    constexpr auto fine = std::chrono::microseconds(1500);
    if (deadline <= clock::now()) {
        // No time left to wait: only let what was drawn reach the screen.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return;
    }
    for (;;) {
        const auto left = deadline - clock::now();
        if (left <= clock::duration::zero()) break;
        const auto coarse = std::chrono::duration_cast<std::chrono::milliseconds>(left - fine);
        if (coarse.count() >= 1) {
            expired = false;
            timer.start(static_cast<int>(coarse.count()));
            loop.exec(QEventLoop::ExcludeUserInputEvents);
            if (!expired) break;  // the application is quitting
        } else {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            const auto rest = deadline - clock::now();
            if (rest > clock::duration::zero())
                std::this_thread::sleep_for(std::min<clock::duration>(rest, std::chrono::microseconds(250)));
        }
    }
}
