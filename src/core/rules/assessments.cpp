// Hex geometry: range, arcs, the shield that faces an attacker, the nearest
// enemy and whether a hex may be entered. These run inside the computer's
// movement search, so they stay allocation-free and keep no state: positions
// are read straight from the ships each time.
#include <algorithm>

#include "rules/assessments.h"
#include "rules/hex.h"
#include "rules/numeric.h"
#include "game/game.h"

namespace modAssessments {

namespace {

constexpr int kShipSlots = 20;

int shipLoopEnd(const Game& g) { return std::min<int>(g.byNumShips, static_cast<int>(g.Ships.size())); }

// Arc code of the point (X, Y) seen from the observer.
uint8_t arcCodeAt(const ShipClass& o, int X, int Y) { return hex::arcCode(o.Facing, X - o.Xpos, Y - o.Ypos); }

// 0-based index of the target's shield that faces absolute direction `dir`.
int shieldIndexFacing(int facing, int dir) { return num::modNonNeg(dir - facing + 1, 6); }

}  // namespace

uint8_t fnGetRange(const Game& g, uint8_t a, uint8_t b) {
    const ShipClass& A = g.Ships[a];
    const ShipClass& B = g.Ships[b];
    return hex::range(A.Xpos - B.Xpos, A.Ypos - B.Ypos);
}

uint8_t fnGetArcCode(const Game& g, uint8_t observer, uint8_t target) {
    const ShipClass& t = g.Ships[target];
    return arcCodeAt(g.Ships[observer], t.Xpos, t.Ypos);
}

uint8_t fnGetArcCodeOfHex(const Game& g, uint8_t observer, int16_t X, int16_t Y) {
    return arcCodeAt(g.Ships[observer], X, Y);
}

int16_t fnGetShieldFacing(Game& g, uint8_t attacker, uint8_t target) {
    const ShipClass& a = g.Ships[attacker];
    const ShipClass& t = g.Ships[target];
    const int F = t.Facing;
    const int dX = a.Xpos - t.Xpos;
    const int dY = a.Ypos - t.Ypos;

    const hex::AttackerPlace place = hex::attackerPlace(dX, dY);
    const auto shieldFacing = [&](int dir) { return t.GetShield(static_cast<uint8_t>(shieldIndexFacing(F, dir))); };

    int D = place.first;
    if (place.kind == hex::AttackerPlace::SameHex) {
        // Same hex: the shields facing directions 5 and 6 decide between sectors 3 and 4.
        const int s5 = shieldFacing(5);
        const int s6 = shieldFacing(6);
        if (s5 > s6) {
            D = 3;
        } else if (s5 < s6) {
            D = 4;
        } else {
            g.fnRandom(1);
            g.fnRandom(1);
            D = g.fnRandom(1) == 0 ? 3 : 4;
        }
    } else if (place.kind == hex::AttackerPlace::OnRay) {
        // On a boundary ray the stronger of the two shields takes the hit;
        // a draw of 0 picks the first sector of the pair, 1 the second.
        const int sFirst = shieldFacing(place.first);
        const int sSecond = shieldFacing(place.second);
        if (sFirst > sSecond) D = place.first;
        else if (sFirst < sSecond) D = place.second;
        else D = g.fnRandom(1) == 0 ? place.first : place.second;
    }

    return static_cast<int16_t>(num::modNonNeg(D - F + 1, 6) + 1);
}

uint8_t fnGetNearestEnemy(const Game& g, uint8_t ship) {
    const int n = shipLoopEnd(g);
    const uint8_t side = g.Ships[ship].Side;

    uint8_t candidate = 0;
    for (int i = 0; i < n; ++i)
        if (g.Ships[i].Status == 0 && g.Ships[i].Side != side) candidate = static_cast<uint8_t>(i);

    for (int i = 0; i < n; ++i) {
        const ShipClass& s = g.Ships[i];
        if (i != ship && s.Side != side && s.Status == 0 &&
            fnGetRange(g, ship, static_cast<uint8_t>(i)) < fnGetRange(g, ship, candidate))
            candidate = static_cast<uint8_t>(i);
    }
    return candidate;
}

bool fnIsBlockedAhead(const Game& g, uint8_t ship) {
    const ShipClass& s = g.Ships[ship];
    const int X = s.Xpos + hex::stepX(s.Facing);
    const int Y = s.Ypos + hex::stepY(s.Facing);
    for (const MapElementClass& m : g.MapElements)
        if (m.BlocksMovementFlag && m.Xpos == X && m.Ypos == Y) return true;
    return false;
}

bool fnIsHexFree(const Game& g, int16_t X, int16_t Y) {
    if (!g.optStackingAllowed) {
        for (int i = 0; i < kShipSlots; ++i) {
            const ShipClass& s = g.Ships[i];
            if (s.Status == 0 && s.Xpos == X && s.Ypos == Y) return false;
        }
    }
    for (const MapElementClass& m : g.MapElements)
        if (m.BlocksMovementFlag && m.Xpos == X && m.Ypos == Y) return false;
    return true;
}

}  // namespace modAssessments
