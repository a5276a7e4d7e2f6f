#include "app/shell/esc_watch.h"

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>
#include <algorithm>
#include <utility>
#include <vector>

#include "app/kit/modal_screen.h"
#include "app/services/qt_pacer.h"
#include "app/shell/options_screen.h"
#include "game/game.h"
#include "shell/pauses.h"

#ifdef KORVAN_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#endif

namespace {

bool optionsAreUp(const QList<ModalScreen*>& running) {
    return std::any_of(running.begin(), running.end(),
                       [](ModalScreen* s) { return dynamic_cast<OptionsScreen*>(s) != nullptr; });
}

}  // namespace

#ifdef KORVAN_HAVE_XCB

// The X server's key presses, read before the toolkit routes them.
class BattleEscWatch::NativeKeys : public QAbstractNativeEventFilter {
public:
    NativeKeys(BattleEscWatch& watch, xcb_connection_t* c) : watch_(watch) { readEscapeCodes(c); }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        if ((e->response_type & 0x7f) != XCB_KEY_PRESS) return false;
        const auto* k = static_cast<const xcb_key_press_event_t*>(message);
        if (std::find(escapeCodes_.begin(), escapeCodes_.end(), k->detail) == escapeCodes_.end()) return false;
        return watch_.escapeTo(windowOf(k->event));
    }

private:
    static constexpr xcb_keysym_t kEscapeSym = 0xff1b;

    // The key codes whose unshifted symbol is Escape.
    void readEscapeCodes(xcb_connection_t* c) {
        const xcb_setup_t* setup = xcb_get_setup(c);
        const int first = setup->min_keycode;
        const int count = setup->max_keycode - setup->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t* r = xcb_get_keyboard_mapping_reply(
            c, xcb_get_keyboard_mapping(c, setup->min_keycode, static_cast<uint8_t>(count)), nullptr);
        if (!r) return;
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(r);
        const int perCode = r->keysyms_per_keycode;
        const int n = xcb_get_keyboard_mapping_keysyms_length(r);
        for (int i = 0; perCode > 0 && (i + 1) * perCode <= n; ++i)
            if (syms[i * perCode] == kEscapeSym) escapeCodes_.push_back(static_cast<xcb_keycode_t>(first + i));
        std::free(r);
    }

    static QWindow* windowOf(xcb_window_t id) {
        const auto windows = QGuiApplication::allWindows();
        for (QWindow* w : windows)
            if (w->handle() && static_cast<xcb_window_t>(w->winId()) == id) return w;
        return nullptr;
    }

    BattleEscWatch& watch_;
    std::vector<xcb_keycode_t> escapeCodes_;
};

#else

class BattleEscWatch::NativeKeys {};

#endif

BattleEscWatch::BattleEscWatch(Game& g) : g_(g) {
    answerTimer_.setSingleShot(true);
    connect(&answerTimer_, &QTimer::timeout, this, [this] { answer(); });
#ifdef KORVAN_HAVE_XCB
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
            if (xcb_connection_t* c = x11->connection()) {
                native_ = std::make_unique<NativeKeys>(*this, c);
                QAbstractEventDispatcher::instance()->installNativeEventFilter(native_.get());
            }
#endif
}

BattleEscWatch::~BattleEscWatch() {
#ifdef KORVAN_HAVE_XCB
    if (native_)
        if (auto* d = QAbstractEventDispatcher::instance()) d->removeNativeEventFilter(native_.get());
#endif
    // A request the battle did not take ends with it.
    QtPacer::clearLeaveRequest();
}

bool BattleEscWatch::escapeTo(QWindow* w) {
    if (!w) return false;
    // A screen or box that is up answers its own keys (the repair screen none).
    if (w->isVisible() && w->modality() != Qt::NonModal) return false;
    const auto running = ModalScreen::running();
    if (running.isEmpty()) {
        // The computer acts: the next point takes the request.
        QtPacer::requestLeave();
        return true;
    }
    // Pressed before the screen in front took the keyboard.
    over_ = running.last();
    answerTimer_.start(0);
    return true;
}

void BattleEscWatch::answer() {
    if (!over_) return;
    if (QtPacer::isWaiting() || QtPacer::isLooking()) {
        answerTimer_.start(kRetryMs);
        return;
    }
    const QPointer<ModalScreen> over = std::exchange(over_, nullptr);
    const auto running = ModalScreen::running();
    // The screen has closed meanwhile: the player has moved on, and options
    // opening now would come after the player's move. Options that are up
    // answer the press already.
    if (!over || !running.contains(over.data()) || optionsAreUp(running)) return;
    modPauses::subOpenOptions(g_);
}
