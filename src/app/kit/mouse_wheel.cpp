#include "app/kit/mouse_wheel.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QList>
#include <QWheelEvent>
#include <cstring>

namespace {

constexpr int kNotch = 120;

// Sees every wheel event of the program and passes those over the hooked form,
// or over a shared window, to the form's receiver, one call per whole notch.
class WheelHook : public QObject {
public:
    QPointer<QWidget> form;
    MouseWheelReceiver* receiver = nullptr;
    QList<QPointer<QWidget>> shared;
    int pending = 0;  // the part of a notch turned so far

    // The hooked form is the screen in front: no other modal screen covers it.
    bool formIsActive() const {
        const QWidget* modal = QApplication::activeModalWidget();
        return form && (!modal || modal == form.data());
    }

    bool isShared(const QWidget* window) const {
        for (const auto& w : shared)
            if (w && w.data() == window) return true;
        return false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Wheel || !form || !receiver || !watched->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(watched);
        if (w->window() != form.data() && !isShared(w->window())) return false;
        // Under another screen (the options, a message box) the wheel does nothing.
        if (!formIsActive()) return true;
        auto* e = static_cast<QWheelEvent*>(event);
        int rotation = e->angleDelta().y();
        // Some systems turn a wheel held with Shift into a sideways one.
        if (rotation == 0 && (e->modifiers() & Qt::ShiftModifier)) rotation = e->angleDelta().x();
        if (rotation == 0) return true;
        // A turn the other way drops what was left of the last one.
        if ((pending > 0 && rotation < 0) || (pending < 0 && rotation > 0)) pending = 0;
        pending += rotation;
        int keys = 0;
        const Qt::MouseButtons b = e->buttons();
        if (b & Qt::LeftButton) keys |= 1;
        if (b & Qt::RightButton) keys |= 2;
        if (e->modifiers() & Qt::ShiftModifier) keys |= 4;
        if (e->modifiers() & Qt::ControlModifier) keys |= 8;
        if (b & Qt::MiddleButton) keys |= 16;
        const QPoint at = e->globalPosition().toPoint();
        const QPointer<QWidget> target = form;
        while (target && receiver && (pending >= kNotch || pending <= -kNotch)) {
            const int notch = pending > 0 ? kNotch : -kNotch;
            pending -= notch;
            receiver->MouseWheel(keys, notch, at.x(), at.y());
        }
        return true;
    }
};

// Under X11 a window behind a modal form never sees its wheel: the toolkit drops
// it. This filter reads the wheel buttons (4 up, 5 down) pressed over a shared
// window and hands them to that window as wheel events.
class SharedWindowWheel : public QAbstractNativeEventFilter {
public:
    explicit SharedWindowWheel(WheelHook& hook) : hook_(hook) {}

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        // Only while the hooked form is the modal screen in front.
        if (type != "xcb_generic_event_t" || !message || !QApplication::activeModalWidget() || !hook_.formIsActive())
            return false;
        const auto* bytes = static_cast<const uint8_t*>(message);
        const int kind = bytes[0] & 0x7f;
        uint32_t button = 0, window = 0, time = 0;
        if (kind == 35) {  // an extension's event: the input extension's button press
            uint16_t evtype = 0;
            std::memcpy(&evtype, bytes + 8, 2);
            if (evtype != 4) return false;
            std::memcpy(&time, bytes + 12, 4);
            std::memcpy(&button, bytes + 16, 4);
            std::memcpy(&window, bytes + 24, 4);
        } else if (kind == 4) {  // a core button press
            button = bytes[1];
            std::memcpy(&time, bytes + 4, 4);
            std::memcpy(&window, bytes + 12, 4);
        } else {
            return false;
        }
        if (button != 4 && button != 5) return false;
        // The same press may come once per input device.
        if (time == lastTime_ && button == lastButton_) return false;
        QWidget* target = nullptr;
        for (const auto& w : hook_.shared)
            if (w && w->isVisible() && w->internalWinId() == window) target = w.data();
        if (!target || QApplication::activeModalWidget() == target) return false;
        lastTime_ = time;
        lastButton_ = button;
        const QPointF global = QCursor::pos();
        const QPointF local = target->mapFromGlobal(global);
        QWheelEvent e(local, global, QPoint(), QPoint(0, button == 4 ? kNotch : -kNotch), QGuiApplication::mouseButtons(),
                      QGuiApplication::keyboardModifiers(), Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(target, &e);
        return false;
    }

private:
    WheelHook& hook_;
    uint32_t lastTime_ = 0, lastButton_ = 0;
};

WheelHook& hook() {
    static WheelHook* h = new WheelHook;
    static SharedWindowWheel* native = new SharedWindowWheel(*h);
    static QPointer<QCoreApplication> installedOn;
    if (qApp && installedOn != qApp) {
        qApp->installEventFilter(h);
        if (QGuiApplication::platformName() == "xcb") qApp->installNativeEventFilter(native);
        installedOn = qApp;
    }
    return *h;
}

}  // namespace

namespace modMouseWheel {

void subHookMouseWheel(QWidget* form, MouseWheelReceiver* receiver) {
    WheelHook& h = hook();
    h.form = form;
    h.receiver = form ? receiver : nullptr;
    h.pending = 0;
}

void subUnhookMouseWheel() {
    WheelHook& h = hook();
    h.form = nullptr;
    h.receiver = nullptr;
    h.pending = 0;
}

QWidget* hookedForm() { return hook().form.data(); }

void shareWheelOver(QWidget* window) {
    WheelHook& h = hook();
    h.shared.removeAll(QPointer<QWidget>());
    if (window && !h.isShared(window)) h.shared.append(window);
}

}  // namespace modMouseWheel
