// The computer's position evaluation: hand-computed fixtures, the geometry
// it relies on, and equality with the plain evaluation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "ai/eval_pair.h"
#include "ai/evaluate.h"
#include "rules/assessments.h"
#include "rules/numeric.h"
#include "support/ai_reference.h"
#include "support/test_support.h"

using modAI_Movement::fnAI_EvaluatePosition;

namespace {

// A at (20, 30) heading up; B four rows straight ahead (range 2) heading down,
// so each is in the other's forward arc and each shows its fore shield.
// Standard weights, no weapons, no shields.
struct Duel {
    Game g;
    ShipFixture a{g, 0};
    ShipFixture b{g, 1};
    Duel() {
        ai_reference::setStandardWeights(g);
        a.at(20, 30, 2).side(0);
        b.at(20, 26, 5).side(1);
    }
    ShipClass& A() { return a.ship(); }
    ShipClass& B() { return b.ship(); }
    void beamA(uint8_t arc, uint8_t chart, uint8_t power, uint8_t opt) {
        a.beam(arc, chart, 5, opt);
        A().LetCurBeamPwr(static_cast<uint8_t>(A().Beams - 1), power);
    }
    void torpA(uint8_t arc, uint8_t chart, uint8_t damage) {
        a.torp(arc, chart, 2, damage);
        A().LetCurTorpPwr(static_cast<uint8_t>(A().Torps - 1), 2);
    }
    void blockAheadOfA() {
        g.MapElements[0].Xpos = A().Xpos;
        g.MapElements[0].Ypos = static_cast<int16_t>(A().Ypos - 2);
        g.MapElements[0].BlocksMovementFlag = true;
    }
    // Evaluates with the given draws; keeps what was asked.
    int32_t eval(uint8_t r0, std::initializer_list<double> draws) {
        ScriptedRandom script(draws);
        ScriptGuard guard(g, script);
        const int32_t v = fnAI_EvaluatePosition(g, 0, 1, r0);
        asked = script.asked;
        return v;
    }
    std::vector<double> asked;
};

}  // namespace

// Own fire 60% x 6 x (3 + 1) = 1440; B's beam shrinks it to 1296; A's shields
// add 6 x 10 + 2 x (5 + 7) + 1 x (4 + 3) = 91 (the aft 2 does not count):
// 1387; B in the forward arc: x 2 + 10 = 2784; random share of n = 139.2.
TEST(AiEvaluate, ThreatShrinksOnlyTheOwnFirePart) {
    Duel d;
    d.beamA(2, 1, 3, 2);
    d.b.beam(2, 10, 4);
    d.a.maxShield(20).shields({5, 10, 7, 3, 2, 4});
    EXPECT_EQ(d.eval(2, {7}), 2791);
    EXPECT_EQ(d.asked, (std::vector<double>{2784.0 / 20}));

    // A tube of B too: 1440 x 0.9 x 0.85 = 1101.6; + 91 = 1192.6; x 2 + 10 = 2395.2.
    d.b.torp(2, 10, 2, 8);
    EXPECT_EQ(d.eval(2, {0}), 2395);
    EXPECT_EQ(d.asked, (std::vector<double>{2395.2 / 20}));
}

TEST(AiEvaluate, FiredOrKnownUnpoweredWeaponsOfBDoNotThreaten) {
    Duel d;
    d.beamA(2, 1, 3, 2);  // 1440
    d.a.maxShield(20).shields({5, 10, 7, 3, 2, 4});
    d.b.beam(2, 10, 4).beam(2, 10, 4).torp(2, 10, 2, 8);  // nothing powered
    d.g.bBeamFired[1][0] = true;
    d.g.bTorpFired[1][0] = true;
    d.g.bKnowsBeams[0][1] = true;
    d.g.bKnowsTorps[0][1] = true;
    // No threat: A's shield towards B counts by its maximum, 6 x 20: 1560 -> 3130.
    EXPECT_EQ(d.eval(2, {0}), 3130);
    // Unknown power: beam 1 is assumed powered (1296 + 91 = 1387 -> 2784).
    d.g.bKnowsBeams[0][1] = false;
    EXPECT_EQ(d.eval(2, {0}), 2784);
}

