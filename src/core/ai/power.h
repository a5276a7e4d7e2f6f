#pragma once
// modAI_PowerAllocation: how a computer ship spends its engine power at the
// start of a turn, steered by its strategy record in g.Strategies.
#include <cstdint>

class Game;

namespace modAI_PowerAllocation {

// Rebuilds the ship's allocation for the turn: speed (cut by engine damage,
// the cut kept in the strategy record), favoured beams, torpedoes, favoured
// shields, shields behind armed tubes, a point per beam, then random actions
// from the record until the power is spent or 1000 draws are made. Every
// purchase goes through the ship's transfer members. A ship not in play is
// left untouched.
void subAI_AllocatePower(Game& g, uint8_t byShipID);

// Up to ten tries to put 2 x ShieldRatioPwr into a random shield beside a
// powered one.
void subAI_ReinforceRandomShield(Game& g, uint8_t byShipID);

}  // namespace modAI_PowerAllocation
