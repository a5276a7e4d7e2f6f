#include "app/kit/modal_screen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPainter>
#include <QRandomGenerator>
#include <QRadialGradient>
#include <QWindow>
#include <algorithm>

#include "app/kit/window_hints.h"
#include "app/kit/key_codes.h"

namespace {
QList<ModalScreen*>& runningScreens() {
    static QList<ModalScreen*> list;
    return list;
}

// The window a screen that closed last gave the focus back to; the window
// system may not have answered yet when the next screen opens.
QPointer<QWindow>& focusGivenBack() {
    static QPointer<QWindow> w;
    return w;
}

QPointer<QWidget>& keyboardHome() {
    static QPointer<QWidget> w;
    return w;
}

// A shown window, other than `closing`, that may hold the keyboard focus.
bool canTakeFocusBack(const QWindow* w, const QWindow* closing) {
    return w && w != closing && w->isVisible() && !(w->flags() & Qt::WindowDoesNotAcceptFocus);
}
}  // namespace

ModalScreen::ModalScreen(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);
    setFocusPolicy(Qt::StrongFocus);
    // Every screen is laid out for its one size: no window manager resizes it.
    windowhints::keepSize(this);
}

ModalScreen::~ModalScreen() {
    runningScreens().removeAll(this);
    if (loop_) loop_->exit(kClosed);
}

QList<ModalScreen*> ModalScreen::running() { return runningScreens(); }

void ModalScreen::setKeyboardHome(QWidget* w) { keyboardHome() = w; }

int ModalScreen::exec() {
    if (loop_) return result_;  // already waiting: a second wait would never end
    finished_ = false;
    result_ = 0;
    setWindowModality(Qt::ApplicationModal);
    QPointer<QWindow> hadFocus = QGuiApplication::focusWindow();
    if (!hadFocus) hadFocus = focusGivenBack();
    QEventLoop loop;
    loop_ = &loop;
    runningScreens().append(this);
    show();
    if (QGuiApplication::platformName() != "offscreen") raise();
    activateWindow();
    QPointer<ModalScreen> self(this);
    if (!finished_) loop.exec(QEventLoop::DialogExec);
    if (!self) return kClosed;
    runningScreens().removeAll(this);
    loop_ = nullptr;
    hide();
    // The window that had the keyboard focus gets it back, so that the next
    // key (Esc while the computer acts) finds a window of the program. Where
    // that was the map, a screen still up under this one takes it instead (the
    // map is blocked while it runs); where it cannot hold the focus, the map does.
    QWindow* back = hadFocus;
    const bool home = keyboardHome() && back == keyboardHome()->windowHandle();
    if (!canTakeFocusBack(back, windowHandle()) || home) {
        QWindow* under = nullptr;
        const auto screens = runningScreens();
        for (auto it = screens.crbegin(); !under && it != screens.crend(); ++it)
            if ((*it)->isVisible()) under = (*it)->windowHandle();
        if (under)
            back = under;
        else if (!canTakeFocusBack(back, windowHandle()))
            back = keyboardHome() ? keyboardHome()->windowHandle() : nullptr;
    }
    if (canTakeFocusBack(back, windowHandle())) {
        back->requestActivate();
        focusGivenBack() = back;
        // Takes the window system's answer now where it comes at once; input waits.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    return result_;
}

void ModalScreen::finish(int result) {
    if (finished_) return;
    finished_ = true;
    result_ = result;
    finishing(result);
    hide();
    if (loop_) loop_->exit(result);
}

void ModalScreen::centreOn(int screenWidthPx, int screenHeightPx) {
    // A window's position is that of its outer edge, border included.
    const QSize outer = windowhints::outerSize(this);
    move((screenWidthPx - outer.width()) / 2, (screenHeightPx - outer.height()) / 2);
}

void ModalScreen::setBackgroundPicture(const QPixmap& p) {
    background_ = p;
    update();
}

bool ModalScreen::screenHoldsFocus() const {
    const QWidget* f = focusWidget();
    return f == nullptr || f == this;
}

void ModalScreen::keyPressEvent(QKeyEvent* e) {
    const int code = keys::toKeyCode(*e);
    if (code == keys::kEnter) {
        auto* focused = qobject_cast<QAbstractButton*>(focusWidget());
        if (focused && focused->isVisible() && focused->isEnabled() && isAncestorOf(focused)) {
            focused->click();
            return;
        }
        if (defaultButton_ && defaultButton_->isVisible() && defaultButton_->isEnabled()) {
            defaultButton_->click();
            return;
        }
    } else if (code == keys::kEscape && cancelButton_ && cancelButton_->isVisible() && cancelButton_->isEnabled()) {
        cancelButton_->click();
        return;
    }
    keyDown(code, keys::toShiftMask(e->modifiers()));
}

void ModalScreen::closeEvent(QCloseEvent* e) {
    if (!finished_ && loop_) {
        if (!ownControlsOnly_ && !(ignoreWindowSystemClose_ && e->spontaneous())) closeRequested();
        if (!finished_) {
            e->ignore();
            return;
        }
    }
    e->accept();
}

void ModalScreen::paintBackdrop(QPainter& p) {
    // Deep space: a dark blue glow and a fixed field of stars.
    QRadialGradient glow(rect().center(), std::max(width(), height()) * 0.7);
    glow.setColorAt(0.0, QColor(10, 16, 48));
    glow.setColorAt(1.0, Qt::black);
    p.fillRect(rect(), glow);
    QRandomGenerator stars(1977);
    const int n = width() * height() / 2500;
    for (int i = 0; i < n; ++i) {
        const int x = static_cast<int>(stars.bounded(width() > 0 ? width() : 1));
        const int y = static_cast<int>(stars.bounded(height() > 0 ? height() : 1));
        const int v = 90 + static_cast<int>(stars.bounded(160));
        p.setPen(QColor(v, v, std::min(255, v + 30)));
        p.drawPoint(x, y);
    }
}

void ModalScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!background_.isNull())
        p.drawPixmap(rect(), background_);
    else
        paintBackdrop(p);
}
