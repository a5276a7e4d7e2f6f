#pragma once
// TEMPORARY (issue 8): declarations of operations that other areas are building
// right now. Each line goes as soon as the real header has been merged.
#include <cstdint>

class Game;

namespace modMainModule {
void subPlayButtonSound(Game& g, uint8_t ship);
}  // namespace modMainModule

namespace modPauses {
void subStandardPause(Game& g);
}

namespace modMyGraphics {
void subAnimateExplosion(Game& g, uint8_t ship);
}
