/*
 * Tests for the firing charts and the hit-chance, range-bonus, plasma-damage and fatal-damage
 * rules. ChartDuel places ship 0 and ship 1 in the same column and sets their range by moving ship
 * 1's row, so each test can query the modAssessments functions for one firing ship and one target.
 * Options and skill or casualty values are set on the Game or the ships before each call. The
 * fatal-threshold tests install a ScriptedRandom through ScriptGuard, which fixes the single draw
 * and records what it was asked for.
 */
#include <gtest/gtest.h>

#include "rules/assessments.h"
#include "support/test_support.h"

using namespace modAssessments;

namespace {

// Attacker in slot 0 at the top of column 0, target in slot 1 straight below it
// at the given range (two rows per hex).
struct ChartDuel {
    Game g;
    ChartDuel() {
        ShipFixture(g, 0).at(0, 0, 5);
        ShipFixture(g, 1).at(0, 0, 2);
    }
    // Two rows per hex, so range 3 puts ship 1 at row 6 and range 0 leaves both ships in the same
    // hex.
    void range(int r) { g.Ships[1].Ypos = static_cast<int16_t>(2 * r); }
    ShipClass& attacker() { return g.Ships[0]; }
    ShipClass& target() { return g.Ships[1]; }
};

}  // namespace

// For each chart this checks several things: zero in the same hex, a multiple of 10 between 10 and
// 100 that never rises out to the longest range, and zero beyond it. The row total over ranges
// 1..30 must also match the listed sum, which pins every in-range value.
TEST(FiringCharts, RowsMatchTheirLongestRangeAndSum) {
    // Longest range and the sum of each row, chart 1..25.
    const std::pair<int, int> facts[25] = {
        {4, 200},   {10, 300},  {5, 290},   {5, 320},   {8, 360},   {8, 420},   {10, 460},
        {10, 550},  {12, 620},  {10, 670},  {15, 710},  {12, 740},  {14, 800},  {13, 820},
        {14, 870},  {18, 920},  {14, 920},  {16, 1000}, {16, 1050}, {18, 1070}, {20, 1100},
        {21, 1150}, {20, 1270}, {22, 1290}, {24, 1440}};
    ChartDuel d;
    for (int chart = 1; chart <= 25; ++chart) {
        const auto [longest, sum] = facts[chart - 1];
        d.range(0);
        EXPECT_EQ(fnGetChartToHit(d.g, 0, 1, static_cast<uint8_t>(chart)), 0) << "chart " << chart << " same hex";
        // previous starts above any chart value so range 1 always passes the non-rising check.
        int total = 0, previous = 1000;
        for (int r = 1; r <= 30; ++r) {
            d.range(r);
            const int v = fnGetChartToHit(d.g, 0, 1, static_cast<uint8_t>(chart));
            if (r <= longest) {
                EXPECT_GE(v, 10) << "chart " << chart << " range " << r;
                EXPECT_LE(v, 100) << "chart " << chart << " range " << r;
                EXPECT_EQ(v % 10, 0) << "chart " << chart << " range " << r;
                EXPECT_LE(v, previous) << "chart " << chart << " rises at range " << r;
            } else {
                EXPECT_EQ(v, 0) << "chart " << chart << " beyond its range at " << r;
            }
            previous = v;
            // Out-of-range zeros are added too, so the sum compares only the in-range entries.
            total += v;
        }
        EXPECT_EQ(total, sum) << "chart " << chart;
    }
}

TEST(FiringCharts, SpotValuesAndChartsOutsideTheTable) {
    struct { int chart, range, value; } spots[] = {
        {1, 1, 80},   {1, 4, 20},   {2, 2, 50},   {2, 10, 10},  {3, 5, 10},   {4, 3, 70},   {7, 8, 30},
        {10, 7, 60},  {13, 6, 70},  {13, 7, 60},  {16, 3, 80},  {16, 18, 10}, {17, 3, 100}, {22, 1, 90},
        {22, 21, 10}, {23, 4, 100}, {23, 19, 20}, {24, 21, 10}, {25, 9, 80},  {25, 24, 10}, {25, 25, 0}};
    ChartDuel d;
    for (auto s : spots) {
        d.range(s.range);
        EXPECT_EQ(fnGetChartToHit(d.g, 0, 1, static_cast<uint8_t>(s.chart)), s.value)
            << "chart " << s.chart << " range " << s.range;
    }
    // Chart numbers outside 1..25 give 0 at every range, the same hex included.
    for (int chart : {0, 26, 100, 255})
        for (int r = 0; r <= 25; ++r) {
            d.range(r);
            EXPECT_EQ(fnGetChartToHit(d.g, 0, 1, static_cast<uint8_t>(chart)), 0) << chart << " " << r;
        }
}

