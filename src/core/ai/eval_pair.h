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

// fnGetRange and fnGetArcCode for a target at offset (dX, dY).
inline uint8_t rangeOf(int dX, int dY) { return hex::range(dX, dY); }
inline uint8_t arcOf(int F, int dX, int dY) { return hex::arcCode(F, dX, dY); }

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

// Where an attacker at offset (dX, dY) from a target stands, as the shield
// choice sees it, packed in a byte: bits 6-7 the kind (0 inside a sector,
// 1 on the ray between two sectors, 2 in the same hex), bits 0-2 the sector
// (or the first of the two), bits 3-5 the second.
inline uint8_t attackerSector(int dX, int dY) {
    const hex::AttackerPlace p = hex::attackerPlace(dX, dY);
    switch (p.kind) {
        case hex::AttackerPlace::SameHex: return 2 << 6;
        case hex::AttackerPlace::OnRay: return static_cast<uint8_t>(1 << 6 | p.second << 3 | p.first);
        case hex::AttackerPlace::InSector: break;
    }
    return p.first;
}

// The shield choice of a target with facing F and the given shields for an
// attacker whose place is packed in `sector`.
inline ShieldPick shieldPickIn(int F, const int16_t shield[6], uint8_t sector) {
    const auto facingIdx = [F](int dir) { return shieldIndexFacing(F, dir); };
    const int kind = sector >> 6;
    if (kind == 2) {
        const int s5 = shield[facingIdx(5)];
        const int s6 = shield[facingIdx(6)];
        if (s5 > s6) return {0, facingIdx(3), facingIdx(3)};
        if (s5 < s6) return {0, facingIdx(4), facingIdx(4)};
        return {3, facingIdx(3), facingIdx(4)};
    }
    const int first = sector & 7;
    if (kind == 1) {
        const int second = (sector >> 3) & 7;
        const int sFirst = shield[facingIdx(first)];
        const int sSecond = shield[facingIdx(second)];
        if (sFirst > sSecond) return {0, facingIdx(first), facingIdx(first)};
        if (sFirst < sSecond) return {0, facingIdx(second), facingIdx(second)};
        return {1, facingIdx(first), facingIdx(second)};
    }
    return {0, facingIdx(first), facingIdx(first)};
}

inline ShieldPick shieldPick(int F, const int16_t shield[6], int dX, int dY) {
    return shieldPickIn(F, shield, attackerSector(dX, dY));
}

// Everything the evaluation asks of the geometry for ship B at offset
// (dX, dY) from ship A, for every facing of either ship.
struct Geo {
    uint8_t range;
    uint8_t sectorOfA;   // A as an attacker of B
    uint8_t sectorOfB;   // B as an attacker of A
    uint8_t unused;
    uint8_t arcAB[6];    // B seen from A, by A's facing 1..6
    uint8_t arcBA[6];    // A seen from B, by B's facing 1..6
};

inline Geo computeGeo(int dX, int dY) {
    Geo g{rangeOf(dX, dY), attackerSector(-dX, -dY), attackerSector(dX, dY), 0, {}, {}};
    for (int F = 1; F <= 6; ++F) {
        g.arcAB[F - 1] = arcOf(F, dX, dY);
        g.arcBA[F - 1] = arcOf(F, -dX, -dY);
    }
    return g;
}

// A table of Geo over the offsets two ships on or near the map can have.
class GeoTable {
public:
    static constexpr int kHalfX = 64, kHalfY = 80;
    static const GeoTable& instance() {
        static const GeoTable table;
        return table;
    }
    // The entry for (dX, dY), or nullptr outside the table.
    const Geo* find(int dX, int dY) const {
        const unsigned ix = static_cast<unsigned>(dX + kHalfX), iy = static_cast<unsigned>(dY + kHalfY);
        if (ix >= 2 * kHalfX || iy >= 2 * kHalfY) return nullptr;
        return &table_[ix * 2 * kHalfY + iy];
    }

private:
    GeoTable() : table_(static_cast<size_t>(4 * kHalfX * kHalfY)) {
        for (int dX = -kHalfX; dX < kHalfX; ++dX)
            for (int dY = -kHalfY; dY < kHalfY; ++dY)
                table_[static_cast<size_t>((dX + kHalfX) * 2 * kHalfY + dY + kHalfY)] = computeGeo(dX, dY);
    }
    std::vector<Geo> table_;
};

