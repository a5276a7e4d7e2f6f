#pragma once
// Translation of Qt's key events into the game's key codes (the virtual-key
// numbers the key handlers compare against: Esc 27, Page Up 33, F1 112, ...)
// and modifier mask (1 Shift, 2 Ctrl, 4 Alt).
#include <Qt>

class QKeyEvent;

namespace keys {

inline constexpr int kEnter = 13, kEscape = 27, kPageUp = 33, kPageDown = 34, kEnd = 35, kHome = 36, kInsert = 45,
                     kDelete = 46, kF1 = 112;

// The game's code for a Qt key (with the keypad flag for the number pad), 0 when it has none.
int toKeyCode(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
int toKeyCode(const QKeyEvent& e);

// The modifier mask: 1 Shift, 2 Ctrl, 4 Alt.
int toShiftMask(Qt::KeyboardModifiers modifiers);

}  // namespace keys