// The rows give the penalty bands: below 20 casualties 0, then 10, 20 and 30 per band of 20, and
// 100 from 70 up. Modified efficiency is efficiency minus penalty: 40 - 20 = 20 at 45 casualties,
// 40 - 100 = -60 at 70.
TEST(ChanceToHit, CasualtyPenaltyTable) {
    Game g;
    ShipClass& s = ShipFixture(g, 0).ship();
    const std::pair<int16_t, int16_t> rows[] = {{-40, 0}, {0, 0},   {19, 0},  {20, 10}, {39, 10},  {40, 20},
                                                {59, 20}, {60, 30}, {69, 30}, {70, 100}, {250, 100}, {32767, 100}};
    for (auto [cas, penalty] : rows) {
        s.Casualties = cas;
        EXPECT_EQ(s.DetermineCasualtyTHModifier(), penalty) << cas;
    }
    s.CrewEfficiency = 40;
    s.Casualties = 45;
    EXPECT_EQ(s.fnGetModifiedCrewEfficiency(), 20);
    s.Casualties = 70;
    EXPECT_EQ(s.fnGetModifiedCrewEfficiency(), -60);
}

// Each case is the chart value with the firing ship's modifiers applied. Casualties 20 on chart 3
// at range 1 give 100 - 10 = 90. Both speed options give 100 - 4 - 12 = 84. Repaired chart 1 at
// range 4 gives 20 - 10 = 10, and adding casualties 20 takes it to 0. Helm 10 can lift the result
// above 100.
TEST(ChanceToHit, ModifierTable) {
    struct Case {
        const char* what;
        int chart, range, status, helm, casualties, atkMoves, tgtMoves;
        bool optAtk, optTgt;
        int expected;
    } cases[] = {
        {"plain chart value", 8, 3, 0, 0, 0, 0, 0, false, false, 80},
        {"same hex", 3, 0, 0, 0, 0, 0, 0, false, false, 0},
        {"same hex, helm bonus", 3, 0, 0, 10, 0, 0, 0, false, false, 10},
        {"beyond range, helm bonus", 1, 5, 0, 10, 0, 0, 0, false, false, 10},
        {"beyond range", 1, 5, 0, 0, 0, 0, 0, false, false, 0},
        {"no clamp above 100", 3, 1, 0, 10, 0, 0, 0, false, false, 110},
        {"crew lost, helm bonus", 3, 1, 0, 10, 70, 0, 0, false, false, 10},
        {"casualties 19", 3, 1, 0, 0, 19, 0, 0, false, false, 100},
        {"casualties 20", 3, 1, 0, 0, 20, 0, 0, false, false, 90},
        {"casualties 69", 3, 1, 0, 0, 69, 0, 0, false, false, 70},
        {"repaired weapon", 3, 2, 1, 0, 0, 0, 0, false, false, 70},
        {"damaged weapon", 3, 1, 2, 10, 0, 0, 0, false, false, 0},
        {"inoperative weapon", 3, 1, 3, 10, 0, 0, 0, false, false, 0},
        {"both speed options", 3, 1, 0, 0, 0, 4, 6, true, true, 84},
        {"attacker speed only", 3, 1, 0, 0, 0, 4, 6, true, false, 96},
        {"target speed only", 3, 1, 0, 0, 0, 4, 6, false, true, 88},
        {"speed options off", 3, 1, 0, 0, 0, 4, 6, false, false, 100},
        {"floor at zero", 1, 4, 0, 0, 60, 0, 0, false, false, 0},
        {"repaired and floored", 1, 4, 1, 0, 0, 0, 0, false, false, 10},
        {"repaired below zero", 1, 4, 1, 0, 20, 0, 0, false, false, 0},
    };
    // A fresh duel per case keeps option flags and ship values from leaking between cases.
    for (const auto& c : cases) {
        ChartDuel d;
        d.range(c.range);
        d.attacker().SkillBonus_HelmMod = static_cast<uint8_t>(c.helm);
        d.attacker().Casualties = static_cast<int16_t>(c.casualties);
        d.attacker().RealMovesForTurn = static_cast<int16_t>(c.atkMoves);
        d.target().RealMovesForTurn = static_cast<int16_t>(c.tgtMoves);
        // The target's own penalties and bonus never count.
        d.target().Casualties = 90;
        d.target().SkillBonus_HelmMod = 10;
        d.g.optTHModAttackerSpeed = c.optAtk;
        d.g.optTHModTargetSpeed = c.optTgt;
        EXPECT_EQ(fnGetChanceToHit(d.g, 0, 1, static_cast<uint8_t>(c.chart), static_cast<uint8_t>(c.status)),
                  c.expected)
            << c.what;
    }
}

