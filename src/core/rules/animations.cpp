#include "rules/animations.h"

#include <cmath>

#include "shell/sounds.h"
#include "rules/numeric.h"
#include "shell/game.h"

namespace modMyGraphics {

namespace {

// A straight path cut into steps of `speed` pixels. Positions are 32-bit floats.
struct Path {
    float length = 0, stepX = 0, stepY = 0;
    bool ok = false;  // a finite path of some length
};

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

}  // namespace

void subMoveObject(Game& g, float BeginX, float BeginY, float EndX, float EndY, int16_t iSpeed) {
    const Path p = makePath(BeginX, BeginY, EndX, EndY, iSpeed);
    if (!p.ok) return;
    const float W = g.iScreenWidthPx, H = g.iScreenHeightPx;
    float x = BeginX, y = BeginY, remaining = p.length;
    while (remaining > 0) {
        remaining -= iSpeed;
        if (remaining > 0) {
            x += p.stepX;
            y += p.stepY;
            if (x < 0 || x > W || y < 0 || y > H) remaining = 0;
        } else {
            x = EndX;
            y = EndY;
        }
        const int picture = static_cast<int>(g.fnRandom(3));
        g.map().TorpedoFrame(whole(x), whole(y), picture);
        g.pacer().Wait(14);
    }
}

void subDrawBeam(Game& g, float BeginX, float BeginY, float EndX, float EndY, int32_t lColor, int16_t iSpeed) {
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
        g.pacer().Wait(0);
    }
}

void subShakeScreen(Game& g) {
    if (!g.optShowWeaponAnimations) return;
    for (int i = 0; i < 20; ++i) {
        const int16_t x = g.iMapOffsetX, y = g.iMapOffsetY;
        g.iMapOffsetX = num::wrapI16(x + static_cast<int64_t>(g.fnRandom(18)) - 9);
        g.iMapOffsetY = num::wrapI16(y + static_cast<int64_t>(g.fnRandom(18)) - 9);
        g.map().CustomRefresh();
        g.pacer().Wait(15);
        g.iMapOffsetX = x;
        g.iMapOffsetY = y;
    }
    g.map().CustomRefresh();
}

}  // namespace modMyGraphics