inline uint8_t arcByFacing(const uint8_t arcs[6], int F) { return F >= 1 && F <= 6 ? arcs[F - 1] : 0; }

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
    // The fixed part: flags, shields, B's threat by arc, the weights.
    // Allocates nothing.
    void buildFixed(Game& g, uint8_t A, uint8_t B);
    // The own-fire table for ranges rLo..rHi (0..191). The chance to hit is
    // asked of modAssessments with B placed at each range from A for a moment;
    // both ships are back where they were on return.
    void buildOwnFire(Game& g, uint8_t A, uint8_t B, int rLo, int rHi);

    // A's own-fire sum from the table (0 when A cannot fire).
    double ownFire(bool blocked, int r, uint8_t arc) const {
        if (!canFire_) return 0;
        return ownFire_[(static_cast<size_t>(blocked) * static_cast<size_t>(rHi_ - rLo_ + 1) +
                         static_cast<size_t>(r - rLo_)) * 16 + arc];
    }

    // The score before its random share (W), from A's own-fire sum, the
    // arc codes, the shields chosen, A's blocked-ahead state, A's
    // Ypos and Facing, and whether the range rose (> 0), held (0) or fell (< 0).
    double score(double ownFire, uint8_t arcAB, uint8_t arcBA, int shB, int shA, bool blockedA, int aY, int aF,
                 int rangeTrend) const;

    bool canFire() const { return canFire_; }
    bool aEscaping() const { return aEscaping_; }
    bool hasRandomShare() const { return finalRndMult_ != 0; }
    double randomShareN(double W) const { return W / static_cast<double>(finalRndMult_); }

    int16_t aShield[6] = {};  // A's current shields (for the shield choice)
    int16_t bShield[6] = {};  // B's current shields

private:
    bool canFire_ = false;
    bool aEscaping_ = false, aUnique_ = false, bEscaping_ = false, bUnique_ = false, sidesDiffer_ = false;
    bool bShieldWeak_[6] = {};         // A knows B's shield and it is down or its generator damaged
    uint8_t threatBeams_[16] = {};     // B's counting beams by arc code of A seen from B
    uint8_t threatTorps_[16] = {};
    double shieldTerms_[6][5] = {};    // main, adjacent -1, +1, far -2, +2 (under threat)
    double shieldMaxTerm_[6] = {};     // main by its maximum (no threat)
    double aftMult_ = 0, aftAdd_ = 0, retreatMult_ = 0, retreatAdd_ = 0;
    int16_t finalRndMult_ = 0;
    int rLo_ = 0, rHi_ = 0;
    std::vector<double> ownFire_;      // (blocked, r, arc code) -> own-fire sum
};

inline double PairData::score(double ownFire, uint8_t arcAB, uint8_t arcBA, int shB, int shA, bool blockedA, int aY,
                              int aF, int rangeTrend) const {
    double S = ownFire;

    // Threat from B: every unfired weapon of B that bears on A shrinks the score.
    const int nb = threatBeams_[arcBA & 15];
    const int nt = threatTorps_[arcBA & 15];
    if (S != 0) {
        for (int i = 0; i < nb; ++i) S *= 0.9;
        for (int i = 0; i < nt; ++i) S *= 0.85;
    }

    if (bShieldWeak_[shB]) S = S * 2 + 10;

    if (nb + nt > 0) {
        const double* t = shieldTerms_[shA];
        S += t[0];
        S += t[1];
        S += t[2];
        S += t[3];
        S += t[4];
    } else {
        S += shieldMaxTerm_[shA];
    }

    if (shB == 4) S = aftMult_ * S + aftAdd_;

    const bool aheadClear = !blockedA;
    if (rangeTrend >= 0 && !canFire_ && !bUnique_ && !bEscaping_) S = retreatMult_ * S + retreatAdd_;
    if (rangeTrend > 0 && (aUnique_ || aEscaping_)) S = S * 3 + 10;
    if (rangeTrend < 0 && bUnique_ && !aUnique_ && bEscaping_) S = S * 3 + 10;
    if ((arcAB == 2 || arcAB == 3 || arcAB == 6) && aheadClear && !aUnique_ && !aEscaping_) S = S * 2 + 10;
    if (rangeTrend < 0 && sidesDiffer_ && !aEscaping_) S = S * 3 + 10;
    if (aEscaping_) S += static_cast<double>(30 * aY);
    if (aEscaping_ && aheadClear && aF >= 4 && aF <= 6) {
        S = S * 2;
        return aF == 5 ? S * 1.2 : S;
    }
    return S;
}

// Half-even rounding into 32 bits, saturating: num::roundToInt and a clamp,
// without a library call for values inside the range. Adding and taking away
// 1.5 * 2^52 rounds to a whole number in the default rounding mode, exactly
// as nearbyint does.
inline int32_t roundToI32(double v) {
    if (v > -2147483648.0 && v < 2147483647.0) {
        constexpr double kShift = 6755399441055744.0;
        return static_cast<int32_t>((v + kShift) - kShift);
    }
    const int64_t x = num::roundToInt(v);
    return static_cast<int32_t>(x < INT32_MIN ? INT32_MIN : x > INT32_MAX ? INT32_MAX : x);
}

// The evaluation's result from W: the random share drawn from `dice` (none
// when the divisor is 0), then rounded half to even into 32 bits.
inline int32_t finishEvaluation(const PairData& pd, double W, Dice& dice) {
    return roundToI32(pd.hasRandomShare() ? W + dice.fnRandom(pd.randomShareN(W)) : W);
}

}  // namespace modAI_Movement::detail
