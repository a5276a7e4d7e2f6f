// Firing charts, chance to hit, beam range bonus, plasma damage and the
// destroying-damage estimate.
#include <cstddef>

#include "rules/assessments.h"
#include "rules/numeric.h"
#include "game/game.h"

namespace {

// One row of a range table: the value at range 1, 2, ... up to `longest`;
// 0 at range 0 and beyond the longest range.
struct RangeRow {
    // Last range with a value, 24 at most; later entries of at are never read.
    uint8_t longest;
    uint8_t at[24];
};

// Range r reads at[r - 1]; range 0 and any range past longest give 0, so chart 1 (longest 4) gives
// 0 at range 5.
uint8_t lookup(const RangeRow& row, uint8_t range) {
    if (range == 0 || range > row.longest) return 0;
    return row.at[range - 1];
}

// Firing charts 1..25: chance to hit in percent by range.
constexpr RangeRow kFiringCharts[25] = {
    /*  1 */ {4, {80, 60, 40, 20}},
    /*  2 */ {10, {50, 50, 40, 40, 30, 30, 20, 20, 10, 10}},
    /*  3 */ {5, {100, 80, 60, 40, 10}},
    /*  4 */ {5, {100, 90, 70, 50, 10}},
    /*  5 */ {8, {80, 70, 60, 50, 40, 30, 20, 10}},
    /*  6 */ {8, {100, 90, 70, 60, 40, 30, 20, 10}},
    /*  7 */ {10, {70, 70, 60, 60, 50, 50, 40, 30, 20, 10}},
    /*  8 */ {10, {100, 90, 80, 70, 60, 50, 40, 30, 20, 10}},
    /*  9 */ {12, {80, 80, 70, 70, 60, 60, 50, 50, 40, 30, 20, 10}},
    /* 10 */ {10, {100, 100, 90, 90, 80, 80, 60, 40, 20, 10}},
    /* 11 */ {15, {80, 80, 70, 70, 60, 60, 50, 50, 40, 40, 30, 30, 20, 20, 10}},
    /* 12 */ {12, {100, 100, 90, 90, 80, 70, 60, 50, 40, 30, 20, 10}},
    /* 13 */ {14, {100, 90, 80, 70, 70, 70, 60, 60, 50, 50, 40, 30, 20, 10}},
    /* 14 */ {13, {100, 100, 90, 90, 80, 80, 70, 60, 50, 40, 30, 20, 10}},
    /* 15 */ {14, {100, 100, 90, 90, 80, 80, 70, 60, 50, 50, 40, 30, 20, 10}},
    /* 16 */ {18, {80, 80, 80, 70, 70, 70, 60, 60, 60, 50, 50, 40, 40, 30, 30, 20, 20, 10}},
    /* 17 */ {14, {100, 100, 100, 90, 90, 80, 80, 70, 60, 50, 40, 30, 20, 10}},
    /* 18 */ {16, {100, 100, 90, 90, 80, 80, 70, 70, 60, 60, 50, 50, 40, 30, 20, 10}},
    /* 19 */ {16, {100, 100, 100, 90, 90, 80, 80, 70, 70, 60, 60, 50, 40, 30, 20, 10}},
    /* 20 */ {18, {100, 100, 90, 90, 80, 80, 70, 70, 60, 60, 50, 50, 40, 40, 30, 30, 20, 10}},
    /* 21 */ {20, {100, 100, 90, 90, 80, 80, 70, 70, 60, 60, 50, 50, 40, 40, 30, 30, 20, 20, 10, 10}},
    /* 22 */ {21, {90, 90, 80, 80, 80, 70, 70, 70, 60, 60, 60, 50, 50, 50, 40, 40, 30, 30, 20, 20, 10}},
    /* 23 */ {20, {100, 100, 100, 100, 90, 90, 80, 80, 70, 70, 60, 60, 50, 50, 40, 40, 30, 30, 20, 10}},
    /* 24 */ {22, {100, 100, 100, 90, 90, 90, 80, 80, 70, 70, 60, 60, 50, 50, 40, 40, 30, 30, 20, 20, 10, 10}},
    /* 25 */ {24, {100, 100, 100, 90, 90, 90, 80, 80, 80, 70, 70, 70, 60, 60, 50, 50, 40, 40, 30, 30, 20, 20, 10, 10}},
};

// Plasma torpedo damage by range, for the damage codes 253, 254 and 255.
constexpr RangeRow kPlasmaDamage[3] = {
    /* 253 */ {8, {24, 20, 20, 16, 16, 12, 8, 4}},
    /* 254 */ {14, {32, 32, 32, 24, 24, 24, 20, 20, 16, 16, 12, 12, 8, 8}},
    /* 255 */ {15, {28, 28, 28, 28, 24, 24, 24, 24, 20, 20, 20, 16, 16, 12, 12}},
};

// Chart numbers 0 and above 25 give 0, the same as a range off the chart.
uint8_t chartValue(uint8_t chart, uint8_t range) {
    if (chart < 1 || chart > 25) return 0;
    return lookup(kFiringCharts[chart - 1], range);
}

}  // namespace

