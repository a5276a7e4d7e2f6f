#pragma once
// The game's sounds: .wav files in the Sounds folder, named by the ship file
// or the fixed default click. A sound plays only when its file exists; it
// plays without waiting and replaces any sound still playing.
#include <cstdint>

class Game;

namespace modMainModule {

void subPlayButtonSound(Game& g, uint8_t ship);
void subPlayDefaultButtonSound(Game& g);
void subPlayBeamSound(Game& g, uint8_t ship);
void subPlayTorpSound(Game& g, uint8_t ship);
void subPlayPainSound(Game& g, uint8_t ship);
void subPlayDeathSound(Game& g, uint8_t ship);

}  // namespace modMainModule
