#pragma once
// The shared in-game keyboard of the helm and fire-phase dialogs.
#include <cstdint>

class Game;

namespace keys {
// Key codes of the key-down event (the Qt side translates its own codes to these).
constexpr int16_t Escape = 27;
constexpr int16_t PageUp = 33;
constexpr int16_t PageDown = 34;
constexpr int16_t End = 35;
constexpr int16_t Home = 36;
constexpr int16_t Insert = 45;
constexpr int16_t Delete = 46;
constexpr int16_t C = 67;
constexpr int16_t F = 70;
constexpr int16_t H = 72;
constexpr int16_t M = 77;
constexpr int16_t N = 78;
constexpr int16_t F1 = 112;
constexpr int16_t F2 = 113;
constexpr int16_t F3 = 114;
constexpr int16_t F4 = 115;
constexpr int16_t F5 = 116;
constexpr int16_t F11 = 122;
// Modifier mask.
constexpr int16_t ShiftMask = 1;
constexpr int16_t CtrlMask = 2;
constexpr int16_t AltMask = 4;
}  // namespace keys

// The dialog that hands a key to the shared handler. The helm acts for
// byMovingShip; every other caller for byFiringShip.
enum class KeyCaller { MovementInterface, HumanAnnounceFire, ChooseTarget, ChooseWeaponsToFire };

namespace modMainModule {

// Handles one key press of a map-phase dialog. `ship` is the ship the calling
// dialog acts for (zoom and centring); reports take the current ship. A report
// hides the calling dialog (IScreens::HideCaller) and shows it again afterwards
// (IScreens::ShowCallerAgain). Every key ends with a map redraw.
void subHandleSharedKeys(Game& g, int16_t KeyCode, int16_t Shift, uint8_t ship, KeyCaller caller);

// Turns the battlefield half a turn: every ship and map feature is reflected
// through the hex (26, 33) and every ship's facing turns by three.
void subHalfTurnBattlefield(Game& g);

}  // namespace modMainModule
