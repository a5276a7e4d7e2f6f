/*
 * Frames a shot on the screen and works out where its animation ends. fnFrameShot sets the map
 * scroll from the two ships' pictures, then takes their centre points and the line through them
 * under that scroll; the end-point functions use that line, the screen size and, for misses and
 * beam hits, random draws to pick the last point, and the two animate functions hand it as floats
 * to the drawing routines. A ShotLine's points hold the scroll offset in force when it was made.
 */
#include "rules/framing.h"

#include <algorithm>
#include <cmath>

#include "rules/animations.h"
#include "rules/numeric.h"
#include "game/game.h"

namespace modMainModule {

namespace {

// Top-left corner of a ship's picture without the scroll.
int16_t pictureLeft(const Game& g, const ShipClass& s, int width) {
    // Hex position times map scale plus origin, less half the picture width; the scroll offset is
    // left out.
    return num::roundI16(num::wrapI16(s.Xpos * g.byMapScaleX + g.iMapOriginX) - width / 2.0);
}
int16_t pictureTop(const Game& g, const ShipClass& s, int height) {
    return num::roundI16(num::wrapI16(s.Ypos * g.byMapScaleY + g.iMapOriginY) - height / 2.0);
}

// Screen point of a ship's centre under the current scroll.
float screenX(const Game& g, const ShipClass& s) {
    // The screen centre adds the scroll offset that fnFrameShot sets.
    return num::wrapI16(s.Xpos * g.byMapScaleX + g.iMapOffsetX + g.iMapOriginX);
}
float screenY(const Game& g, const ShipClass& s) {
    return num::wrapI16(s.Ypos * g.byMapScaleY + g.iMapOffsetY + g.iMapOriginY);
}

// A double handed on as a 32-bit float, kept within the float range.
float toFloat(double v) {
    // NaN fails v == v and becomes 0; other values are clamped to plus or minus 1e30 so the
    // conversion stays inside the float range.
    if (!(v == v)) return 0.0f;
    return static_cast<float>(std::clamp(v, -1.0e30, 1.0e30));
}

// Points of the line of fire on a vertical (x = xb) and a horizontal (y = yb) border.
ScreenPoint atX(const Game& g, const ShotLine& l, double xb) {
    if (l.vertical) return {xb, std::clamp<double>(l.ty, 0, g.iScreenHeightPx - 1)};
    return {xb, xb * l.m + static_cast<double>(l.c)};
}
ScreenPoint atY(const Game& g, const ShotLine& l, double yb) {
    if (l.vertical) return {l.fx, yb};
    // A flat line meets no horizontal border, so the target's x, kept inside the screen, is used.
    if (l.m == 0) return {std::clamp<double>(l.tx, 0, g.iScreenWidthPx - 1), yb};
    return {(yb - static_cast<double>(l.c)) / l.m, yb};
}

// The border point beyond a target on the screen, for a miss by roll - chance.
ScreenPoint beyondTarget(Game& g, const ShotLine& l, int roll, int chance) {
    // d is how far the roll missed by, never below 0; the deviation is a whole number from -d to
    // d, e.g. roll 80 against chance 60 gives d = 20 and -20..20.
    const int d = std::max(roll - chance, 0);
    const double deviation = g.fnRandom(2.0 * d) - d;
    const double W = g.iScreenWidthPx, H = g.iScreenHeightPx;
    // A line flatter than 45 degrees ends on the left or right border on the far side from the
    // firer, a steeper one on the top or bottom border; the deviation shifts the point along that
    // border.
    if (std::fabs(l.fy - l.ty) < std::fabs(l.fx - l.tx)) {
        if (l.fx > l.tx) return {0, static_cast<double>(l.c) + deviation};
        return {W - 1, (W - 1) * l.m + static_cast<double>(l.c) + deviation};
    }
    const double y = l.fy > l.ty ? 0 : H - 1;
    const ScreenPoint p = atY(g, l, y);
    return {p.x + deviation, y};
}

}  // namespace

ShotLine fnFrameShot(Game& g, uint8_t firer, uint8_t target) {
    ShipClass& f = g.Ships.at(firer);
    const ShipClass& t = g.Ships.at(target);
    const int wf = g.map().ShipPicWidth(firer), hf = g.map().ShipPicHeight(firer);
    const int wt = g.map().ShipPicWidth(target), ht = g.map().ShipPicHeight(target);
    const int W = g.iScreenWidthPx, H = g.iScreenHeightPx;

    const int Lf = pictureLeft(g, f, wf), Tf = pictureTop(g, f, hf);
    const int Lt = pictureLeft(g, t, wt), Tt = pictureTop(g, t, ht);
    if (std::abs(Lf - Lt) < W && std::abs(Tf - Tt) < H) {
        // Example: W = 800, corners at x 100 and 300 and both pictures 40 wide give 400 - 200 =
        // 200, then 200 - 20 = 180.
        g.iMapOffsetX = num::roundI16(W / 2.0 - (Lf + Lt) / 2.0);
        g.iMapOffsetX = num::roundI16(g.iMapOffsetX - (wf + wt) / 4.0);
        g.iMapOffsetY = num::roundI16(H / 2.0 - (Tf + Tt) / 2.0);
        g.iMapOffsetY = num::roundI16(g.iMapOffsetY - (hf + ht) / 4.0);
    } else {
        // Too far apart: the firer is centred and the target may lie off the screen.
        f.CenterMapOnThisShip();
    }

    ShotLine l;
    l.fx = screenX(g, f);
    l.fy = screenY(g, f);
    l.tx = screenX(g, t);
    l.ty = screenY(g, t);
    if (l.fx == l.tx) {
        l.vertical = true;
    } else {
        // The slope is taken in double from the float points; c is rounded to whole pixels, so
        // points read off the line can be up to half a pixel out.
        l.m = (static_cast<double>(l.fy) - l.ty) / (static_cast<double>(l.fx) - l.tx);
        l.c = num::roundToInt(l.fy - l.fx * l.m);
    }
    return l;
}

bool fnIsTargetOnScreen(const Game& g, const ShotLine& l) {
    // x must lie strictly between 0 and W - 1 and y strictly between 0 and H, so the bottom row H
    // - 1 counts as on the screen.
    return 0 < l.tx && l.tx < g.iScreenWidthPx - 1 && 0 < l.ty && l.ty < g.iScreenHeightPx;
}

ScreenPoint fnBorderPointTowardsTarget(const Game& g, const ShotLine& l) {
    const double W1 = g.iScreenWidthPx - 1, H1 = g.iScreenHeightPx - 1;
    const double tx = l.tx, ty = l.ty;
    const bool left = tx < 0, right = tx > W1, top = ty < 0, bottom = ty > H1;
    // Each side that is out overwrites the last; the corner rules then compare the two overshoots
    // to pick one border.
    ScreenPoint p{0, 0};
    if (left) p = atX(g, l, 0);
    if (right) p = atX(g, l, W1);
    if (top) p = atY(g, l, 0);
    if (bottom) p = atY(g, l, H1);
    if (left && top) p = std::fabs(ty) < std::fabs(tx) ? atY(g, l, 0) : atX(g, l, 0);
    if (right && bottom) p = std::fabs(H1 - ty) < std::fabs(W1 - tx) ? atY(g, l, H1) : atX(g, l, W1);
    if (left && bottom) p = std::fabs(H1 - ty) < std::fabs(tx) ? atX(g, l, 0) : atY(g, l, H1);
    if (right && top) p = std::fabs(ty) < std::fabs(W1 - tx) ? atX(g, l, W1) : atY(g, l, 0);
    // A centre exactly on the left, right or top edge line with the other
    // coordinate inside the screen meets none of the rules above; it gets the
    // border point on its own edge instead of the screen's top-left corner.
    if (!left && !right && !top && !bottom) {
        if (tx == 0) p = atX(g, l, 0);
        else if (tx == W1) p = atX(g, l, W1);
        else if (ty == 0) p = atY(g, l, 0);
    }
    return p;
}

ScreenPoint fnTorpedoEndPoint(Game& g, const ShotLine& l, bool hit, int roll, int chance) {
    // A target off the screen ends on the border towards it whether hit or missed, and takes no
    // draw.
    if (!fnIsTargetOnScreen(g, l)) return fnBorderPointTowardsTarget(g, l);
    if (hit) return {l.tx, l.ty};
    return beyondTarget(g, l, roll, chance);
}

ScreenPoint fnBeamEndPoint(Game& g, const ShotLine& l, bool hit, int roll, int chance) {
    if (hit && fnIsTargetOnScreen(g, l)) {
        // Two draws, x first, each 0..6, so the beam lands within 3 pixels of the centre.
        const double x = l.tx + g.fnRandom(6) - 3;
        const double y = l.ty + g.fnRandom(6) - 3;
        return {x, y};
    }
    return fnTorpedoEndPoint(g, l, hit, roll, chance);
}

void subAnimateTorpedo(Game& g, const ShotLine& l, bool hit, int roll, int chance) {
    const ScreenPoint e = fnTorpedoEndPoint(g, l, hit, roll, chance);
    modMyGraphics::subMoveObject(g, l.fx, l.fy, toFloat(e.x), toFloat(e.y), 7);
}

void subAnimateBeam(Game& g, const ShotLine& l, bool hit, int roll, int chance) {
    const ScreenPoint e = fnBeamEndPoint(g, l, hit, roll, chance);
    // byFiringShip must name the firer before this call; subResolveFire sets it at its start.
    modMyGraphics::subDrawBeam(g, l.fx, l.fy, toFloat(e.x), toFloat(e.y), g.Ships.at(g.byFiringShip).BeamColor, 10);
}

}  // namespace modMainModule
