#include "app/kit/window_hints.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QSet>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#ifdef KORVAN_HAVE_XCB
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>
#endif

namespace windowhints {

namespace {

#ifdef KORVAN_HAVE_XCB
xcb_connection_t* x11Connection() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(r);
    return a;
}

// Writes the skip-task-bar and skip-pager states of a window that is not
// mapped yet; the states the toolkit sets itself are kept.
void writeSkipStates(xcb_connection_t* c, xcb_window_t win, bool skip) {
    const xcb_atom_t state = atom(c, "_NET_WM_STATE");
    std::vector<xcb_atom_t> atoms;
    if (xcb_get_property_reply_t* r =
            xcb_get_property_reply(c, xcb_get_property(c, 0, win, state, XCB_ATOM_ATOM, 0, 64), nullptr)) {
        if (r->format == 32 && r->type == XCB_ATOM_ATOM) {
            const auto* v = static_cast<const xcb_atom_t*>(xcb_get_property_value(r));
            atoms.assign(v, v + xcb_get_property_value_length(r) / 4);
        }
        std::free(r);
    }
    for (const char* name : {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}) {
        const xcb_atom_t a = atom(c, name);
        if (a == XCB_ATOM_NONE) continue;
        const auto at = std::find(atoms.begin(), atoms.end(), a);
        if (skip && at == atoms.end()) atoms.push_back(a);
        if (!skip && at != atoms.end()) atoms.erase(at);
    }
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, state, XCB_ATOM_ATOM, 32, static_cast<uint32_t>(atoms.size()),
                        atoms.data());
}

// Asks the window manager to add or remove the skip states of a mapped window.
void requestSkipStates(xcb_connection_t* c, xcb_window_t win, bool skip) {
    xcb_client_message_event_t m{};
    m.response_type = XCB_CLIENT_MESSAGE;
    m.format = 32;
    m.window = win;
    m.type = atom(c, "_NET_WM_STATE");
    m.data.data32[0] = skip ? 1 : 0;  // _NET_WM_STATE_ADD : _NET_WM_STATE_REMOVE
    m.data.data32[1] = atom(c, "_NET_WM_STATE_SKIP_TASKBAR");
    m.data.data32[2] = atom(c, "_NET_WM_STATE_SKIP_PAGER");
    m.data.data32[3] = 1;  // a normal application
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&m));
}

// Motif hints: decorations = border only, no window-manager functions (no
// moving, resizing or closing from the frame).
void writeBorderOnly(xcb_connection_t* c, xcb_window_t win) {
    constexpr uint32_t kFunctions = 1, kDecorations = 2, kDecorBorder = 2;
    const uint32_t hints[5] = {kFunctions | kDecorations, 0, kDecorBorder, 0, 0};
    const xcb_atom_t motif = atom(c, "_MOTIF_WM_HINTS");
    if (motif != XCB_ATOM_NONE) xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, motif, motif, 32, 5, hints);
}
#endif

// Writes the hints when the window is about to be mapped (a show event comes
// after the native window is made and before it is mapped).
class Hints : public QObject {
public:
    explicit Hints(QWidget* w) : QObject(w) { setObjectName(QStringLiteral("windowhints")); }
    bool skipTaskBar = false;
    bool borderOnly = false;
    bool entryGranted = false;  // kept out, but the only window shown: it has the entry
    bool keepSize = false;

    bool eventFilter(QObject* o, QEvent* e) override;

    // Writes the skip states as they now stand into the property, which takes
    // effect at once, in order with the program's other requests (an entry
    // handed over lands before the window giving it up is unmapped). A mapped
    // window that gains its entry also asks the window manager, so that the
    // manager's own idea of it never holds the skip state wrongly; giving the
    // entry up is not asked for, since the manager could act on such a request
    // late, after the entry had been handed back to the window.
    void writeSkip(QWidget* w, bool mapped) {
#ifdef KORVAN_HAVE_XCB
        if (!w->isWindow() || !w->testAttribute(Qt::WA_WState_Created)) return;
        xcb_connection_t* c = x11Connection();
        if (!c) return;
        const auto win = static_cast<xcb_window_t>(w->winId());
        const bool skip = skipTaskBar && !entryGranted;
        if (mapped && !skip) requestSkipStates(c, win, false);
        writeSkipStates(c, win, skip);
        xcb_flush(c);
#else
        (void)w;
        (void)mapped;
#endif
    }

private:
    // Holds the window at its size while shown; its own limits are kept to
    // be given back.
    void holdSize(QWidget* w) {
        if (held_.isValid()) return;
        QSize size = w->size();
        if (w->windowState() & Qt::WindowFullScreen)
            if (const QScreen* s = w->screen()) size = s->geometry().size();
        ownMin_ = w->minimumSize();
        ownMax_ = w->maximumSize();
        held_ = size;
        w->setFixedSize(size);
    }
    // Gives the window its own limits back, unless it set others meanwhile.
    void releaseSize(QWidget* w) {
        if (!held_.isValid()) return;
        if (w->minimumSize() == held_ && w->maximumSize() == held_) {
            w->setMinimumSize(ownMin_);
            w->setMaximumSize(ownMax_);
        }
        held_ = QSize();
    }

