#pragma once
// modAI_AnnounceFire: whether a computer ship fires in this phase, and at whom.
#include <cstdint>

class Game;

namespace modAI_AnnounceFire {

// Weighs, for every enemy in play, the expected damage of the ship's ready
// weapons that bear on it against the damage at the best chance the ship can
// reach and against the enemy's crippling threshold (one threshold draw per
// enemy). Fires at a crippling target, or at the last enemy whose shot is at
// least 0.8 of the best reachable; else waits, except in the last phase, when
// it takes the best shot. Sets IsFiring and, when firing, WeaponTargetID;
// writes the reason to the ship's log. Returns 1 when the ship fires, else 0.
int16_t fnAI_AnnounceFire(Game& g, uint8_t byShipID);

}  // namespace modAI_AnnounceFire
