/*
 * Turns Qt key values and modifier flags into the game's key numbers and its modifier mask.
 * toKeyCode tries, in order: the number pad (only with the keypad flag), letters and digits whose
 * Qt values already match, the function keys, the table of keys whose codes differ, and finally
 * the shifted digits. A key none of these knows gives 0. The QKeyEvent overload passes the event's
 * key and modifiers on unchanged.
 */
#include "app/kit/key_codes.h"

#include <QKeyEvent>

namespace keys {
namespace {

// One Qt key and the game's code for it. Several Qt keys share a code because the shifted and
// unshifted symbols of one key arrive as different Qt keys: Semicolon and Colon both give 186, Tab
// and Backtab both give 9.
struct Entry {
    int qt;
    int code;
};

// Keys whose code differs from Qt's.
constexpr Entry kTable[] = {
    {Qt::Key_Backspace, 8}, {Qt::Key_Tab, 9},       {Qt::Key_Backtab, 9},    {Qt::Key_Clear, 12},
    {Qt::Key_Return, 13},   {Qt::Key_Enter, 13},    {Qt::Key_Shift, 16},     {Qt::Key_Control, 17},
    {Qt::Key_Alt, 18},      {Qt::Key_Pause, 19},    {Qt::Key_CapsLock, 20},  {Qt::Key_Escape, 27},
    {Qt::Key_Space, 32},    {Qt::Key_PageUp, 33},   {Qt::Key_PageDown, 34},  {Qt::Key_End, 35},
    {Qt::Key_Home, 36},     {Qt::Key_Left, 37},     {Qt::Key_Up, 38},        {Qt::Key_Right, 39},
    {Qt::Key_Down, 40},     {Qt::Key_Print, 44},    {Qt::Key_Insert, 45},    {Qt::Key_Delete, 46},
    {Qt::Key_Help, 47},     {Qt::Key_Meta, 91},     {Qt::Key_Menu, 93},      {Qt::Key_NumLock, 144},
    {Qt::Key_ScrollLock, 145}, {Qt::Key_Semicolon, 186}, {Qt::Key_Colon, 186}, {Qt::Key_Equal, 187},
    {Qt::Key_Plus, 187},    {Qt::Key_Comma, 188},   {Qt::Key_Less, 188},     {Qt::Key_Minus, 189},
    {Qt::Key_Underscore, 189}, {Qt::Key_Period, 190}, {Qt::Key_Greater, 190}, {Qt::Key_Slash, 191},
    {Qt::Key_Question, 191}, {Qt::Key_QuoteLeft, 192}, {Qt::Key_AsciiTilde, 192}, {Qt::Key_BracketLeft, 219},
    {Qt::Key_BraceLeft, 219}, {Qt::Key_Backslash, 220}, {Qt::Key_Bar, 220}, {Qt::Key_BracketRight, 221},
    {Qt::Key_BraceRight, 221}, {Qt::Key_Apostrophe, 222}, {Qt::Key_QuoteDbl, 222},
};

// Shifted digits on a US keyboard report the symbol; the key is the digit.
int shiftedDigit(int qtKey) {
    // Returns the character of the digit, '1' (49) to '0' (48), which equals Qt's value for that
    // digit key; 0 means no match.
    switch (qtKey) {
    case Qt::Key_Exclam: return '1';
    case Qt::Key_At: return '2';
    case Qt::Key_NumberSign: return '3';
    case Qt::Key_Dollar: return '4';
    case Qt::Key_Percent: return '5';
    case Qt::Key_AsciiCircum: return '6';
    case Qt::Key_Ampersand: return '7';
    case Qt::Key_Asterisk: return '8';
    case Qt::Key_ParenLeft: return '9';
    case Qt::Key_ParenRight: return '0';
    default: return 0;
    }
}

}  // namespace

int toKeyCode(int qtKey, Qt::KeyboardModifiers modifiers) {
    if (modifiers & Qt::KeypadModifier) {
        // Pad digits give 96 to 105: Key_5 with the keypad flag gives 96 + 5 = 101.
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return 96 + (qtKey - Qt::Key_0);
        switch (qtKey) {
        case Qt::Key_Asterisk: return 106;
        case Qt::Key_Plus: return 107;
        case Qt::Key_Minus: return 109;
        case Qt::Key_Period: return 110;
        case Qt::Key_Slash: return 111;
        default: break;  // navigation keys of the pad act as themselves
        }
    }
    // Qt's values for A to Z and 0 to 9 are the ASCII upper-case letters and digits, so they pass
    // through unchanged.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return qtKey;  // 65..90
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return qtKey;  // 48..57
    // F1 to F24 give 112 to 135: F5 gives 112 + 4 = 116.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return 112 + (qtKey - Qt::Key_F1);
    for (const auto& e : kTable)
        if (e.qt == qtKey) return e.code;
    // Checked after the keypad switch, so Asterisk gives 106 on the pad and '8' (56) elsewhere.
    if (const int d = shiftedDigit(qtKey)) return d;
    return 0;
}

int toKeyCode(const QKeyEvent& e) { return toKeyCode(e.key(), e.modifiers()); }

// Bits add up: Shift with Ctrl gives 3. Meta and the keypad flag are left out.
int toShiftMask(Qt::KeyboardModifiers modifiers) {
    int mask = 0;
    if (modifiers & Qt::ShiftModifier) mask |= 1;
    if (modifiers & Qt::ControlModifier) mask |= 2;
    if (modifiers & Qt::AltModifier) mask |= 4;
    return mask;
}

}  // namespace keys