TEST(AiEvaluate, KnownDownShieldOfBDoubles) {
    struct Case {
        bool known;
        int16_t shield;
        uint8_t generator;
        int32_t want;
    };
    // 1440 (x 2 + 10 = 2890 when B's fore shield is known to be down) + 120, then x 2 + 10.
    const Case cases[] = {
        {false, 0, 0, 3130}, {true, 0, 0, 6030}, {true, 5, 2, 6030}, {true, 5, 0, 3130}, {false, 5, 3, 3130},
    };
    for (const Case& c : cases) {
        Duel d;
        d.beamA(2, 1, 3, 2);
        d.a.maxShield(20);
        d.b.shields({9, c.shield, 9, 9, 9, 9});
        d.B().LetbyStatus_ShieldGenerator(1, c.generator);
        d.g.bKnowsShields[0][1] = c.known;
        EXPECT_EQ(d.eval(2, {0}), c.want) << c.known << " " << c.shield << " " << int(c.generator);
    }
}

TEST(AiEvaluate, AsternOfBDoubles) {
    Duel d;
    d.beamA(2, 1, 3, 2);
    d.a.maxShield(20);
    d.B().Facing = 2;  // B heads away: A sees its aft shield
    // (1440 + 120) x 2 = 3120; forward arc: x 2 + 10.
    EXPECT_EQ(d.eval(2, {0}), 6250);
}

TEST(AiEvaluate, OptimalRangeAddsOnePointOfPower) {
    Duel d;
    d.B().Ypos = 24;   // range 3: chart 1 gives 40%
    d.beamA(2, 1, 3, 3);
    EXPECT_EQ(d.eval(3, {0}), 40 * 6 * 4 * 2 + 10);
    ShipTestAccess::BeamOpt(d.A())[0] = 2;
    EXPECT_EQ(d.eval(3, {0}), 40 * 6 * 3 * 2 + 10);
}

TEST(AiEvaluate, PlasmaTubeWeighsItsCode) {
    Duel d;
    d.torpA(2, 1, 253);
    // 60 x 15 x 253 = 227700, x 2 + 10.
    EXPECT_EQ(d.eval(2, {0}), 455410);
}

// A blocking feature directly ahead: beams count nothing and tubes a quarter
// from range 9 on; at range 8 both count fully. Chart 25 gives 80% at 8 and 9.
TEST(AiEvaluate, BlockedAheadAtRangeEightAndNine) {
    for (const int range : {8, 9}) {
        for (const bool blocked : {false, true}) {
            Duel d;
            d.A().Ypos = 40;
            d.B().Ypos = static_cast<int16_t>(40 - 2 * range);
            d.beamA(2, 25, 2, 0);  // 80 x 6 x 2 = 960
            d.torpA(2, 25, 10);    // 80 x 15 x 10 = 12000
            if (blocked) d.blockAheadOfA();
            const int32_t own = blocked && range >= 9 ? 3000 : 12960;
            // The forward-arc rule needs the way ahead clear.
            EXPECT_EQ(d.eval(static_cast<uint8_t>(range), {0}), blocked ? own : own * 2 + 10) << range << blocked;
        }
    }
}

TEST(AiEvaluate, EscapingShipHeadsForTheBottomEdge) {
    struct Case {
        int16_t facing;
        bool blocked;
        int32_t want;
    };
    // No own fire while escaping. 6 x 10 (no threat) = 60; the range grows:
    // x 3 + 10 = 190; + 30 x 30 = 1090; heading down with a clear way: x 2,
    // and straight down x 1.2 more.
    const Case cases[] = {{5, false, 2616}, {4, false, 2180}, {6, false, 2180}, {3, false, 1090}, {5, true, 1090}};
    for (const Case& c : cases) {
        Duel d;
        d.A().Facing = c.facing;
        d.B().Ypos = 40;
        d.B().Facing = 2;
        d.beamA(15, 1, 3, 2);
        d.a.maxShield(10);
        d.g.ScenarioData.ShipSlots[0].EscapeFlag = 1;
        if (c.blocked) {
            d.g.MapElements[0].Xpos = 20;
            d.g.MapElements[0].Ypos = 32;
            d.g.MapElements[0].BlocksMovementFlag = true;
        }
        EXPECT_EQ(d.eval(4, {0}), c.want) << c.facing << c.blocked;
    }
}

