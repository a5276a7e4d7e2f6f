/*
 * Runs the map animations as loops in the core: each loop works out one frame's geometry, asks the
 * map display to paint it, and waits through the pacer. The torpedo flight and the beam share
 * makePath, which cuts a straight line into steps of equal length. The torpedo pictures and the
 * shake offsets come from fnRandom. Screen coordinates come from fnPixelX/Y and the centred-corner
 * helpers, which fnIsShipOnScreen and the slide also use. The slide takes the ship off the map by
 * setting Status 8 while the frames repaint, then puts its status back.
 */
#include "rules/animations.h"

#include <algorithm>
#include <cmath>

#include "rules/numeric.h"
#include "game/game.h"
#include "shell/sounds.h"

namespace modMyGraphics {

namespace {

// A straight path cut into steps of `speed` pixels. Positions are 32-bit floats.
struct Path {
    float length = 0, stepX = 0, stepY = 0;
    bool ok = false;  // a finite path of some length
};

// Example: from (0,0) to (30,40) at speed 10, the length is 50 and each step moves (6,8). A path
// of length zero, a non-finite length or a speed below 1 leaves ok false, and the callers then
// draw nothing.
Path makePath(float BeginX, float BeginY, float EndX, float EndY, int16_t speed) {
    Path p;
    const float dx = EndX - BeginX, dy = EndY - BeginY;
    p.length = std::sqrt(dx * dx + dy * dy);
    if (speed < 1 || !std::isfinite(p.length) || !(p.length > 0)) return p;
    p.stepX = dx / p.length * speed;
    p.stepY = dy / p.length * speed;
    p.ok = true;
    return p;
}

float whole(float v) { return static_cast<float>(num::roundHalfEven(v)); }

// Whether the line from (x0, y0) to (x1, y1) touches the window (a pixel of
// slack for the rounding of its ends): clipped to the window, something is left.
bool lineOnScreen(const Game& g, float x0, float y0, float x1, float y1) {
    // This is Liang–Barsky clipping. Each edge gives the t at which the line crosses it: entering
    // edges raise t0 and leaving edges lower t1, and an empty interval means no part of the line
    // is inside.
    const float left = -1, top = -1, right = g.iScreenWidthPx + 1.0f, bottom = g.iScreenHeightPx + 1.0f;
    float t0 = 0, t1 = 1;
    const float dx = x1 - x0, dy = y1 - y0;
    const float p[4] = {-dx, dx, -dy, dy};
    const float q[4] = {x0 - left, right - x0, y0 - top, bottom - y0};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;  // parallel to this edge and beyond it
            continue;
        }
        const float t = q[i] / p[i];
        if (p[i] < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    return true;
}

}  // namespace

void subMoveObject(Game& g, float BeginX, float BeginY, float EndX, float EndY, int16_t iSpeed) {
    const Path p = makePath(BeginX, BeginY, EndX, EndY, iSpeed);
    if (!p.ok) return;
    const float W = g.iScreenWidthPx, H = g.iScreenHeightPx;
    // remaining drops by iSpeed each frame. Example: a 25-pixel path at speed 10 draws at 10 and
    // 20, then snaps to the end point on the third frame.
    float x = BeginX, y = BeginY, remaining = p.length;
    while (remaining > 0) {
        remaining -= iSpeed;
        if (remaining > 0) {
            x += p.stepX;
            y += p.stepY;
            // Leaving the window ends the flight after this frame, which is still drawn at the
            // point outside the window.
            if (x < 0 || x > W || y < 0 || y > H) remaining = 0;
        } else {
            x = EndX;
            y = EndY;
        }
        // The draw is made on every frame, so the number of random draws equals the number of
        // frames.
        const int picture = static_cast<int>(g.fnRandom(3));
        g.map().TorpedoFrame(whole(x), whole(y), picture);
        g.pacer().Wait(14);
    }
}

void subDrawBeam(Game& g, float BeginX, float BeginY, float EndX, float EndY, int32_t lColor, int16_t iSpeed) {
    // The sound plays before the path check, so a zero-length beam is still heard.
    if (g.byGameMode == 2 || !g.optShowWeaponAnimations) return;
    modMainModule::subPlayBeamSound(g, g.byFiringShip);
    const Path p = makePath(BeginX, BeginY, EndX, EndY, iSpeed);
    if (!p.ok) return;
    float headX = BeginX, headY = BeginY, tailX = BeginX, tailY = BeginY, remaining = p.length;
    for (long steps = 1; remaining > 0; ++steps) {
        remaining -= iSpeed;
        if (remaining > 0) {
            const float beforeX = headX, beforeY = headY;
            headX += p.stepX;
            headY += p.stepY;
            // At speed 10, steps 1 to 5 keep the tail at the start. From step 6 the tail sits five
            // steps behind the position before this step, which is six steps behind the head.
            if (steps * iSpeed <= 50) {
                tailX = BeginX;
                tailY = BeginY;
            } else {
                tailX = beforeX - 5 * p.stepX;
                tailY = beforeY - 5 * p.stepY;
            }
        } else {
            headX = EndX;  // the last step: the tail stays where it was
            headY = EndY;
        }
        g.map().BeamFrame(tailX, tailY, headX, headY, lColor);
        // A frame that shows nothing of the beam (it runs beyond the window's
        // edge) is not waited for.
        if (lineOnScreen(g, tailX, tailY, headX, headY)) g.pacer().Wait(kBeamFrameMs);
    }
}

void subShakeScreen(Game& g) {
    if (!g.optShowWeaponAnimations) return;
    for (int i = 0; i < 20; ++i) {
        // The scroll is saved and put back after every frame, so the jolts never add up.
        const int16_t x = g.iMapOffsetX, y = g.iMapOffsetY;
        g.iMapOffsetX = num::wrapI16(x + static_cast<int64_t>(g.fnRandom(18)) - 9);
        g.iMapOffsetY = num::wrapI16(y + static_cast<int64_t>(g.fnRandom(18)) - 9);
        g.map().CustomRefresh();
        g.pacer().Wait(15);
        g.iMapOffsetX = x;
        g.iMapOffsetY = y;
    }
    // Paints the restored scroll once the jolts are over.
    g.map().CustomRefresh();
}

int16_t fnPixelX(const Game& g, int16_t X) {
    // Example: X = 3 at scale 46, origin 15 and scroll 0 gives 3*46+15 = 153. The product is
    // wrapped to 16 bits before the sum, and the sum is wrapped again.
    return num::wrapI16(int64_t{num::wrapI16(int64_t{X} * g.byMapScaleX)} + g.iMapOriginX + g.iMapOffsetX);
}
int16_t fnPixelY(const Game& g, int16_t Y) {
    return num::wrapI16(int64_t{num::wrapI16(int64_t{Y} * g.byMapScaleY)} + g.iMapOriginY + g.iMapOffsetY);
}

// The +1 moves the corner one pixel right of exact centring. For pixel 153 and width 71 the value
// is 118.5 before roundI16.
int16_t fnCentredLeft(const Game& g, int16_t X, int w) { return num::roundI16(fnPixelX(g, X) - w / 2.0 + 1); }
int16_t fnCentredTop(const Game& g, int16_t Y, int h) { return num::roundI16(fnPixelY(g, Y) - h / 2.0); }

bool fnIsShipOnScreen(const Game& g, uint8_t byShip) {
    const ShipClass& s = g.Ships.at(byShip);
    const int x = fnCentredLeft(g, s.Xpos, g.map().ShipPicWidth(byShip));
    const int y = fnCentredTop(g, s.Ypos, g.map().ShipPicHeight(byShip));
    return 10 <= x && x <= g.iScreenWidthPx - 10 && 10 <= y && y <= g.iScreenHeightPx - 10;
}

void subAnimateShipSlide(Game& g, uint8_t byShip, int16_t X0, int16_t Y0, int16_t Facing0, uint8_t MoveType) {
    // The centring happens even with slides off, so the map still follows the moving ship.
    if (!fnIsShipOnScreen(g, g.byMovingShip)) {
        g.Ships.at(g.byMovingShip).CenterMapOnThisShip();
        g.map().CustomRefresh();
    }
    if (!g.optPieceSlide) return;

    ShipClass& ship = g.Ships.at(byShip);
    const int W = g.map().ShipPicWidth(byShip);
    const int h = g.map().ShipPicHeight(byShip);
    // A speed below 1 would never reach the new hex.
    const int s = g.optSlideSpeed < 1 ? 1 : g.optSlideSpeed;
    const int x0 = fnCentredLeft(g, X0, W);
    const int y0 = fnCentredTop(g, Y0, h);

    // With Status 8 the refresh draws the map without this ship, and the saved status is restored
    // at the end.
    const uint8_t status = ship.Status;
    ship.Status = 8;
    g.map().CustomRefresh();

    // d is the direction of travel. Moves 1 to 3 keep the old facing, while 7 and 8 turn one
    // facing either way with wrap (7 from facing 1 gives 6, 8 from facing 6 gives 1). Any other
    // code leaves d at 0, so there is no slide.
    int d = 0;
    if (MoveType >= 1 && MoveType <= 3) d = Facing0;
    else if (MoveType == 7) d = Facing0 == 1 ? 6 : Facing0 - 1;
    else if (MoveType == 8) d = Facing0 == 6 ? 1 : Facing0 + 1;

    if (d >= 1 && d <= 6) {
        const double sx = g.byMapScaleX, sy = g.byMapScaleY;
        // Directions 2 and 5 go straight up or down over twice the vertical scale. The others go
        // twice the horizontal scale, for example 92 pixels at scale 46, which takes 10 frames at
        // speed 10.
        const int limit = (d == 2 || d == 5) ? 2 * g.byMapScaleY : 2 * g.byMapScaleX;
        // The diagonal headings rise D x sy / (2 x sx) pixels; a zero scale rises none.
        auto rise = [&](int D) { return sx > 0 ? D * sy / (2 * sx) : 0.0; };
        for (int D = 1; D <= limit; D += s) {
            int x = x0, y = y0;
            switch (d) {
                case 1: x = x0 - D; y = num::roundI16(y0 - rise(D)); break;
                case 2: y = y0 - D; break;
                case 3: x = x0 + D; y = num::roundI16(y0 - rise(D)); break;
                case 4: x = x0 + D; y = num::roundI16(y0 + rise(D)); break;
                case 5: y = y0 + D; break;
                case 6: x = x0 - D; y = num::roundI16(y0 + rise(D)); break;
            }
            // The coordinates are wrapped to 16 bits, as the display takes int16 positions.
            const int16_t fx = num::wrapI16(x), fy = num::wrapI16(y);
            // For directions 1 and 2 the area behind the ship is rebuilt before the frame is
            // painted; for 3 to 6 it is rebuilt after.
            if (d <= 2) {
                g.map().PaintAreaBehindSingleShip(byShip);
                g.map().SlideFrame(byShip, fx, fy, s);
            } else {
                g.map().SlideFrame(byShip, fx, fy, s);
                g.map().PaintAreaBehindSingleShip(byShip);
            }
            g.pacer().Wait(kSlideFrameMs);
        }
    }
    ship.Status = status;
}

}  // namespace modMyGraphics