    void apply(QWidget* w) {
#ifdef KORVAN_HAVE_XCB
        if (!w->isWindow()) return;
        xcb_connection_t* c = x11Connection();
        if (!c) return;
        const auto win = static_cast<xcb_window_t>(w->winId());
        if (skipTaskBar) writeSkipStates(c, win, !entryGranted);
        if (borderOnly) writeBorderOnly(c, win);
        xcb_flush(c);
#else
        (void)w;
#endif
    }

    QSize held_, ownMin_, ownMax_;
};

Hints* hintsOf(const QWidget* w) { return w ? w->findChild<Hints*>(QStringLiteral("windowhints"), Qt::FindDirectChildrenOnly) : nullptr; }

bool keptOut(const QWidget* w) {
    const Hints* h = hintsOf(w);
    return h && h->skipTaskBar;
}

// A window the task bar could list: a shown top-level window, not a pop-up.
bool listable(const QWidget* w) {
    if (!w->isWindow() || !w->isVisible()) return false;
    const Qt::WindowType t = w->windowType();
    return t != Qt::Popup && t != Qt::ToolTip && t != Qt::SplashScreen && t != Qt::Desktop;
}

// Whether a shown window is on the screen now. On X11 the server is asked: a
// map request goes through the window manager first, and the toolkit's own
// idea of it may still stem from before the window was last hidden.
bool onScreen(const QWidget* w) {
#ifdef KORVAN_HAVE_XCB
    if (xcb_connection_t* c = x11Connection()) {
        if (!w->testAttribute(Qt::WA_WState_Created)) return false;
        xcb_get_window_attributes_reply_t* r = xcb_get_window_attributes_reply(
            c, xcb_get_window_attributes(c, static_cast<xcb_window_t>(w->winId())), nullptr);
        const bool viewable = r && r->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(r);
        return viewable;
    }
#endif
    return w->windowHandle() && w->windowHandle()->isExposed();
}

// Whenever a window of the program is shown, one at least has a task-bar
// entry: when no window with an entry of its own is on the screen, the
// kept-out window in front has one. The entry is handed over before the old
// one goes: a window about to be withdrawn first gives it to a kept-out one,
// and a kept-out window gives it back only once a window with an entry of its
// own is on the screen.
class EntryKeeper : public QObject {
public:
    static EntryKeeper& instance() {
        static QPointer<EntryKeeper> keeper;
        if (!keeper) {
            keeper = new EntryKeeper;
            keeper->setParent(QCoreApplication::instance());
            QCoreApplication::instance()->installEventFilter(keeper);
        }
        return *keeper;
    }

    // Called for a kept-out window about to be mapped: true when no other
    // shown window has an entry on the screen.
    bool aloneOnShow(const QWidget* w) const {
        for (const QWidget* o : QApplication::topLevelWidgets()) {
            if (o == w || !listable(o)) continue;
            if (keptOut(o) ? hintsOf(o)->entryGranted : onScreen(o)) return false;
        }
        return true;
    }

    // The order in which kept-out windows were last shown: the front one last.
    void shown(QWidget* w) {
        order_.removeIf([w](const QPointer<QWidget>& o) { return o.isNull() || o == w; });
        order_.append(w);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        const QEvent::Type t = e->type();
        if ((t == QEvent::Show || t == QEvent::Hide) && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow()) {
            if (t == QEvent::Show) watchWithdrawal(static_cast<QWidget*>(o));
            post();
        } else if (t == QEvent::Expose && o->isWindowType()) {
            post();  // a window is now on the screen (or off it)
        }
        return false;
    }

private:
    void post() {
        if (pending_) return;
        pending_ = true;
        QTimer::singleShot(0, this, [this] {
            pending_ = false;
            settle(nullptr);
        });
    }

    // The native window tells when it is about to go, before it leaves the
    // screen (the widget's hide event comes only afterwards).
    void watchWithdrawal(QWidget* w) {
        QWindow* handle = w->windowHandle();
        if (!handle || watched_.contains(handle)) return;
        watched_.insert(handle);
        connect(handle, &QObject::destroyed, this, [this, handle] { watched_.remove(handle); });
        connect(handle, &QWindow::visibleChanged, this, [this, w](bool visible) {
            if (!visible) settle(w);
        });
    }

