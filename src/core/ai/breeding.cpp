/*
 * Scores the surviving ships after a battle and picks one marked slot at random into byBredShip.
 * It then gives that slot's strategy record small random mutations. The scores and marks live in
 * Game, and they are cleared at the start of each call.
 */
#include "ai/breeding.h"

#include <algorithm>

#include "rules/numeric.h"
#include "game/game.h"

namespace modMainModule {

namespace {

// Stored in byBredShip when no ship survived, so no record was changed.
constexpr uint8_t kNoParent = 255;

// A whole number 0..n taken as a byte.
uint8_t draw(Game& g, int n) { return static_cast<uint8_t>(g.fnRandom(n)); }

// Both steps stop at the ends of a byte, 0 and 255, instead of wrapping.
void stepUp(uint8_t& v) {
    if (v < 255) ++v;
}
void stepDown(uint8_t& v) {
    if (v > 0) --v;
}

}  // namespace

void subScoreBreedingRound(Game& g) {
    // Every slot is cleared, so no mark from an earlier, larger battle survives.
    g.byBreedCandidate.fill(0);
    int best = 0;
    bool any = false;
    // Only the first 20 slots are scored, which matches the 0..19 draw below.
    const uint8_t n = std::min<uint8_t>(g.byNumShips, 20);
    for (uint8_t j = 0; j < n; ++j) {
        const ShipClass& s = g.Ships[j];
        if (s.Status != 0) continue;
        // Hull, power and crew count one each, with 1 more for each undamaged beam and 2 for each
        // undamaged tube.
        int score = s.CurHull + s.CurPower + s.Crew;
        for (uint8_t b = 0; b < s.Beams; ++b)
            if (s.GetbyStatus_Beam(b) == 0) score += 1;
        for (uint8_t t = 0; t < s.Torps; ++t)
            if (s.GetbyStatus_Torp(t) == 0) score += 2;
        g.iBreedScore[j] = num::wrapI16(score);
        // A slot is marked when its score reaches the best seen so far in slot order. For example,
        // scores 5, 3 and 9 mark slots 0 and 2.
        if (g.iBreedScore[j] >= best) {
            g.byBreedCandidate[j] = 255;
            best = g.iBreedScore[j];
            any = true;
        }
    }
    if (!any) {
        g.byBredShip = kNoParent;
        return;
    }

    uint8_t k = 0;
    // Draws slots 0..19 until one is marked. The loop ends because `any` guarantees at least one
    // mark in that range.
    do {
        k = draw(g, 19);
    } while (g.byBreedCandidate[k] != 255);
    g.byBredShip = k;

    StrategyRecord& r = g.Strategies[k];
    // Each of the five fields mutates with a chance of 5 in 100, and a coin draw picks the
    // direction.
    if (draw(g, 99) < 5) {
        if (draw(g, 1) == 1) {
            // Going up, the lower speed never passes the upper one.
            if (r.InitMoveLower < r.InitMoveUpper) ++r.InitMoveLower;
        } else {
            stepDown(r.InitMoveLower);
        }
    }
    if (draw(g, 99) < 5) {
        if (draw(g, 1) == 1) stepUp(r.InitMoveUpper);
        else stepDown(r.InitMoveUpper);
    }
    if (draw(g, 99) < 5) {
        const uint8_t f = draw(g, 19);
        uint8_t& v = r.FavShield[f];
        // The favoured shield number wraps around the range 0..5 in both directions.
        if (draw(g, 1) == 1) v = v < 5 ? static_cast<uint8_t>(v + 1) : 0;
        else v = v > 0 ? static_cast<uint8_t>(v - 1) : 5;
    }
    if (draw(g, 99) < 5) {
        if (draw(g, 1) == 1) stepUp(r.FavShieldUnits);
        else stepDown(r.FavShieldUnits);
    }
    if (draw(g, 99) < 5) {
        if (draw(g, 1) == 1) {
            // Going up stops at 9.
            if (r.FavForeOrAft < 9) ++r.FavForeOrAft;
        } else {
            stepDown(r.FavForeOrAft);
        }
    }
}

}  // namespace modMainModule
