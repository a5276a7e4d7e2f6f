#pragma once
// TEMPORARY (issue 8): declarations of operations that other areas are building
// right now. Each line goes as soon as the real header has been merged.
#include <cstdint>

class Game;

namespace modMainModule {
void subSetupMapElements(Game& g);
void subPlayButtonSound(Game& g, uint8_t ship);
void subResetSensors(Game& g);
void subSensorPhase(Game& g);
void subCheckForVictory(Game& g);
void subCheckForEscapes(Game& g);
void subResolveFire(Game& g, uint8_t firer, uint8_t target);
int fnHumanAnnounceFire(Game& g, uint8_t ship);
}  // namespace modMainModule

namespace modPauses {
void subStandardPause(Game& g);
}

namespace modGameSequence {
void subSkillPhase(Game& g);
}

namespace modMyGraphics {
void subAnimateExplosion(Game& g, uint8_t ship);
}
