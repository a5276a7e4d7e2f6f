#include "ai/default_strategy.h"

#include "ai/strategy.h"

#include <algorithm>
#include <iterator>

namespace modAI_Strategy {

namespace {
// Shield numbers.
constexpr uint8_t FP = 0, F = 1, FS = 2, AS = 3, A = 4, AP = 5;
// Closing actions of the power allocation.
constexpr uint8_t MOVE = 1, BEAM_AND_SHIELD = 2, BEAM = 3, SHIELD = 4, FORWARD_BEAMS = 5;
// Arc bits.
constexpr uint8_t ARC_FORWARD = 2;

template <size_t N> void fill(uint8_t (&dst)[N], std::initializer_list<uint8_t> src) {
    std::copy(src.begin(), src.end(), std::begin(dst));
}
}  // namespace

StrategyRecord fnDefaultStrategy() {
    StrategyRecord r;
    // Speed, in movement purchases: enough to close and to turn.
    r.InitMoveLower = 4;
    r.InitMoveUpper = 8;
    // Favoured shields: the bow first, then its neighbours; some cover astern.
    fill(r.FavShield, {F, F, F, F, F, F, F, F, FP, FS, FP, FS, FP, FS, AP, AS, AP, AS, A, A, F});
    r.FavShieldUnits = 4;
    r.FavForeOrAft = 7;               // weapons on a side cover the fore shield of that side more often
    r.FavPoweredShieldInWpnArc = 5;   // half the time only a shield that already holds points gets more
    r.FavPoweredShield = 5;
    r.TorpOptLower = 0;
    r.TorpOptUpper = 0;
    r.FavBeamArc = ARC_FORWARD;
    r.FavBeamAmt = 0;
    // Closing actions: weapons first, shields next, a little extra speed.
    fill(r.FavActions, {FORWARD_BEAMS, FORWARD_BEAMS, FORWARD_BEAMS, FORWARD_BEAMS, FORWARD_BEAMS,
                        BEAM, BEAM, BEAM, BEAM,
                        BEAM_AND_SHIELD, BEAM_AND_SHIELD, BEAM_AND_SHIELD, BEAM_AND_SHIELD,
                        SHIELD, SHIELD, SHIELD, SHIELD,
                        MOVE, MOVE, MOVE,
                        FORWARD_BEAMS});
    modMainModule::subSetDefaultStrategyWeights(r);
    return r;
}

bool fnClampStrategy(StrategyRecord& r) {
    bool changed = false;
    auto clamp = [&changed](uint8_t& v, uint8_t lo, uint8_t hi) {
        const uint8_t c = std::clamp(v, lo, hi);
        changed |= c != v;
        v = c;
    };
    for (auto& s : r.FavShield) clamp(s, 0, 5);
    for (auto& a : r.FavActions) clamp(a, 1, 5);
    clamp(r.FavForeOrAft, 0, 10);
    clamp(r.FavPoweredShieldInWpnArc, 0, 10);
    clamp(r.FavPoweredShield, 0, 10);
    clamp(r.FavBeamArc, 0, 15);
    clamp(r.InitMoveLower, 0, r.InitMoveUpper);
    return changed;
}

}  // namespace modAI_Strategy
