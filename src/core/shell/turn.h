#pragma once
// The turn and its phases.
#include <cstdint>

class Game;

namespace modGameSequence {

// One whole turn: resets, skill phase, power allocation, shield bonuses and
// re-power amounts, initiative, then every phase (sensors, movement, pause,
// fire, repairs, bookkeeping). Ends at once when the game is over.
void subPlayTurn(Game& g);

// Initiative: every ship's TacticalAdvantage := captain skill + d10.
void subDetermineTacticalAdvantage(Game& g);

void subMovementPhase(Game& g);
void subFirePhase(Game& g);
void subRepairPhase(Game& g);
// Lost scanner locks and destroyed ships at the end of a phase, with the victory check.
void subEndOfPhaseBookkeeping(Game& g);

// Re-power amount of a shield: allocated power / ratio power x ratio points,
// rounded half to even, at most `maxPts`; 0 when the power ratio is 0.
uint8_t fnShieldRePowerAmount(uint8_t allocated, uint8_t ratioPwr, uint8_t ratioPts, uint8_t maxPts);

}  // namespace modGameSequence

namespace modAssessments {

// The next ship to move: in play, not yet moved, at most 100 movement points,
// fewest points first, ties to the higher slot. 255 when none.
uint8_t fnGetNextShipToMove(const Game& g);

// The next ship to announce fire: in play with the lowest TacticalAdvantage
// below 101, ties to the lower slot. 0 when none.
uint8_t fnGetLowestTacticalAdvantageShip(const Game& g);

}  // namespace modAssessments