// The straight-line formula is (chart + 10 - range) * 5, with status 1 taking off 10. Chart 1 at
// range 20 gives (1 + 10 - 20) * 5 = -45, which is floored to 0.
TEST(ChanceToHit, StraightLineMethodWhenSelected) {
    ChartDuel d;
    d.range(2);
    d.g.optGeneralCTH = 1;
    EXPECT_EQ(fnGetChanceToHit(d.g, 0, 1, 1, 0), (1 + 10 - 2) * 5);
    EXPECT_EQ(fnGetChanceToHit(d.g, 0, 1, 25, 1), (25 + 10 - 2) * 5 - 10);
    d.range(20);
    EXPECT_EQ(fnGetChanceToHit(d.g, 0, 1, 1, 0), 0);  // never below 0
}

// Both mods are 0 while their options are off. When on, the firing ship loses 1 per move (4 gives
// -4) and the target 2 per move (6 gives -12). Swapping the other id leaves each result unchanged,
// so each mod reads only its own ship.
TEST(ChanceToHit, SpeedModifiersReadOnlyTheirOwnShip) {
    ChartDuel d;
    d.attacker().RealMovesForTurn = 4;
    d.target().RealMovesForTurn = 6;
    EXPECT_EQ(fnGetAttackerSpeedMod(d.g, 0, 1), 0);
    EXPECT_EQ(fnGetTargetSpeedMod(d.g, 0, 1), 0);
    d.g.optTHModAttackerSpeed = d.g.optTHModTargetSpeed = true;
    EXPECT_EQ(fnGetAttackerSpeedMod(d.g, 0, 1), -4);
    EXPECT_EQ(fnGetTargetSpeedMod(d.g, 0, 1), -12);
    EXPECT_EQ(fnGetAttackerSpeedMod(d.g, 0, 0), -4);
    EXPECT_EQ(fnGetTargetSpeedMod(d.g, 1, 1), -12);
}

// The id is rounded half to even: 1.4 gives ship 1 (helm 10), while 1.5 and 2.5 both give ship 2,
// whose helm 10 less the casualty penalty 20 at 45 casualties is -10. An id past the ship array
// throws std::out_of_range.
TEST(ChanceToHit, ToHitModifierTakesAnyNumericShipId) {
    Game g;
    ShipFixture(g, 0);
    ShipFixture(g, 1).ship().SkillBonus_HelmMod = 10;
    ShipClass& two = ShipFixture(g, 2).ship();
    two.SkillBonus_HelmMod = 10;
    two.Casualties = 45;
    EXPECT_EQ(fnGetToHitModifier(g, 0.0), 0);
    EXPECT_EQ(fnGetToHitModifier(g, 1.4), 10);
    EXPECT_EQ(fnGetToHitModifier(g, 1.5), -10);  // halves to even: ship 2
    EXPECT_EQ(fnGetToHitModifier(g, 2.5), -10);  // ship 2
    EXPECT_THROW(fnGetToHitModifier(g, 30.0), std::out_of_range);
}

// Each enabled test adds 1 when the range is within its limit. The first (3) always counts, the
// second (6) needs the +2 option and the third (2) the +3 option. At range 2 with only +3 that is
// 1 + 1 = 2; at range 5 with only +3 neither counts, giving 0.
TEST(BeamRangeBonus, ThreeIndependentTests) {
    Game g;
    // First range 3, second 6 (beyond the first), third 2.
    ShipFixture(g, 0).beam(2, 8, 5, 3, 6, 2);
    struct { bool plus2, plus3; int range, bonus; } cases[] = {
        {true, true, 0, 3},  {true, true, 2, 3},  {true, true, 3, 2},   {true, true, 5, 1},
        {true, true, 6, 1},  {true, true, 7, 0},  {false, false, 0, 1}, {false, false, 3, 1},
        {false, false, 4, 0}, {true, false, 2, 2}, {false, true, 2, 2},  {false, true, 5, 0},
    };
    for (auto c : cases) {
        g.optUseBeamPlus2Range = c.plus2;
        g.optUseBeamPlus3Range = c.plus3;
        EXPECT_EQ(fnGetBeamRangeBonus(g, 0, 0, static_cast<uint8_t>(c.range)), c.bonus)
            << c.plus2 << c.plus3 << " range " << c.range;
    }
}