    // Gives the entry to the front kept-out window when no window with an
    // entry of its own is on the screen (`leaving`, about to go, counts as
    // gone), and takes it back otherwise. Grants are written before
    // withdrawals; `leaving` itself is not written to.
    void settle(QWidget* leaving) {
        QList<QWidget*> kept, own;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w == leaving || !listable(w)) continue;
            (keptOut(w) ? kept : own).append(w);
        }
        bool covered = false;
        if (!kept.isEmpty())
            for (QWidget* w : own) covered = covered || onScreen(w);
        QWidget* front = nullptr;
        if (!covered && !kept.isEmpty()) {
            QWidget* active = QApplication::activeWindow();
            if (kept.contains(active)) front = active;
            for (auto it = order_.rbegin(); !front && it != order_.rend(); ++it)
                if (*it && kept.contains(it->data())) front = *it;
            if (!front) front = kept.last();
        }
        for (const bool granting : {true, false}) {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                Hints* h = hintsOf(w);
                if (!h || !h->skipTaskBar) continue;
                const bool grant = w == front;
                if (h->entryGranted == grant || grant != granting) continue;
                h->entryGranted = grant;
                if (w != leaving && w->isVisible()) h->writeSkip(w, true);
            }
        }
    }

    bool pending_ = false;
    QList<QPointer<QWidget>> order_;
    QSet<QWindow*> watched_;
};

bool Hints::eventFilter(QObject* o, QEvent* e) {
    if (o != parent()) return false;
    // Hidden by the program, not minimised: it may size itself until shown again.
    if (e->type() == QEvent::Hide && keepSize && !e->spontaneous()) releaseSize(static_cast<QWidget*>(o));
    if (e->type() == QEvent::Show) {
        auto* w = static_cast<QWidget*>(o);
        if (keepSize) holdSize(w);
        if (skipTaskBar) {
            EntryKeeper& keeper = EntryKeeper::instance();
            keeper.shown(w);
            entryGranted = keeper.aloneOnShow(w);
        }
        apply(w);
    }
    return false;
}

Hints* ensureHints(QWidget* w) {
    Hints* h = hintsOf(w);
    if (!h) {
        h = new Hints(w);
        w->installEventFilter(h);
    }
    return h;
}

}  // namespace

void keepOutOfTaskBar(QWidget* w) {
    if (!w) return;
    ensureHints(w)->skipTaskBar = true;
    if (QCoreApplication::instance()) EntryKeeper::instance();
#ifndef KORVAN_HAVE_XCB
    // Without the X11 properties the tool-window type is the toolkit's way to
    // leave the task bar (Windows: no task-bar button).
    w->setWindowFlag(Qt::Tool, true);
#endif
}

void fixedSingleBorder(QWidget* w) {
    if (!w) return;
    // No title bar, no buttons; Windows draws a fixed dialog frame for it.
    Qt::WindowFlags f = Qt::Window | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint;
    if (w->windowType() == Qt::Tool) f |= Qt::Tool;
    w->setWindowFlags(f);
    w->setFixedSize(w->size() - QSize(2 * kSingleBorderPx, 2 * kSingleBorderPx));
    ensureHints(w)->borderOnly = true;
}

void keepSize(QWidget* w) {
    if (w) ensureHints(w)->keepSize = true;
}

bool keepsSize(const QWidget* w) {
    const Hints* h = hintsOf(w);
    return h && h->keepSize;
}

QSize outerSize(const QWidget* w) {
    const int border = hasFixedSingleBorder(w) ? kSingleBorderPx : 0;
    return w->size() + QSize(2 * border, 2 * border);
}

bool keptOutOfTaskBar(const QWidget* w) { return keptOut(w); }

bool hasTaskBarEntry(const QWidget* w) {
    const Hints* h = hintsOf(w);
    return !h || !h->skipTaskBar || h->entryGranted;
}

bool hasFixedSingleBorder(const QWidget* w) {
    const Hints* h = hintsOf(w);
    return h && h->borderOnly;
}

int x11SkipsTaskBar(const QWidget* w) {
#ifdef KORVAN_HAVE_XCB
    xcb_connection_t* c = x11Connection();
    if (!c || !w || !w->testAttribute(Qt::WA_WState_Created)) return -1;
    const auto win = static_cast<xcb_window_t>(w->winId());
    const xcb_atom_t skip = atom(c, "_NET_WM_STATE_SKIP_TASKBAR");
    int found = 0;
    if (xcb_get_property_reply_t* r = xcb_get_property_reply(
            c, xcb_get_property(c, 0, win, atom(c, "_NET_WM_STATE"), XCB_ATOM_ATOM, 0, 64), nullptr)) {
        if (r->format == 32 && r->type == XCB_ATOM_ATOM) {
            const auto* v = static_cast<const xcb_atom_t*>(xcb_get_property_value(r));
            found = std::find(v, v + xcb_get_property_value_length(r) / 4, skip) != v + xcb_get_property_value_length(r) / 4;
        }
        std::free(r);
    }
    return found;
#else
    (void)w;
    return -1;
#endif
}

}  // namespace windowhints
