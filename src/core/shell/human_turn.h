#pragma once
// The human side of the power-allocation step and of a movement phase.
#include <cstdint>

class Game;

namespace modMainModule {

// BEGIN TURN card, the officers' report when one is pending, then the power
// screen for ship `s`. The skill bonus is offered on the power screen and the
// ship's engine power is restored when the screen closes.
void subHumanPowerAllocation(Game& g, uint8_t s);

// One human ship's move in the running phase: the helm, a redraw and the
// standard pause. Does nothing when the ship has already moved.
void subHumanMovement(Game& g, int16_t s);

}  // namespace modMainModule
