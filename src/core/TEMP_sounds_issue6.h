#pragma once
// TEMPORARY stand-in for shell/sounds.h until the sound helpers land (issue 6 only).
// Delete this file at merge and include "shell/sounds.h" instead.
#include <cstdint>

class Game;

namespace modMainModule {
void subPlayBeamSound(Game& g, uint8_t ship);
void subPlayTorpSound(Game& g, uint8_t ship);
void subPlayPainSound(Game& g, uint8_t ship);
}  // namespace modMainModule