namespace modAssessments {

// The bare chart value at the ships' hex range, e.g. 60 for chart 5 at range 3.
uint8_t fnGetChartToHit(const Game& g, uint8_t attacker, uint8_t target, uint8_t chart) {
    return chartValue(chart, fnGetRange(g, attacker, target));
}

// Chance in percent: the chart value (or a line over chart and range when optGeneralCTH is 1),
// plus the speed modifiers and helm bonus, less the casualty modifier, then the weapon status.
// Chart 8 at range 4 gives 70 either way; with both speed options on, an attacker that made 3
// moves and a target that made 2 bring it to 70 - 3 - 4 = 63, and status 1 to 53. Only a floor of
// 0 is kept, so bonuses can pass 100.
int16_t fnGetChanceToHit(const Game& g, uint8_t attacker, uint8_t target, uint8_t chart, uint8_t weaponStatus) {
    const uint8_t range = fnGetRange(g, attacker, target);
    const ShipClass& a = g.Ships.at(attacker);
    // Method 1 is a straight line over chart and range; 0, the only one set, is the table.
    int16_t c = g.optGeneralCTH == 1 ? num::wrapI16((int{chart} + 10 - range) * 5) : chartValue(chart, range);
    c = num::wrapI16(c + fnGetAttackerSpeedMod(g, attacker, target) + fnGetTargetSpeedMod(g, attacker, target) -
                     a.DetermineCasualtyTHModifier() + a.SkillBonus_HelmMod);
    if (weaponStatus == 1) c = num::wrapI16(c - 10);
    if (weaponStatus >= 2) c = 0;
    // A line value past the chart's reach, as chart 1 at range 12 gives (1 + 10 - 12) * 5 = -5,
    // ends at 0 here too.
    if (c < 0) c = 0;
    return c;
}

int16_t fnGetAttackerSpeedMod(const Game& g, uint8_t attacker, uint8_t /*target*/) {
    if (!g.optTHModAttackerSpeed) return 0;
    return num::wrapI16(-static_cast<int>(g.Ships.at(attacker).RealMovesForTurn));
}

// Double the attacker's rate: a target that made 4 moves costs 8.
int16_t fnGetTargetSpeedMod(const Game& g, uint8_t /*attacker*/, uint8_t target) {
    if (!g.optTHModTargetSpeed) return 0;
    return num::wrapI16(-2 * static_cast<int>(g.Ships.at(target).RealMovesForTurn));
}

// The ID comes as a double and is rounded first; the result is helm bonus less casualty modifier,
// the same two terms fnGetChanceToHit applies.
int16_t fnGetToHitModifier(Game& g, double ship) {
    const int64_t id = num::roundToInt(ship);
    if (id < 0 || id >= static_cast<int64_t>(g.Ships.size())) shipIndexError("ship", static_cast<long>(id));
    const ShipClass& s = g.Ships[static_cast<size_t>(id)];
    return num::wrapI16(s.SkillBonus_HelmMod - s.DetermineCasualtyTHModifier());
}

// One point per band the range is within: the optimum range always, the +2 and +3 ranges only with
// their options on, so the bonus is 0..3.
int16_t fnGetBeamRangeBonus(const Game& g, uint8_t ship, uint8_t beam, uint8_t range) {
    const ShipClass& s = g.Ships.at(ship);
    int16_t bonus = 0;
    if (range <= s.GetBeamOpt(beam)) ++bonus;
    if (g.optUseBeamPlus2Range && range <= s.GetBeamPlus2Range(beam)) ++bonus;
    if (g.optUseBeamPlus3Range && range <= s.GetBeamPlus3Range(beam)) ++bonus;
    return bonus;
}

// Codes 253, 254 and 255 pick rows 0..2 of kPlasmaDamage, so code 254 at range 3 gives 32; any
// lower code gives 0.
uint8_t fnGetPlasmaTorpDamage(uint8_t code, uint8_t range) {
    if (code < 253) return 0;
    return lookup(kPlasmaDamage[code - 253], range);
}

// The attacker's view of the target's facing shield plus the last known hull times a factor of
// 1.20..1.50 set by one random draw.
int16_t fnGetFatalDamageThreshold(Game& g, uint8_t attacker, uint8_t target) {
    if (attacker >= g.Ships.size()) shipIndexError("ship", attacker);
    if (target >= g.Ships.size()) shipIndexError("ship", target);
    const int16_t f = fnGetShieldFacing(g, attacker, target);
    const ShipClass& t = g.Ships[target];
    const int shieldIndex = f - 1;
    // Known shields use that shield's current strength, unknown ones its maximum power; facing
    // 1..6 becomes index 0..5.
    const double s = g.bKnowsShields[attacker][target] ? t.GetShield(static_cast<uint8_t>(shieldIndex))
                                                       : t.GetMaxShieldPwr(static_cast<int16_t>(shieldIndex));
    const double r = g.fnRandom(30);
    // Factor first, then the product, then the sum, each in double precision.
    const double factor = 1.2 + r / 100.0;
    const double hullTerm = static_cast<double>(g.iLastKnownHull[attacker][target]) * factor;
    // A shield of 10, a hull of 20 and a draw of 15 give 10 + 20 * 1.35 = 37.
    return num::roundI16(s + hullTerm);
}

}  // namespace modAssessments
