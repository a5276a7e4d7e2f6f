// Position evaluation. The steps run in a fixed order on a double-precision
// running score, so the order of every multiplication and addition is part of
// the result; PairData::score keeps it.
//
// Products of a weight and a ship value are formed in 32 bits (wide enough for
// any 16-bit weight), and the result saturates to 32 bits.
#include "ai/evaluate.h"

#include <algorithm>
#include <array>

#include "ai/eval_pair.h"
#include "rules/assessments.h"
#include "game/game.h"

namespace modAI_Movement {

namespace detail {

namespace {

// The chance to hit of A at B as it would be with B at range r from A. Moves
// B there for the call when the two are not at that range already.
int16_t chanceAtRange(Game& g, uint8_t A, uint8_t B, uint8_t chart, uint8_t status, int r) {
    if (modAssessments::fnGetRange(g, A, B) == r) return modAssessments::fnGetChanceToHit(g, A, B, chart, status);
    ShipClass& b = g.Ships[B];
    const ShipClass& a = g.Ships[A];
    const int16_t x = b.Xpos, y = b.Ypos;
    // Offsets whose range is r, kept within what an 8-bit distance can hold.
    const int dx = r <= 127 ? 2 * r : 254;
    const int dy = r <= 127 ? 0 : 127 + 2 * (r - 127);
    b.Xpos = num::wrapI16(a.Xpos + dx);
    b.Ypos = num::wrapI16(a.Ypos + dy);
    const int16_t cth = modAssessments::fnGetChanceToHit(g, A, B, chart, status);
    b.Xpos = x;
    b.Ypos = y;
    return cth;
}

// One of A's weapons that can add to its own fire, in summing order.
struct Weapon {
    bool beam;
    uint8_t arc, chart, status, opt, power, damage;
};

constexpr int kMaxWeapons = 34;

int collectWeapons(const ShipClass& a, bool escaping, Weapon out[kMaxWeapons]) {
    int n = 0;
    if (escaping) return 0;
    for (int i = 0; i < a.Beams; ++i) {
        const auto w = static_cast<uint8_t>(i);
        if (a.GetCurBeamPwr(w) > 0 && n < kMaxWeapons)
            out[n++] = {true, a.GetBeamArc(w), a.GetBeamAcc(w), a.GetbyStatus_Beam(w), a.GetBeamOpt(w),
                        a.GetCurBeamPwr(w), 0};
    }
    for (int i = 0; i < a.Torps; ++i) {
        const auto w = static_cast<uint8_t>(i);
        if (a.byStatus_WPG == 0 && a.GetCurTorpPwr(w) > 0 && a.byStatus_Sensors < 2 && n < kMaxWeapons)
            out[n++] = {false, a.GetTorpArc(w), a.GetTorpAcc(w), a.GetbyStatus_Torp(w), 0, a.GetCurTorpPwr(w),
                        a.GetTorpDam(w)};
    }
    return n;
}

// A's own fire at B: beams, then tubes, each in mount order. cth(i) is weapon
// i's chance to hit at range r. A blocking feature ahead at range 9 or more
// silences the beams and quarters the tubes.
template <class Cth>
double ownFireSum(const Weapon* w, int n, const StrategyRecord& st, int r, int arc, bool blocked, Cth&& cth) {
    double S = 0;
    const bool cut = blocked && r >= 9;
    for (int i = 0; i < n; ++i) {
        if (!(w[i].arc & arc)) continue;
        if (w[i].beam) {
            const int p = r <= w[i].opt ? w[i].power + 1 : w[i].power;
            if (cut) continue;
            S += static_cast<double>(int64_t{cth(i)} * (int64_t{st.BeamMult} * p) + st.BeamAdd);
        } else {
            const int64_t v = int64_t{cth(i)} * (int64_t{st.TorpMult} * w[i].damage) + st.TorpAdd;
            S += cut ? static_cast<double>(v) / 4 : static_cast<double>(v);
        }
    }
    return S;
}

}  // namespace

void PairData::buildFixed(Game& g, uint8_t A, uint8_t B) {
    const ShipClass& a = g.Ships[A];
    const ShipClass& b = g.Ships[B];
    const StrategyRecord& st = g.Strategies[A];

    int P = 0;
    for (int i = 0; i < a.Beams; ++i) P += a.GetCurBeamPwr(static_cast<uint8_t>(i));
    for (int i = 0; i < a.Torps; ++i) P += a.GetCurTorpPwr(static_cast<uint8_t>(i));
    canFire_ = a.byStatus_Sensors < 2 && a.byStatus_WPG == 0 && P > 0;
    aEscaping_ = g.ScenarioData.hasEscape(A);
    aUnique_ = g.ScenarioData.isUnique(A);
    bEscaping_ = g.ScenarioData.hasEscape(B);
    bUnique_ = g.ScenarioData.isUnique(B);
    sidesDiffer_ = b.Side != a.Side;

    for (uint8_t s = 0; s < 6; ++s) {
        aShield[s] = a.GetShield(s);
        bShield[s] = b.GetShield(s);
        bShieldWeak_[s] = g.bKnowsShields[A][B] && (b.GetShield(s) == 0 || b.GetbyStatus_ShieldGenerator(s) != 0);
    }

    std::fill(std::begin(threatBeams_), std::end(threatBeams_), 0);
    std::fill(std::begin(threatTorps_), std::end(threatTorps_), 0);
    for (int i = 0; i < b.Beams; ++i) {
        const auto w = static_cast<uint8_t>(i);
        if (b.GetBeamMaxPwr(w) > 0 && !g.bBeamFired[B][i] && (!g.bKnowsBeams[A][B] || b.GetCurBeamPwr(w) > 0))
            for (int arc = 0; arc < 16; ++arc)
                if (b.GetBeamArc(w) & arc) ++threatBeams_[arc];
    }
    for (int i = 0; i < b.Torps; ++i) {
        const auto w = static_cast<uint8_t>(i);
        if (b.GetTorpArmPwr(w) > 0 && !g.bTorpFired[B][i] && (!g.bKnowsTorps[A][B] || b.GetCurTorpPwr(w) > 0))
            for (int arc = 0; arc < 16; ++arc)
                if (b.GetTorpArc(w) & arc) ++threatTorps_[arc];
    }

    for (int s = 0; s < 6; ++s) {
        const auto term = [&](int16_t mult, int n, int16_t add) {
            return static_cast<double>(int32_t{mult} * a.GetShield(static_cast<uint8_t>(num::modNonNeg(n, 6))) + add);
        };
        shieldTerms_[s][0] = term(st.MainShieldMult, s, st.MainShieldAdd);
        shieldTerms_[s][1] = term(st.AdjShieldMult, s - 1, st.AdjShieldAdd);
        shieldTerms_[s][2] = term(st.AdjShieldMult, s + 1, st.AdjShieldAdd);
        shieldTerms_[s][3] = term(st.FarShieldMult, s - 2, st.FarShieldAdd);
        shieldTerms_[s][4] = term(st.FarShieldMult, s + 2, st.FarShieldAdd);
        shieldMaxTerm_[s] = static_cast<double>(int32_t{st.MainShieldMult} * a.GetMaxShieldPwr(static_cast<int16_t>(s)));
    }
    aftMult_ = st.FavorTargAftMult;
    aftAdd_ = st.FavorTargAftAdd;
    retreatMult_ = st.RetreatMult;
    retreatAdd_ = st.RetreatAdd;
    finalRndMult_ = st.FinalRndMult;
}

void PairData::buildOwnFire(Game& g, uint8_t A, uint8_t B, int rLo, int rHi) {
    rLo_ = std::clamp(rLo, 0, 255);
    rHi_ = std::clamp(rHi, rLo_, 255);
    ownFire_.clear();
    if (!canFire_) return;

    const StrategyRecord& st = g.Strategies[A];
    Weapon weapons[kMaxWeapons];
    const int n = collectWeapons(g.Ships[A], aEscaping_, weapons);
    const int nR = rHi_ - rLo_ + 1;

    // Chances to hit by weapon and range; weapons with the same chart and
    // status share them.
    std::vector<int16_t> cth(static_cast<size_t>(n * nR));
    for (int i = 0; i < n; ++i) {
        int same = -1;
        for (int j = 0; j < i && same < 0; ++j)
            if (weapons[j].chart == weapons[i].chart && weapons[j].status == weapons[i].status) same = j;
        for (int r = rLo_; r <= rHi_; ++r)
            cth[static_cast<size_t>(i * nR + r - rLo_)] =
                same >= 0 ? cth[static_cast<size_t>(same * nR + r - rLo_)]
                          : chanceAtRange(g, A, B, weapons[i].chart, weapons[i].status, r);
    }

    ownFire_.assign(static_cast<size_t>(2 * nR * 16), 0.0);
    for (int blocked = 0; blocked < 2; ++blocked)
        for (int r = rLo_; r <= rHi_; ++r)
            for (int arc = 0; arc < 16; ++arc)
                ownFire_[(static_cast<size_t>(blocked) * static_cast<size_t>(nR) + static_cast<size_t>(r - rLo_)) * 16 +
                         static_cast<size_t>(arc)] =
                    ownFireSum(weapons, n, st, r, arc, blocked != 0,
                               [&](int i) { return cth[static_cast<size_t>(i * nR + r - rLo_)]; });
}

}  // namespace detail

int32_t fnAI_EvaluatePosition(Game& g, uint8_t A, uint8_t B, uint8_t r0) {
    using namespace detail;
    const ShipClass& a = g.Ships[A];
    const ShipClass& b = g.Ships[B];
    PairData pd;
    pd.buildFixed(g, A, B);
    const int dX = b.Xpos - a.Xpos;
    const int dY = b.Ypos - a.Ypos;

    const uint8_t arcAB = arcOf(a.Facing, dX, dY);
    const int shB = resolvePick(shieldPick(b.Facing, pd.bShield, -dX, -dY), g.dice);
    const uint8_t arcBA = arcOf(b.Facing, -dX, -dY);
    const int shA = resolvePick(shieldPick(a.Facing, pd.aShield, dX, dY), g.dice);
    const uint8_t r = rangeOf(dX, dY);
    const bool blocked = modAssessments::fnIsBlockedAhead(g, A);

    double own = 0;
    if (pd.canFire()) {
        Weapon weapons[kMaxWeapons];
        const int n = collectWeapons(a, pd.aEscaping(), weapons);
        own = ownFireSum(weapons, n, g.Strategies[A], r, arcAB, blocked, [&](int i) {
            return modAssessments::fnGetChanceToHit(g, A, B, weapons[i].chart, weapons[i].status);
        });
    }
    const int trend = r > r0 ? 1 : r < r0 ? -1 : 0;
    const double W = pd.score(own, arcAB, arcBA, shB, shA, blocked, a.Ypos, a.Facing, trend);
    return finishEvaluation(pd, W, g.dice);
}

}  // namespace modAI_Movement
