#pragma once
// The map animations that draw random numbers: the torpedo flight, the beam
// and the screen shake. The core runs their loops (so every run draws the same
// numbers) and asks the map display only to paint each frame; every step waits
// through the pacer.
#include <cstdint>

class Game;

namespace modMyGraphics {

// Torpedo flight from (BeginX, BeginY) towards (EndX, EndY), iSpeed pixels a
// step, 14 ms a step; ends at the end point or once the head leaves the screen
// area. Each frame shows one of four torpedo pictures, fnRandom(3). A path of
// length 0 (or a speed below 1) does nothing.
void subMoveObject(Game& g, float BeginX, float BeginY, float EndX, float EndY, int16_t iSpeed);

// Beam from (BeginX, BeginY) to (EndX, EndY) in lColor (&H00BBGGRR), iSpeed
// pixels a step. Does nothing in breeding mode or with weapon animations off;
// otherwise plays the beam sound of byFiringShip first. The drawn line trails
// the head by at most six steps once more than 50 pixels have been covered.
void subDrawBeam(Game& g, float BeginX, float BeginY, float EndX, float EndY, int32_t lColor, int16_t iSpeed);

// Twenty frames with the map scroll jolted by -9..+9 pixels on each axis,
// 15 ms each, the scroll put back after each; then one more redraw.
// Does nothing with weapon animations off.
void subShakeScreen(Game& g);

// The explosion of a destroyed ship: centres the map on it, pauses, plays its
// death sound, hides it (Status 8 for the length of the animation) and plays
// the 14 explosion frames over it, 0, 7, ..., 91 ms apart; then redraws and
// puts the ship's status and the map scale back.
void subAnimateExplosion(Game& g, uint8_t byShip);

}  // namespace modMyGraphics
