#pragma once
// modMouseWheel: hands the mouse wheel to one form at a time. While a form is
// hooked, every wheel turn over it or any of its controls becomes one call of
// the form's MouseWheel method; the controls under the cursor do not scroll by
// themselves. A form hooks itself when it becomes active and unhooks when it
// stops being active; a new hook replaces the old one.
//
// The wheel over a shared window (the map, which stays behind the dialogs of
// the map phases) goes to the hooked form as well. While another modal screen
// covers the hooked form (the options, a message box) the wheel over the form
// or a shared window does nothing. Wheels and touchpads that
// report fractions of a notch are added up: the form gets one call for each
// whole notch (120), never one for a fraction.
#include <QPointer>
#include <QWidget>
#include <cstdint>

class MouseWheelReceiver {
public:
    virtual ~MouseWheelReceiver() = default;
    // MouseKeys: 1 left, 2 right, 16 middle button, 4 Shift, 8 Ctrl; Rotation: 120 per
    // notch, positive away from the user; Xpos, Ypos: the cursor on the screen.
    // Must not let any failure escape.
    virtual void MouseWheel(int32_t MouseKeys, int32_t Rotation, int32_t Xpos, int32_t Ypos) = 0;
};

namespace modMouseWheel {

void subHookMouseWheel(QWidget* form, MouseWheelReceiver* receiver);
void subUnhookMouseWheel();
// The hooked form, or null.
QWidget* hookedForm();

// The wheel over `window` also reaches the hooked form, even while a modal
// form keeps the window's own input back.
void shareWheelOver(QWidget* window);

}  // namespace modMouseWheel