TEST(AiEvaluate, ObjectiveAndRetreatRules) {
    // A unarmed: S = 6 x 10 = 60 from its shield towards B.
    {
        // B unique and escaping, closing in: x 3 + 10, then forward arc and
        // closing range: 190 -> 390 -> 1180.
        Duel d;
        d.a.maxShield(10);
        d.g.ScenarioData.ShipSlots[1].UniqueFlag = 1;
        d.g.ScenarioData.ShipSlots[1].EscapeFlag = 1;
        EXPECT_EQ(d.eval(3, {0}), 1180);
        d.g.ScenarioData.ShipSlots[1].EscapeFlag = 0;
        EXPECT_EQ(d.eval(3, {0}), 400);  // 60 -> 130 -> 400
    }
    {
        // A unable to fire, B's reply not closing: retreat x 2, then forward arc.
        Duel d;
        d.a.maxShield(10);
        d.beamA(2, 1, 3, 2);
        d.A().byStatus_WPG = 2;
        EXPECT_EQ(d.eval(2, {0}), 250);
        EXPECT_EQ(d.eval(1, {0}), 250);
        d.g.ScenarioData.ShipSlots[1].UniqueFlag = 1;  // never from a unique enemy
        EXPECT_EQ(d.eval(2, {0}), 130);
        d.g.ScenarioData.ShipSlots[1].UniqueFlag = 0;
        EXPECT_EQ(d.eval(3, {0}), (60 * 2 + 10) * 3 + 10);  // range fell: no retreat rule
    }
    {
        // A unique and the range grew: x 3 + 10; no forward-arc rule for a unique ship.
        Duel d;
        d.a.maxShield(10);
        d.beamA(2, 1, 3, 2);
        d.g.ScenarioData.ShipSlots[0].UniqueFlag = 1;
        EXPECT_EQ(d.eval(1, {0}), (1440 + 60) * 3 + 10);
    }
}

// 37.5 from a quarter tube: whole numbers and halves round to the even neighbour.
TEST(AiEvaluate, ResultRoundsHalfToEven) {
    Duel d;
    d.A().Ypos = 40;
    d.B().Ypos = 22;  // range 9: chart 2 gives 10%
    d.torpA(2, 2, 1);  // 10 x 15 x 1 = 150, a quarter: 37.5
    d.blockAheadOfA();
    EXPECT_EQ(d.eval(9, {0}), 38);
    EXPECT_EQ(d.asked, (std::vector<double>{37.5 / 20}));
    EXPECT_EQ(d.eval(9, {1}), 38);  // 38.5
    EXPECT_EQ(d.eval(9, {2}), 40);  // 39.5
}

TEST(AiEvaluate, ZeroDivisorMeansNoRandomShare) {
    Duel d;
    d.beamA(2, 1, 3, 2);
    d.b.beam(2, 10, 4);
    d.a.maxShield(20).shields({5, 10, 7, 3, 2, 4});
    d.g.Strategies[0].FinalRndMult = 0;
    EXPECT_EQ(d.eval(2, {}), 2784);
    EXPECT_TRUE(d.asked.empty());
}

TEST(AiEvaluate, ZeroScoreDrawsZero) {
    Duel d;
    d.B().Ypos = 34;  // behind A: no forward-arc rule
    EXPECT_EQ(d.eval(2, {0}), 0);
    EXPECT_EQ(d.asked, (std::vector<double>{0}));
    d.g.dice.seed(3);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(fnAI_EvaluatePosition(d.g, 0, 1, 2), 0);
}

// In one hex with equal shields each shield choice throws three dice, B's
// first; the last decides. B heads up-left (1): a 1 shows its aft shield.
TEST(AiEvaluate, SameHexDrawsThreeTimesPerShieldChoice) {
    Duel d;
    d.B().Xpos = 20;
    d.B().Ypos = 30;
    d.B().Facing = 1;
    d.a.maxShield(10);
    // Unarmed, no threat: 6 x 10 = 60; astern x 2; retreat x 2 (range held).
    EXPECT_EQ(d.eval(0, {0, 0, 1, 0, 0, 0, 0}), 240);
    EXPECT_EQ(d.asked, (std::vector<double>{1, 1, 1, 1, 1, 1, 12}));
    EXPECT_EQ(d.eval(0, {1, 1, 0, 1, 1, 1, 0}), 120);
    EXPECT_EQ(d.asked.back(), 6);
}

// ---- The geometry the fast evaluation uses gives what modAssessments gives ----