// Codes 253..255 each have a damage table that is 0 at range 0 and past its last range; every
// other code gives 0 at any range.
TEST(PlasmaDamage, TablesAndEdges) {
    struct { int code, range, damage; } cases[] = {
        {253, 0, 0},  {253, 1, 24}, {253, 2, 20}, {253, 7, 8},   {253, 8, 4},   {253, 9, 0},
        {254, 0, 0},  {254, 1, 32}, {254, 4, 24}, {254, 14, 8},  {254, 15, 0},  {255, 0, 0},
        {255, 1, 28}, {255, 5, 24}, {255, 12, 16}, {255, 15, 12}, {255, 16, 0},  {252, 1, 0},
        {0, 1, 0},    {12, 3, 0},   {255, 255, 0},
    };
    for (auto c : cases)
        EXPECT_EQ(fnGetPlasmaTorpDamage(static_cast<uint8_t>(c.code), static_cast<uint8_t>(c.range)), c.damage)
            << c.code << " at " << c.range;
    const std::pair<int, int> sums[] = {{253, 120}, {254, 280}, {255, 324}};
    for (auto [code, sum] : sums) {
        int total = 0;
        // Summing over every byte range also catches any nonzero value past the spot checks.
        for (int r = 0; r <= 255; ++r) total += fnGetPlasmaTorpDamage(static_cast<uint8_t>(code), static_cast<uint8_t>(r));
        EXPECT_EQ(total, sum) << code;
    }
}

// The expected values fit the hull times 1.2 plus 0.01 per drawn point, rounded half to even in
// double precision, plus the facing shield. Hull 10 with draw 30 gives 15. Hull 5 with draw 10
// gives 6.5, which rounds to 6. A known shield adds its points (12 + 3) and an unknown one adds
// its maximum (12 + 9).
TEST(FatalDamageThreshold, ShieldKnowledgeAndDoublePrecision) {
    struct Case {
        const char* what;
        int hull, r;
        bool knowsShields;
        int16_t shieldNow;
        uint8_t shieldMax;
        int expected;
    } cases[] = {
        {"least factor", 10, 0, true, 0, 9, 12},
        {"greatest factor", 10, 30, true, 0, 9, 15},
        {"1.2 + 0.15 in doubles lies below 1.35", 10, 15, true, 0, 9, 13},
        {"product before the sum", 6, 5, true, 0, 9, 8},
        {"a half goes to even", 5, 10, true, 0, 9, 6},
        {"double, not float", 25, 18, true, 0, 9, 34},
        {"known shield counts its points", 10, 0, true, 3, 9, 15},
        {"unknown shield counts its maximum", 10, 0, false, 3, 9, 21},
        {"unknown hull", 0, 30, false, 0, 7, 7},
    };
    for (const auto& c : cases) {
        Game g;
        ShipFixture(g, 0).at(0, 0, 5);
        ShipFixture(g, 1).at(0, 4, 2).maxShield(c.shieldMax).shields({0, c.shieldNow});  // fore shield faces ship 0
        g.bKnowsShields[0][1] = c.knowsShields;
        g.iLastKnownHull[0][1] = static_cast<int16_t>(c.hull);
        ScriptedRandom dice{static_cast<double>(c.r)};
        ScriptGuard guard(g, dice);
        EXPECT_EQ(fnGetFatalDamageThreshold(g, 0, 1), c.expected) << c.what;
        // Each call makes exactly one draw, asked with 30.
        EXPECT_EQ(dice.asked, std::vector<double>{30}) << c.what;
    }
}

// Ship 1 faces away, so the shield toward ship 0 is its fifth (value 5). With hull 10 and draw 0
// that adds to 12, giving 17.
TEST(FatalDamageThreshold, UsesTheShieldThatFacesTheAttacker) {
    Game g;
    ShipFixture(g, 0).at(0, 0, 5);
    ShipFixture(g, 1).at(0, 4, 5).shields({1, 2, 3, 4, 5, 6});  // facing away: its aft shield faces ship 0
    g.bKnowsShields[0][1] = true;
    g.iLastKnownHull[0][1] = 10;
    ScriptedRandom dice{0};
    ScriptGuard guard(g, dice);
    EXPECT_EQ(fnGetFatalDamageThreshold(g, 0, 1), 5 + 12);
}
