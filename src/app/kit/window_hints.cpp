#include "app/kit/window_hints.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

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

// Adds the skip-task-bar and skip-pager states to a window that is not mapped
// yet; the states the toolkit sets itself are kept.
void writeSkipStates(xcb_connection_t* c, xcb_window_t win) {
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
        if (a != XCB_ATOM_NONE && std::find(atoms.begin(), atoms.end(), a) == atoms.end()) atoms.push_back(a);
    }
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, state, XCB_ATOM_ATOM, 32, static_cast<uint32_t>(atoms.size()),
                        atoms.data());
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

    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && o == parent()) apply(static_cast<QWidget*>(o));
        return false;
    }

private:
    void apply(QWidget* w) {
#ifdef KORVAN_HAVE_XCB
        if (!w->isWindow()) return;
        xcb_connection_t* c = x11Connection();
        if (!c) return;
        const auto win = static_cast<xcb_window_t>(w->winId());
        if (skipTaskBar) writeSkipStates(c, win);
        if (borderOnly) writeBorderOnly(c, win);
        xcb_flush(c);
#else
        (void)w;
#endif
    }
};

Hints* hintsOf(const QWidget* w) { return w ? w->findChild<Hints*>(QStringLiteral("windowhints"), Qt::FindDirectChildrenOnly) : nullptr; }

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
    w->setFixedSize(w->size());
    ensureHints(w)->borderOnly = true;
}

bool keptOutOfTaskBar(const QWidget* w) {
    const Hints* h = hintsOf(w);
    return h && h->skipTaskBar;
}

bool hasFixedSingleBorder(const QWidget* w) {
    const Hints* h = hintsOf(w);
    return h && h->borderOnly;
}

}  // namespace windowhints