TEST(AiGeometry, MatchesAssessmentsEverywhere) {
    Game g;
    ShipFixture a(g, 0), b(g, 1);
    const int16_t shieldSets[3][6] = {{4, 4, 4, 4, 4, 4}, {0, 1, 2, 3, 4, 5}, {3, 1, 3, 1, 3, 1}};
    for (int dX = -30; dX <= 30; ++dX)
        for (int dY = -36; dY <= 36; ++dY) {
            const modAI_Movement::detail::Geo geo = modAI_Movement::detail::computeGeo(dX, dY);
            const modAI_Movement::detail::Geo* table = modAI_Movement::detail::GeoTable::instance().find(dX, dY);
            ASSERT_NE(table, nullptr);
            ASSERT_EQ(std::memcmp(&geo, table, sizeof geo), 0);
            a.at(40, 40, 1);
            b.at(static_cast<int16_t>(40 + dX), static_cast<int16_t>(40 + dY), 1);
            ASSERT_EQ(geo.range, modAssessments::fnGetRange(g, 0, 1)) << dX << "," << dY;
            for (int16_t F = 1; F <= 6; ++F) {
                a.ship().Facing = F;
                b.ship().Facing = F;
                ASSERT_EQ(geo.arcAB[F - 1], modAssessments::fnGetArcCode(g, 0, 1)) << dX << "," << dY << " " << F;
                ASSERT_EQ(geo.arcBA[F - 1], modAssessments::fnGetArcCode(g, 1, 0)) << dX << "," << dY << " " << F;
                for (const auto& set : shieldSets) {
                    for (uint8_t s = 0; s < 6; ++s) b.ship().LetShield(s, set[s]);
                    const auto pick = modAI_Movement::detail::shieldPickIn(F, set, geo.sectorOfA);
                    for (const double last : {0.0, 1.0}) {
                        ScriptedRandom script{last, last, last};
                        ScriptGuard guard(g, script);
                        const int16_t facing = modAssessments::fnGetShieldFacing(g, 0, 1);
                        ASSERT_EQ(script.asked.size(), pick.draws) << dX << "," << dY << " " << F;
                        ASSERT_EQ(facing - 1, pick.draws == 0 || last == 0 ? pick.idx0 : pick.idx1)
                            << dX << "," << dY << " " << F << " " << set[0] << set[1] << " last " << last;
                        if (pick.draws == 0) break;
                    }
                }
            }
        }
}

TEST(AiGeometry, FastRoundingIsHalfEven) {
    std::mt19937_64 rng(5);
    std::vector<double> values = {0.5, 1.5, 2.5, -0.5, -1.5, -2.5, 1e-300, -0.0, 2147483646.5, 2147483647.4,
                                  2147483647.5, -2147483648.4, -2147483648.5, 1e12, -1e12,
                                  std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN(), 4503599627370497.0};
    for (int i = 0; i < 100000; ++i) {
        values.push_back(std::uniform_real_distribution<double>(-1e6, 1e6)(rng));
        values.push_back(static_cast<double>(static_cast<int>(rng() % 2000000) - 1000000) / 4);
    }
    for (const double v : values) {
        const int64_t want = std::clamp<int64_t>(num::roundToInt(v), INT32_MIN, INT32_MAX);
        ASSERT_EQ(modAI_Movement::detail::roundToI32(v), want) << v;
    }
}

TEST(AiDice, JumpsAndStreamDrawsMatchSequentialDraws) {
    Dice a(77), b(77);
    for (const uint64_t n : {0u, 1u, 5u, 1000u}) {
        for (uint64_t i = 0; i < n; ++i) a.fnRandom(10);
        b.discard(n);
        ASSERT_EQ(a.state(), b.state());
    }
    uint64_t pos = b.streamPosition();
    for (int i = 0; i < 1000; ++i) {
        const double n = i * 0.37;
        ASSERT_EQ(a.fnRandom(n), Dice::drawAt(pos += b.streamStep(), n));
    }
}

// ---- Equality with the plain evaluation on random placements ----------------

TEST(AiEvaluate, SameAsThePlainEvaluation) {
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        ai_reference::BattleSpec spec;
        spec.ships = 6;
        spec.sides = 3;
        spec.stacking = true;
        spec.areaX = 12;
        spec.areaY = 12;
        spec.features = 4;
        spec.flagPercent = 25;
        spec.tiePercent = 50;
        spec.randomWeights = seed % 3 == 0;
        Game ref, fast;
        ai_reference::buildRandomBattle(ref, seed, spec);
        ai_reference::buildRandomBattle(fast, seed, spec);
        for (uint8_t A = 0; A < 6; ++A)
            for (uint8_t B = 0; B < 6; ++B) {
                if (A == B) continue;
                const auto r0 = static_cast<uint8_t>((A * 7 + B * 3 + seed) % 8);
                ASSERT_EQ(ai_reference::evaluate(ref, A, B, r0), fnAI_EvaluatePosition(fast, A, B, r0))
                    << "seed " << seed << " " << int(A) << "->" << int(B);
                ASSERT_EQ(ref.dice.state(), fast.dice.state());
            }
    }
}
