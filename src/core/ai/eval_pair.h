#pragma once
// The position evaluation split into what is fixed for one (own ship, enemy)
// pair during a search and what depends on where the two ships stand. The
// movement search precomputes a PairData per enemy and then scores millions of
// placements with no allocation; fnAI_EvaluatePosition uses the same code for
// one placement, so both give the same result bit for bit.
//
// The geometry helpers below give exactly what modAssessments gives for ships
// standing at the given offsets (range, arc codes, the shield that faces an
// attacker and when that choice needs a draw).
#include <cstdint>
#include <vector>

#include "rules/dice.h"
#include "rules/hex.h"
#include "rules/numeric.h"

class Game;

namespace modAI_Movement::detail {

// fnGetRange for a target at offset (dX, dY).
inline uint8_t rangeOf(int dX, int dY) {
    const int DX = num::wrapU8(dX < 0 ? -dX : dX);
    const int DY = num::wrapU8(dY < 0 ? -dY : dY);
    const int C = DX / 2;
    return num::wrapU8(DY <= C ? C : C + (DY - C) / 2);
}

// fnGetArcCode for an observer with facing F and a target at offset (dX, dY).
inline uint8_t arcOf(int F, int dX, int dY) {
    if ((dX == 0 && dY == 0) || F < 1 || F > 6) return 0;
    uint8_t code = 0;
    const int sF = hex::sideValue(F, dX, dY);
    if (sF > 0) code |= 1;
    else if (sF < 0) code |= 4;
    if (hex::sideValue(F - 1, dX, dY) < 0 && hex::sideValue(F + 1, dX, dY) > 0) code |= 2;
    if (hex::sideValue(F - 2, dX, dY) > 0 && hex::sideValue(F + 2, dX, dY) < 0) code |= 8;
    return code;
}

// The shield (0-based) of a target that faces an attacker at offset (dX, dY)
// from it. `draws` is how many fnRandom(1) the choice takes (0, 1, or 3 when
// both stand in one hex); the last draw picks idx0 when it is 0, else idx1.
struct ShieldPick {
    uint8_t draws;
    uint8_t idx0;
    uint8_t idx1;
};

inline uint8_t shieldIndexFacing(int facing, int dir) { return static_cast<uint8_t>(num::modNonNeg(dir - facing + 1, 6)); }

inline bool onShieldRay(int dX, int dY) { return dY == 0 || 2 * dY == -3 * dX || 2 * dY == 3 * dX; }

inline ShieldPick shieldPick(int F, const int16_t shield[6], int dX, int dY) {
    const auto facingIdx = [F](int dir) { return shieldIndexFacing(F, dir); };
    if (dX == 0 && dY == 0) {
        const int s5 = shield[facingIdx(5)];
        const int s6 = shield[facingIdx(6)];
        if (s5 > s6) return {0, facingIdx(3), facingIdx(3)};
        if (s5 < s6) return {0, facingIdx(4), facingIdx(4)};
        return {3, facingIdx(3), facingIdx(4)};
    }
    int first = 0, second = 0;
    if (dY == 0) {
        if (dX > 0) { first = 3; second = 4; }
        else { first = 1; second = 6; }
    } else if (2 * dY == -3 * dX) {
        if (dY < 0) { first = 2; second = 3; }
        else { first = 5; second = 6; }
    } else if (2 * dY == 3 * dX) {
        if (dY < 0) { first = 1; second = 2; }
        else { first = 4; second = 5; }
    }
    if (first != 0) {
        const int sFirst = shield[facingIdx(first)];
        const int sSecond = shield[facingIdx(second)];
        if (sFirst > sSecond) return {0, facingIdx(first), facingIdx(first)};
        if (sFirst < sSecond) return {0, facingIdx(second), facingIdx(second)};
        return {1, facingIdx(first), facingIdx(second)};
    }
    int D = 0;
    if (dY <= 0 && 2 * dY >= 3 * dX) D = 1;
    if (2 * dY <= 3 * dX && 2 * dY <= -3 * dX) D = 2;
    if (2 * dY >= -3 * dX && dY <= 0) D = 3;
    if (dY >= 0 && 2 * dY <= 3 * dX) D = 4;
    if (2 * dY >= 3 * dX && 2 * dY >= -3 * dX) D = 5;
    if (2 * dY <= -3 * dX && dY >= 0) D = 6;
    return {0, facingIdx(D), facingIdx(D)};
}

// Consumes the draws of a pick from `dice` in order and gives the shield index.
inline uint8_t resolvePick(const ShieldPick& p, Dice& dice) {
    if (p.draws == 0) return p.idx0;
    if (p.draws == 3) {
        dice.fnRandom(1);
        dice.fnRandom(1);
    }
    return dice.fnRandom(1) == 0 ? p.idx0 : p.idx1;
}

// Everything about an (A, B) pair that stays fixed while the two ships move.
struct PairData {
    // Builds the pair's tables for ranges rLo..rHi (0..191). The chance to hit
    // is asked of modAssessments with B placed at each range from A for a
    // moment; both ships are back where they were on return.
    void build(Game& g, uint8_t A, uint8_t B, int rLo, int rHi);

    // The score before its random share (W), for a placement given by its
    // geometry, the shields chosen, A's blocked-ahead state, A's Ypos and
    // Facing, and whether the range rose (> 0), held (0) or fell (< 0).
    double score(uint8_t arcAB, uint8_t arcBA, uint8_t r, int shB, int shA, bool blockedA, int aY, int aF,
                 int rangeTrend) const;

    bool hasRandomShare() const { return finalRndMult != 0; }
    double randomShareN(double W) const { return W / static_cast<double>(finalRndMult); }

    int16_t aShield[6] = {};  // A's current shields (for the shield choice)
    int16_t bShield[6] = {};  // B's current shields

private:
    double ownFire(bool blocked, int r, uint8_t arc) const {
        return ownFire_[(static_cast<size_t>(blocked) * static_cast<size_t>(rHi_ - rLo_ + 1) +
                         static_cast<size_t>(r - rLo_)) * 16 + arc];
    }

    bool canFire_ = false;
    bool aEscaping_ = false, aUnique_ = false, bEscaping_ = false, bUnique_ = false, sidesDiffer_ = false;
    bool bShieldWeak_[6] = {};         // A knows B's shield and it is down or its generator damaged
    uint8_t threatBeams_[16] = {};     // B's counting beams by arc code of A seen from B
    uint8_t threatTorps_[16] = {};
    double shieldTerms_[6][5] = {};    // main, adjacent -1, +1, far -2, +2 (under threat)
    double shieldMaxTerm_[6] = {};     // main by its maximum (no threat)
    double aftMult_ = 0, aftAdd_ = 0, retreatMult_ = 0, retreatAdd_ = 0;
    int16_t finalRndMult = 0;
    int rLo_ = 0, rHi_ = 0;
    std::vector<double> ownFire_;      // (blocked, r, arc code) -> own-fire sum
};

// The evaluation's result from W: the random share drawn from `dice` (none
// when the divisor is 0), then rounded half to even into 32 bits.
inline int32_t finishEvaluation(const PairData& pd, double W, Dice& dice) {
    const double v = pd.hasRandomShare() ? W + dice.fnRandom(pd.randomShareN(W)) : W;
    const int64_t x = num::roundToInt(v);
    return static_cast<int32_t>(x < INT32_MIN ? INT32_MIN : x > INT32_MAX ? INT32_MAX : x);
}

}  // namespace modAI_Movement::detail
