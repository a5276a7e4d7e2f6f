#pragma once
// The X server as any other client of it sees the program's windows, for the
// tests that run on a real X server with a window manager
// (tests/app/run_under_xvfb.sh).
#ifdef KORVAN_HAVE_XCB
#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSize>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace x11test {

inline xcb_atom_t atom(xcb_connection_t* c, const char* n) {
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(n)), n), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(r);
    return a;
}

// A property's 32-bit values (none when the window lacks it).
inline std::vector<uint32_t> values(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type,
                                    uint32_t most) {
    std::vector<uint32_t> out;
    if (xcb_get_property_reply_t* r =
            xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, type, 0, most), nullptr)) {
        if (r->format == 32) {
            const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(r));
            out.assign(v, v + xcb_get_property_value_length(r) / 4);
        }
        std::free(r);
    }
    return out;
}

// A connection of its own, as any other client of the X server (a pager, a
// tool) would have, to read the program's windows and ask the window manager
// for changes to them.
class Outsider {
public:
    Outsider() : c_(xcb_connect(nullptr, nullptr)) {
        if (ok()) root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    }
    ~Outsider() { xcb_disconnect(c_); }
    bool ok() const { return !xcb_connection_has_error(c_); }

    struct SizeHints {
        bool hasMin = false, hasMax = false;
        QSize min, max;
    };
    // WM_NORMAL_HINTS as the server holds it.
    SizeHints normalHints(xcb_window_t w) {
        constexpr uint32_t kMinSize = 1u << 4, kMaxSize = 1u << 5;
        const auto v = values(w, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 18);
        SizeHints h;
        if (v.size() < 9) return h;
        h.hasMin = v[0] & kMinSize;
        h.hasMax = v[0] & kMaxSize;
        h.min = QSize(static_cast<int>(v[5]), static_cast<int>(v[6]));
        h.max = QSize(static_cast<int>(v[7]), static_cast<int>(v[8]));
        return h;
    }
    // The names of the actions the window manager offers for the window.
    std::vector<std::string> allowedActions(xcb_window_t w) {
        std::vector<std::string> out;
        for (const uint32_t a : values(w, atom("_NET_WM_ALLOWED_ACTIONS"), XCB_ATOM_ATOM, 64)) {
            xcb_get_atom_name_reply_t* r = xcb_get_atom_name_reply(c_, xcb_get_atom_name(c_, a), nullptr);
            if (!r) continue;
            out.emplace_back(xcb_get_atom_name_name(r), xcb_get_atom_name_name_length(r));
            std::free(r);
        }
        return out;
    }
    QSize size(xcb_window_t w) {
        xcb_get_geometry_reply_t* r = xcb_get_geometry_reply(c_, xcb_get_geometry(c_, w), nullptr);
        const QSize s = r ? QSize(r->width, r->height) : QSize();
        std::free(r);
        return s;
    }
    bool viewable(xcb_window_t w) {
        xcb_get_window_attributes_reply_t* r =
            xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, w), nullptr);
        const bool v = r && r->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(r);
        return v;
    }

    uint32_t focus() {
        xcb_get_input_focus_reply_t* r = xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr);
        const uint32_t f = r ? r->focus : 0;
        std::free(r);
        return f;
    }
    // The window's place among the root's children, bottom first: the place of
    // the frame a window manager put it in, or of the window itself; -1 when it
    // is not on the screen.
    int stackIndex(xcb_window_t w) {
        if (!viewable(w)) return -1;
        const xcb_window_t top = topLevel(w);
        int index = -1;
        if (xcb_query_tree_reply_t* r = xcb_query_tree_reply(c_, xcb_query_tree(c_, root_), nullptr)) {
            const xcb_window_t* kids = xcb_query_tree_children(r);
            for (int i = 0; i < xcb_query_tree_children_length(r); ++i)
                if (kids[i] == top) index = i;
            std::free(r);
        }
        return index;
    }
    // Asks the window manager to activate the window, as a pager or a task bar
    // does when the user picks it there.
    void askToActivate(xcb_window_t w) { sendToRoot(w, "_NET_ACTIVE_WINDOW", {2, XCB_CURRENT_TIME, 0, 0, 0}); }

    // Asks for a new size as a client configuring the window does (the
    // window manager receives it as a configure request).
    void configureSize(xcb_window_t w, QSize s) {
        const uint32_t v[2] = {static_cast<uint32_t>(s.width()), static_cast<uint32_t>(s.height())};
        xcb_configure_window(c_, w, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, v);
        xcb_flush(c_);
    }
    // Asks for a new size as a pager does (_NET_MOVERESIZE_WINDOW).
    void moveResize(xcb_window_t w, QSize s) {
        constexpr uint32_t kWidth = 1u << 10, kHeight = 1u << 11, kFromPager = 2u << 12;
        sendToRoot(w, "_NET_MOVERESIZE_WINDOW",
                   {kWidth | kHeight | kFromPager, 0, 0, static_cast<uint32_t>(s.width()),
                    static_cast<uint32_t>(s.height())});
    }
    // Returns once the window manager has handled every request sent before:
    // it handles them in order, so when a state asked for afterwards shows, the
    // earlier ones are done. The state is taken back afterwards.
    bool syncWithManager(xcb_window_t w) {
        const xcb_atom_t pager = atom("_NET_WM_STATE_SKIP_PAGER");
        const bool had = hasState(w, pager);
        bool ok = true;
        for (const bool add : {!had, had}) {
            sendToRoot(w, "_NET_WM_STATE", {add ? 1u : 0u, pager, 0, 2, 0});
            ok = waitFor([&] { return hasState(w, pager) == add; }) && ok;
        }
        return ok;
    }

    static bool waitFor(const std::function<bool()>& done, int ms = 10000) {
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            if (clock.elapsed() > ms) return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return true;
    }

private:
    xcb_atom_t atom(const char* n) { return x11test::atom(c_, n); }
    std::vector<uint32_t> values(xcb_window_t w, xcb_atom_t property, xcb_atom_t type, uint32_t most) {
        return x11test::values(c_, w, property, type, most);
    }
    bool hasState(xcb_window_t w, xcb_atom_t state) {
        const auto v = values(w, atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 64);
        return std::find(v.begin(), v.end(), state) != v.end();
    }
    void sendToRoot(xcb_window_t w, const char* type, std::initializer_list<uint32_t> data) {
        xcb_client_message_event_t m{};
        m.response_type = XCB_CLIENT_MESSAGE;
        m.format = 32;
        m.window = w;
        m.type = atom(type);
        std::copy(data.begin(), data.end(), m.data.data32);
        xcb_send_event(c_, 0, root_, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&m));
        xcb_flush(c_);
    }

    // The child of the root that holds the window.
    xcb_window_t topLevel(xcb_window_t w) {
        for (int depth = 0; depth < 16; ++depth) {
            xcb_query_tree_reply_t* r = xcb_query_tree_reply(c_, xcb_query_tree(c_, w), nullptr);
            if (!r) return w;
            const xcb_window_t parent = r->parent;
            std::free(r);
            if (parent == root_ || parent == XCB_WINDOW_NONE) return w;
            w = parent;
        }
        return w;
    }

    xcb_connection_t* c_;
    xcb_window_t root_ = 0;
};

}  // namespace x11test

#endif
