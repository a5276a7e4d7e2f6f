/*
 * Builds a black, frameless, full-screen window that stays beneath the program's other windows and
 * refuses the focus by default. It carries a loading caption that starts hidden and is centred on
 * demand. setTakesKeyboard switches focus acceptance on the live window. closeEvent lets an
 * installed closeRequest callback swallow closes that come from the window system.
 */
#include "app/shell/background_window.h"

#include <QCloseEvent>
#include <QPalette>
#include <QWindow>

#include "app/kit/colour.h"
#include "app/kit/window_hints.h"
#include "app/kit/fonts.h"
#include "app/kit/widgets.h"

BackgroundWindow::BackgroundWindow(QWidget* parent)
    // It stays below the program's other windows and takes the keyboard only
    // when told to: a window manager lifts a focused window that fills the
    // screen over every window that does not hold the focus, the map included.
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                          Qt::WindowStaysOnBottomHint) {
    setObjectName("BackgroundForm");
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle("Korvan");
    windowhints::keepOutOfTaskBar(this);
    windowhints::keepSize(this);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);

    labLoading = new QLabel("LOADING...", this);
    widgets::styleLabel(labLoading, colourFromBgr(0x3EB8F2), fonts::font(fonts::kTitle, 27.75, true),
                        Qt::AlignCenter);
    labLoading->adjustSize();
    labLoading->hide();
}

void BackgroundWindow::setTakesKeyboard(bool on) {
    const Qt::WindowFlags flags = windowFlags();
    const Qt::WindowFlags now =
        on ? flags & ~Qt::WindowFlags(Qt::WindowDoesNotAcceptFocus) : flags | Qt::WindowDoesNotAcceptFocus;
    // Nothing changes when the flag already matches, so the native window is not touched.
    if (now == flags) return;
    // Unlike setWindowFlags, which hides the widget, this keeps it on screen. The native window,
    // when one exists, is given the same flags directly.
    overrideWindowFlags(now);  // the widget stays shown
    if (QWindow* handle = windowHandle()) handle->setFlags(now);
}

bool BackgroundWindow::takesKeyboard() const { return !(windowFlags() & Qt::WindowDoesNotAcceptFocus); }

void BackgroundWindow::showFullScreen() {
    setWindowState(windowState() | Qt::WindowFullScreen);
    show();
}

void BackgroundWindow::centreCaption(int screenWidthPx, int screenHeightPx) {
    // Sized first, so the width and height used below match the current text and font.
    labLoading->adjustSize();
    // For example, a 200×40 caption on a 1024×768 screen lands at x 412 and y 364.
    labLoading->move(screenWidthPx / 2 - labLoading->width() / 2, screenHeightPx / 2 - labLoading->height() / 2);
}

void BackgroundWindow::setLoadingVisible(bool visible) {
    labLoading->setVisible(visible);
    // Raised so the caption sits above the window's other children.
    if (visible) labLoading->raise();
}

void BackgroundWindow::closeEvent(QCloseEvent* event) {
    // Only spontaneous closes, which come from the window system, reach the callback. A close()
    // from the program itself, or one with no callback set, closes as usual.
    if (event->spontaneous() && closeRequest && closeRequest()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}
