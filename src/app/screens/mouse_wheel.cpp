/*
 * Forwards mouse-wheel turns over one chosen top-level window to a MouseWheelReceiver, using a
 * single event filter installed on the application. Hooking replaces whatever window and receiver
 * were hooked before, so only one window receives wheel turns at a time, and unhooking clears
 * both. Turns over that window are consumed even when they carry no vertical or Shift-sideways
 * movement, so its widgets never scroll on their own.
 */
#include "app/screens/mouse_wheel.h"

#include <QApplication>
#include <QWheelEvent>

namespace {

// Sees every wheel event of the program and passes those over the hooked form
// to its receiver.
class WheelHook : public QObject {
public:
    QPointer<QWidget> form;
    MouseWheelReceiver* receiver = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Anything but a wheel event, or any event while nothing is hooked, passes through
        // untouched.
        if (event->type() != QEvent::Wheel || !form || !receiver || !watched->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(watched);
        // Child widgets count too: the test is on the top-level window holding the widget.
        if (w->window() != form.data()) return false;
        auto* e = static_cast<QWheelEvent*>(event);
        int rotation = e->angleDelta().y();
        // Some systems turn a wheel held with Shift into a sideways one.
        if (rotation == 0 && (e->modifiers() & Qt::ShiftModifier)) rotation = e->angleDelta().x();
        // A turn with no usable movement is swallowed without calling the receiver.
        if (rotation == 0) return true;
        // Mask handed to the receiver: 1 left button, 2 right, 4 Shift, 8 Control, 16 middle; e.g.
        // Shift with the left button held gives 5.
        int keys = 0;
        const Qt::MouseButtons b = e->buttons();
        if (b & Qt::LeftButton) keys |= 1;
        if (b & Qt::RightButton) keys |= 2;
        if (e->modifiers() & Qt::ShiftModifier) keys |= 4;
        if (e->modifiers() & Qt::ControlModifier) keys |= 8;
        if (b & Qt::MiddleButton) keys |= 16;
        // The receiver gets screen coordinates, not coordinates inside the widget.
        const QPoint at = e->globalPosition().toPoint();
        receiver->MouseWheel(keys, rotation, at.x(), at.y());
        return true;
    }
};

WheelHook& hook() {
    // The hook lives for the whole program; when the application object changes or is destroyed
    // (installedOn then reads null), the next call installs the filter on the current one.
    static WheelHook* h = new WheelHook;
    static QPointer<QCoreApplication> installedOn;
    if (qApp && installedOn != qApp) {
        qApp->installEventFilter(h);
        installedOn = qApp;
    }
    return *h;
}

}  // namespace

namespace modMouseWheel {

void subHookMouseWheel(QWidget* form, MouseWheelReceiver* receiver) {
    WheelHook& h = hook();
    h.form = form;
    // Hooking a null window leaves no receiver, so no wheel event is forwarded.
    h.receiver = form ? receiver : nullptr;
}

void subUnhookMouseWheel() {
    WheelHook& h = hook();
    h.form = nullptr;
    h.receiver = nullptr;
}

QWidget* hookedForm() { return hook().form.data(); }

}  // namespace modMouseWheel
