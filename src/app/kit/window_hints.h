#pragma once
// Window-manager hints that the toolkit has no flag for. They are written to
// the native window each time it is shown (a native window made anew keeps
// them). On X11 they are the EWMH and Motif properties; other platforms get
// the closest window flags only.
#include <QSize>

class QWidget;

namespace windowhints {

// Keeps a top-level window out of the task bar and the pager, except while
// it is the only kind of window shown: whenever a window of the program is
// shown, one at least has an entry (the kept-out window in front, when every
// shown window is kept out).
void keepOutOfTaskBar(QWidget* w);

// A fixed single border: a thin frame with no title bar and no buttons, that
// can be neither moved nor resized by the window manager. The window's present
// size is its outer size, border included, as a page is laid out for the
// screen: its inside is fixed one border width smaller on every side. Sets
// the window's flags; call it once the size is set and before the window is
// first shown.
void fixedSingleBorder(QWidget* w);
// The window keeps its size while it is shown: its minimum and maximum are
// held at its present size (a full-screen window: its screen's), so a window
// manager offers neither resizing nor maximising. Limits of the window's own
// are given back while it is hidden, so it may size itself then. Call it once.
void keepSize(QWidget* w);
bool keepsSize(const QWidget* w);
// The width of that border, as the window system draws it.
inline constexpr int kSingleBorderPx = 1;
// A window's outer size: its size and the border it asked for.
QSize outerSize(const QWidget* w);

// What was asked of a window (for tests).
bool keptOutOfTaskBar(const QWidget* w);
// Whether the window has (or, not shown, would have) a task-bar entry now.
bool hasTaskBarEntry(const QWidget* w);
// As the X server holds it: whether the window's _NET_WM_STATE carries the
// skip-task-bar state; -1 without an X11 connection or a native window.
int x11SkipsTaskBar(const QWidget* w);
bool hasFixedSingleBorder(const QWidget* w);

}  // namespace windowhints
