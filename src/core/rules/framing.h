#pragma once
// Shot framing and flight paths: scrolls the map so that a firer and its target
// can be seen, works out their screen points and the line of fire, and the end
// point of each torpedo flight or beam.
#include <cstdint>

class Game;

namespace modMainModule {

// Screen points of the two ships' centres and the line of fire through them:
// y = x * m + c, or the vertical line x = fx.
struct ShotLine {
    float fx = 0, fy = 0;  // firer
    float tx = 0, ty = 0;  // target
    bool vertical = false;
    double m = 0;          // slope (0 when vertical)
    int64_t c = 0;         // intercept, whole pixels (0 when vertical)
};

struct ScreenPoint {
    double x = 0, y = 0;
};

// Sets iMapOffsetX/Y so that both ships are in view (the middle between them at
// the middle of the screen), or centres the map on the firer when they are too
// far apart; returns the points and the line under the new scroll. No redraw.
ShotLine fnFrameShot(Game& g, uint8_t firer, uint8_t target);

// The target's centre lies strictly inside the screen (the edge rows and
// columns count as off the screen).
bool fnIsTargetOnScreen(const Game& g, const ShotLine& l);

// End points. A hit on a target on the screen ends at the target (a beam drawn
// -3..+3 pixels about its centre); a miss flies past it to the screen's border,
// off the line by fnRandom(2d) - d with d = roll - chance; a shot at a target off
// the screen ends on the border towards it.
ScreenPoint fnTorpedoEndPoint(Game& g, const ShotLine& l, bool hit, int roll, int chance);
ScreenPoint fnBeamEndPoint(Game& g, const ShotLine& l, bool hit, int roll, int chance);

// The border point towards a target off the screen (no draw).
ScreenPoint fnBorderPointTowardsTarget(const Game& g, const ShotLine& l);

// Flies one torpedo (7 pixels a step) along its path.
void subAnimateTorpedo(Game& g, const ShotLine& l, bool hit, int roll, int chance);
// Draws one beam (10 pixels a step) in the BeamColor of byFiringShip; works out
// the end point (and draws its numbers) in every mode.
void subAnimateBeam(Game& g, const ShotLine& l, bool hit, int roll, int chance);

}  // namespace modMainModule
