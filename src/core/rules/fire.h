#pragma once
// Fire resolution and the human fire announcement.
#include <cstdint>

class Game;

namespace modMainModule {

// Resolves the ordered tubes, then the ordered beams, of `firer` against
// `target`: rolls, shows each shot, reduces the target's shield facing the
// firer (one shield for the whole salvo), logs, spends the weapons and marks
// them fired; in PLAY shows the fire-result box when the option is on.
// A firer out of play (Status 8) resolves nothing. Sets byFiringShip to the firer.
void subResolveFire(Game& g, uint8_t firer, uint8_t target);

// Centres the map on a human ship and shows its fire announcement. Returns false.
bool fnHumanAnnounceFire(Game& g, uint8_t ship);

}  // namespace modMainModule
