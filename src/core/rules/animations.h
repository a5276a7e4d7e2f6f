#pragma once
// The map animations: the torpedo flight, the beam, the screen shake, the
// explosion and the ship slide. The core runs their loops (so every run draws
// the same numbers) and asks the map display only to paint each frame; every
// step waits through the pacer.
#include <cstdint>

class Game;

namespace modMyGraphics {

// Torpedo flight from (BeginX, BeginY) towards (EndX, EndY), iSpeed pixels a
// step, 14 ms a step; ends at the end point or once the head leaves the screen
// area. Each frame shows one of four torpedo pictures, fnRandom(3). A path of
// length 0 (or a speed below 1) does nothing.
void subMoveObject(Game& g, float BeginX, float BeginY, float EndX, float EndY, int16_t iSpeed);

// One display refresh: the shortest time a frame of the beam or the slide
// stays on the screen, so that the beam is seen to travel and a ship to glide.
constexpr int kDisplayRefreshMs = 16;
constexpr int kBeamFrameMs = kDisplayRefreshMs;
constexpr int kSlideFrameMs = kDisplayRefreshMs;

// Beam from (BeginX, BeginY) to (EndX, EndY) in lColor (&H00BBGGRR), iSpeed
// pixels a step, kBeamFrameMs a step (none for a step drawn wholly beyond the
// window's edge, which shows nothing). Does nothing in breeding mode or with
// weapon animations off; otherwise plays the beam sound of byFiringShip first.
// The drawn line trails the head by at most six steps once more than 50 pixels
// have been covered.
void subDrawBeam(Game& g, float BeginX, float BeginY, float EndX, float EndY, int32_t lColor, int16_t iSpeed);

// Twenty frames with the map scroll jolted by -9..+9 pixels on each axis,
// 15 ms each, the scroll put back after each; then one more redraw.
// Does nothing with weapon animations off.
void subShakeScreen(Game& g);

// Screen point of a map position: position x scale + origin + scroll, in
// 16-bit arithmetic (wrapping).
int16_t fnPixelX(const Game& g, int16_t X);
int16_t fnPixelY(const Game& g, int16_t Y);

// Top-left corner of a picture w x h drawn centred on map position (X, Y).
int16_t fnCentredLeft(const Game& g, int16_t X, int w);
int16_t fnCentredTop(const Game& g, int16_t Y, int h);

// True when the top-left corner of the ship's picture lies at least 10 pixels
// inside the screen's left and top edges and at most 10 pixels before its right
// and bottom edges.
bool fnIsShipOnScreen(const Game& g, uint8_t byShip);

// The slide of a ship that has just made a move, from its position and facing
// before the move (X0, Y0, Facing0). Centres the map on byMovingShip first when
// its picture is not well on the screen. With slides on, the ship leaves the
// map (Status 8) for one redraw and, for a forward move (codes 1, 2, 3, 7, 8),
// glides from the old hex towards the new one optSlideSpeed pixels a frame,
// kSlideFrameMs a frame; its Status is then put back. The caller redraws
// afterwards.
void subAnimateShipSlide(Game& g, uint8_t byShip, int16_t X0, int16_t Y0, int16_t Facing0, uint8_t MoveType);

// The explosion of a destroyed ship: centres the map on it, pauses, plays its
// death sound, hides it (Status 8 for the length of the animation) and plays
// the 14 explosion frames over it, 0, 7, ..., 91 ms apart; then redraws and
// puts the ship's status and the map scale back.
void subAnimateExplosion(Game& g, uint8_t byShip);

}  // namespace modMyGraphics
