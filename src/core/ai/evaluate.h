#pragma once
// The computer's position evaluation: how good the situation between a moving
// computer ship and one enemy is, as the two stand now.
#include <cstdint>

class Game;

namespace modAI_Movement {

// Scores ship A's position against enemy B; r0 is the range between them
// before B's simulated reply. Moves nothing; draws from the game's dice (the
// shield choice on a sector boundary, then the random share).
int32_t fnAI_EvaluatePosition(Game& g, uint8_t A, uint8_t B, uint8_t r0);

}  // namespace modAI_Movement
