#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>

#include "ai/default_strategy.h"
#include "ai/power.h"
#include "support/test_support.h"

using modAI_PowerAllocation::subAI_AllocatePower;
using modAI_PowerAllocation::subAI_ReinforceRandomShield;

namespace {

// Scripted draws, then `fallback` for every further draw; records every n asked.
class ScriptThen : public IRandomScript {
public:
    ScriptThen(std::initializer_list<double> v, double fallback = 0) : values_(v), fallback_(fallback) {}
    double next(double n) override {
        asked.push_back(n);
        if (values_.empty()) return checkedScriptedDraw(n, fallback_, used_++, "ScriptThen (its fallback)");
        const double v = values_.front();
        values_.pop_front();
        return checkedScriptedDraw(n, v, used_++, "ScriptThen");
    }
    size_t left() const { return values_.size(); }
    std::vector<double> asked;

private:
    std::deque<double> values_;
    double fallback_;
    size_t used_ = 0;
};

struct Scripted {
    Scripted(Game& g, std::initializer_list<double> v, double fallback = 0) : script(v, fallback), g_(g) {
        g.dice.setScript(&script);
    }
    ~Scripted() { g_.dice.setScript(nullptr); }
    ScriptThen script;
    Game& g_;
};

long countOf(const std::vector<double>& v, double n) { return std::count(v.begin(), v.end(), n); }

// A ship in slot 0 with 1:1 ratios, shields of 20 and an empty strategy.
ShipFixture plainShip(Game& g, uint8_t power) {
    ShipFixture f(g, 0);
    f.at(20, 30, 2).power(power).moveRatio(1, 1).shieldRatio(1, 1).maxShield(20);
    g.Strategies[0] = StrategyRecord{};
    return f;
}

int spent(const ShipClass& s) {
    int total = s.PwrToMove;
    for (uint8_t i = 0; i < s.Beams; ++i) total += s.GetCurBeamPwr(i);
    for (uint8_t i = 0; i < s.Torps; ++i) total += s.GetCurTorpPwr(i);
    for (uint8_t i = 0; i < 6; ++i) total += s.GetShieldAllocatedPower(i);
    return total;
}

}  // namespace

TEST(AiPower, ShipOutOfPlayIsLeftAlone) {
    Game g;
    ShipClass& s = plainShip(g, 20).beam(2, 1, 5);
    s.Status = 2;
    s.LetCurBeamPwr(0, 3);
    s.MovementPoints = 4;
    g.byAllocShip = 7;
    g.Strategies[0].InitMoveUpper = 5;
    Scripted d(g, {});
    subAI_AllocatePower(g, 0);
    EXPECT_EQ(g.byAllocShip, 7);
    EXPECT_EQ(s.GetCurBeamPwr(0), 3);
    EXPECT_EQ(s.MovementPoints, 4);
    EXPECT_EQ(g.Strategies[0].InitMoveUpper, 5);
    EXPECT_TRUE(d.script.asked.empty());
}

TEST(AiPower, StartsFromScratchAndRecordsTheTurnsSpeed) {
    Game g;
    ShipClass& s = plainShip(g, 6).moveRatio(2, 1).beam(2, 1, 5).torp(2, 1, 2, 8);
    s.LetCurBeamPwr(0, 4);
    s.LetCurTorpPwr(0, 2);
    s.LetShield(3, 9);
    s.MovementPoints = 7;
    s.PwrToMove = 11;
    s.SkillBonus_Power = 2;
    g.Strategies[0].InitMoveLower = 1;
    g.Strategies[0].InitMoveUpper = 3;
    Scripted d(g, {2});  // speed 1 + 2 = 3 purchases = 6 power
    subAI_AllocatePower(g, 0);
    EXPECT_EQ(g.byAllocShip, 0);
    EXPECT_EQ(s.PwrToMove, 6);
    EXPECT_EQ(s.MovementPoints, 3);
    EXPECT_EQ(s.RealMovesForTurn, 3);
    EXPECT_EQ(s.GetShield(3), 0);
    // 8 available: 6 to speed, the tube takes 2, nothing for the beam.
    EXPECT_EQ(s.GetCurTorpPwr(0), 2);
    EXPECT_EQ(s.GetCurBeamPwr(0), 0);
    EXPECT_EQ(s.AllocPwr, 0);
    EXPECT_EQ(d.script.asked, (std::vector<double>{2}));
}

TEST(AiPower, SpeedCutByEngineDamage) {
    struct Case {
        int16_t curPower;
        uint8_t lower, upper;
    };
    // MaxPower 30, MoveRatioPwr 2, record 5..9.
    const Case cases[] = {
        {25, 4, 8},   // lost 5: 2.5 rounds to 2, cut 1
        {23, 3, 7},   // lost 7: 3.5 rounds to 4, cut 2
        {29, 5, 9},   // lost 1: 0.5 rounds to 0
        {30, 5, 9},
        {21, 3, 7},   // lost 9: 4.5 rounds to 4, cut 2
        {40, 5, 9},   // power above the maximum is no loss
        {0, 0, 2},    // lost 30: cut 7, lower stops at 0
        {-200, 0, 1}, // lost 230: cut 57, no wrap
    };
    for (const auto& c : cases) {
        Game g;
        ShipClass& s = plainShip(g, 30).moveRatio(2, 1);
        s.CurPower = c.curPower;
        g.Strategies[0].InitMoveLower = 5;
        g.Strategies[0].InitMoveUpper = 9;
        subAI_AllocatePower(g, 0);
        EXPECT_EQ(g.Strategies[0].InitMoveLower, c.lower) << "power " << c.curPower;
        EXPECT_EQ(g.Strategies[0].InitMoveUpper, c.upper) << "power " << c.curPower;
    }
}

TEST(AiPower, SpeedCutsAddUpTurnAfterTurn) {
    Game g;
    ShipClass& s = plainShip(g, 30).moveRatio(2, 1);
    s.CurPower = 25;  // cut 1 a turn
    g.Strategies[0].InitMoveLower = 5;
    g.Strategies[0].InitMoveUpper = 9;
    for (int turn = 1; turn <= 11; ++turn) {
        subAI_AllocatePower(g, 0);
        EXPECT_EQ(g.Strategies[0].InitMoveLower, std::max(5 - turn, 0)) << "turn " << turn;
        EXPECT_EQ(g.Strategies[0].InitMoveUpper, std::max(9 - turn, 1)) << "turn " << turn;
        EXPECT_LE(s.MovementPoints, g.Strategies[0].InitMoveUpper);
    }
}

TEST(AiPower, CutAtOrAboveTheUpperSpeedLeavesZeroOrOnePurchase) {
    for (double roll : {0.0, 1.0}) {
        Game g;
        ShipClass& s = plainShip(g, 30).moveRatio(3, 2);
        s.CurPower = 10;  // lost 20: cut 10 / 3 = 3
        g.Strategies[0].InitMoveLower = 2;
        g.Strategies[0].InitMoveUpper = 3;
        Scripted d(g, {roll});
        subAI_AllocatePower(g, 0);
        EXPECT_EQ(d.script.asked.front(), 1);
        EXPECT_EQ(s.PwrToMove, 3 * roll);
        EXPECT_EQ(s.MovementPoints, 2 * roll);
    }
}

TEST(AiPower, SpeedPurchaseSaturatesInsteadOfWrapping) {
    Game g;
    ShipClass& s = plainShip(g, 255).moveRatio(60, 1);
    g.Strategies[0].InitMoveLower = 5;
    g.Strategies[0].InitMoveUpper = 5;  // 300 power would wrap to 44 as a Byte
    subAI_AllocatePower(g, 0);
    EXPECT_EQ(s.PwrToMove, 240);
    EXPECT_EQ(s.MovementPoints, 4);
}

TEST(AiPower, NoPowerLeftBuysNothing) {
    for (int16_t power : {0, -7}) {
        Game g;
        ShipClass& s = plainShip(g, 30).beam(2, 1, 5).torp(2, 1, 0, 8);
        s.CurPower = power;
        g.Strategies[0].InitMoveUpper = 4;
        g.Strategies[0].FavBeamArc = 15;
        g.Strategies[0].FavShieldUnits = 3;
        std::fill(std::begin(g.Strategies[0].FavActions), std::end(g.Strategies[0].FavActions), uint8_t{1});
        Scripted d(g, {}, 0);
        subAI_AllocatePower(g, 0);
        EXPECT_EQ(s.AllocPwr, 0);
        EXPECT_EQ(spent(s), 0);
        EXPECT_EQ(s.MovementPoints, 0);
        EXPECT_EQ(countOf(d.script.asked, 19), 3);  // favoured shields only: no closing draws
    }
}

TEST(AiPower, AllZeroActionsMakeExactlyAThousandDraws) {
    Game g;
    plainShip(g, 10);
    g.Strategies[0].FavActions[20] = 1;  // never drawn
    Scripted d(g, {0}, 19);               // speed 0, then the last drawable element every time
    subAI_AllocatePower(g, 0);
    EXPECT_EQ(d.script.asked.size(), 1001u);
    EXPECT_EQ(d.script.asked.front(), 1);
    EXPECT_EQ(countOf(d.script.asked, 19), 1000);
    EXPECT_EQ(g.Ships[0].AllocPwr, 10);  // left unallocated
}

TEST(AiPower, ShipWithoutBeamsDrawsOnlyTheActions) {
    Game g;
    plainShip(g, 10);
    std::fill(std::begin(g.Strategies[0].FavActions), std::end(g.Strategies[0].FavActions), uint8_t{2});
    g.Strategies[0].FavActions[1] = 3;
    g.Strategies[0].FavActions[2] = 5;
    Scripted d(g, {0, 1, 2}, 0);
    subAI_AllocatePower(g, 0);
    EXPECT_EQ(d.script.asked.size(), 1001u);
    EXPECT_EQ(countOf(d.script.asked, 19), 1000);
    EXPECT_EQ(spent(g.Ships[0]), 0);
}

TEST(AiPower, StatusFiltersOfEachStep) {
    Game g;
    ShipClass& s = plainShip(g, 100)
                       .beam(2, 1, 5)    // b0 operational, favoured arc
                       .beam(2, 1, 5)    // b1 repaired
                       .beam(8, 1, 5)    // b2 aft, not favoured
                       .beam(2, 1, 5)    // b3 inoperative
                       .beam(2, 1, 5)    // b4 damaged
                       .torp(2, 1, 3, 8) // t0 damaged, forward
                       .torp(2, 1, 3, 8) // t1 inoperative
                       .torp(1, 1, 3, 8) // t2 operational, port
                       .ship();
    s.LetbyStatus_Beam(1, 1);
    s.LetbyStatus_Beam(3, 3);
    s.LetbyStatus_Beam(4, 2);
    s.LetbyStatus_Torp(0, 2);
    s.LetbyStatus_Torp(1, 3);
    s.LetbyStatus_ShieldGenerator(3, 3);
    s.LetbyStatus_ShieldGenerator(4, 2);
    StrategyRecord& st = g.Strategies[0];
    st.FavBeamArc = 2;
    st.FavShieldUnits = 2;
    st.FavShield[0] = 3;  // generator inoperative: skipped
    st.FavShield[1] = 4;  // damaged generator still usable
    st.FavForeOrAft = 10;
    // speed 0; favoured shields k = 0, 1; the port tube's fore-or-aft draw; then actions (code 0).
    Scripted d(g, {0, 0, 1, 9}, 0);
    subAI_AllocatePower(g, 0);

    EXPECT_EQ(d.script.asked[0], 1);
    EXPECT_EQ(d.script.asked[1], 19);
    EXPECT_EQ(d.script.asked[2], 19);
    EXPECT_EQ(d.script.asked[3], 9);  // one draw: only the armed port tube asks
    EXPECT_EQ(countOf(d.script.asked, 9), 1);

    // Beams: the favoured operational one twice, the repaired, aft and damaged ones once, the inoperative never.
    EXPECT_EQ(s.GetCurBeamPwr(0), 2);
    EXPECT_EQ(s.GetCurBeamPwr(1), 1);
    EXPECT_EQ(s.GetCurBeamPwr(2), 1);
    EXPECT_EQ(s.GetCurBeamPwr(3), 0);
    EXPECT_EQ(s.GetCurBeamPwr(4), 1);
    // Tubes: damaged and operational armed, inoperative not.
    EXPECT_EQ(s.GetCurTorpPwr(0), 3);
    EXPECT_EQ(s.GetCurTorpPwr(1), 0);
    EXPECT_EQ(s.GetCurTorpPwr(2), 3);
    // Shields: favoured aft (damaged generator), fore behind t0, fore-port behind t2.
    EXPECT_EQ(s.GetShield(3), 0);
    EXPECT_EQ(s.GetShield(4), 1);
    EXPECT_EQ(s.GetShield(1), 3);
    EXPECT_EQ(s.GetShield(0), 3);
    EXPECT_EQ(s.GetShield(5), 0);
}

TEST(AiPower, TorpedoesWaitForANearScannerTarget) {
    for (int16_t y : {0, 1}) {  // range 32 and 31
        Game g;
        ShipClass& s = plainShip(g, 40).at(20, 64, 2).torp(15, 1, 3, 8);
        ShipFixture(g, 1).at(20, y, 2).side(1);
        s.ScannerTargetID = 1;
        Scripted d(g, {0}, 0);
        subAI_AllocatePower(g, 0);
        EXPECT_EQ(s.GetCurTorpPwr(0), y == 0 ? 0 : 3) << "y " << y;
    }
}

TEST(AiPower, OnePointPerBeamNeedsPowerForEveryMountedBeam) {
    for (uint8_t power : {2, 3}) {
        Game g;
        ShipClass& s = plainShip(g, power).beam(8, 1, 5).beam(8, 1, 5).beam(8, 1, 5);
        s.LetbyStatus_Beam(2, 3);  // counts as mounted, gets nothing
        Scripted d(g, {0}, 0);
        subAI_AllocatePower(g, 0);
        EXPECT_EQ(s.GetCurBeamPwr(0), power == 3 ? 1 : 0);
        EXPECT_EQ(s.GetCurBeamPwr(1), power == 3 ? 1 : 0);
        EXPECT_EQ(s.GetCurBeamPwr(2), 0);
    }
}

TEST(AiPower, RandomBeamAndTheShieldOnItsSide) {
    struct Case {
        uint8_t arc, foreOrAft, power;
        uint8_t shield;
        int16_t points;
    };
    const Case cases[] = {
        {1, 10, 3, 0, 2},  // port, fore always: 2 x ratio
        {1, 0, 4, 5, 3},   // port, aft always: 3 x ratio
        {4, 10, 4, 2, 3},  // starboard fore: 3 x ratio
        {4, 0, 4, 3, 3},   // starboard aft
        {2, 0, 3, 1, 2},   // forward
        {8, 0, 3, 4, 2},   // aft
    };
    for (const auto& c : cases) {
        Game g;
        ShipClass& s = plainShip(g, c.power).beam(c.arc, 1, 1);
        StrategyRecord& st = g.Strategies[0];
        std::fill(std::begin(st.FavActions), std::end(st.FavActions), uint8_t{2});
        st.FavForeOrAft = c.foreOrAft;
        // speed 0; then action k, beam b, d, and a side draw when the beam bears to a side.
        Scripted d(g, {0, 0, 0, 9, 5}, 0);
        subAI_AllocatePower(g, 0);
        SCOPED_TRACE(::testing::Message() << "arc " << int(c.arc) << " fore/aft " << int(c.foreOrAft));
        EXPECT_EQ(s.GetCurBeamPwr(0), 1);  // from the point per beam
        EXPECT_EQ(s.GetShield(c.shield), c.points);
        EXPECT_EQ(s.AllocPwr, 0);
        EXPECT_EQ(d.script.asked[2], 0);  // the beam draw: fnRandom(Beams - 1)
        EXPECT_EQ(d.script.asked[3], 9);
    }
}

TEST(AiPower, ShieldOnTheBeamsSideMayNeedPointsAlready) {
    for (bool holds : {false, true}) {
        Game g;
        ShipClass& s = plainShip(g, 10).beam(1, 1, 1);
        StrategyRecord& st = g.Strategies[0];
        std::fill(std::begin(st.FavActions), std::end(st.FavActions), uint8_t{2});
        st.FavForeOrAft = 10;
        st.FavPoweredShieldInWpnArc = 10;  // every d is below: only a shield with points gets more
        st.FavShieldUnits = holds ? 1 : 0;
        st.FavShield[0] = 0;
        Scripted d(g, {}, 0);
        subAI_AllocatePower(g, 0);
        // With points already in shield 0 every action adds 2 until the power is gone.
        EXPECT_EQ(s.GetShield(0), holds ? 9 : 0);
    }
}

TEST(AiPower, ForwardBeamsAction) {
    Game g;
    ShipClass& s = plainShip(g, 7).beam(2, 1, 9).beam(8, 1, 9).beam(3, 1, 9);
    std::fill(std::begin(g.Strategies[0].FavActions), std::end(g.Strategies[0].FavActions), uint8_t{5});
    Scripted d(g, {0}, 0);
    subAI_AllocatePower(g, 0);
    // 3 for the point per beam, then two rounds of the forward beams.
    EXPECT_EQ(s.GetCurBeamPwr(0), 3);
    EXPECT_EQ(s.GetCurBeamPwr(1), 1);
    EXPECT_EQ(s.GetCurBeamPwr(2), 3);
    EXPECT_EQ(s.AllocPwr, 0);
}

TEST(AiPower, ReinforcementWithAllShieldsEmptyMakesTenFailingTries) {
    Game g;
    ShipClass& s = plainShip(g, 10);
    s.AllocPwr = 10;
    Scripted d(g, {}, 0);
    subAI_ReinforceRandomShield(g, 0);
    std::vector<double> expect;
    for (int i = 0; i < 10; ++i) expect.insert(expect.end(), {5, 9});
    EXPECT_EQ(d.script.asked, expect);
    EXPECT_EQ(s.AllocPwr, 10);
}

TEST(AiPower, ReinforcementNextToAPoweredShield) {
    struct Case {
        std::initializer_list<double> draws;  // (shield, d) per try, then zeros
        uint8_t favoured;
        int16_t shield0;  // points in shield 0 before
        int tries;
        int placed;  // shield that got 2 x ratio, -1 for none
    };
    // Shield 1 holds 4 points; shields 0 and 2 lie beside it.
    const Case cases[] = {
        {{0, 9}, 5, 0, 1, 0},        // beside shield 1, d not below: placed
        {{0, 2, 2, 7}, 5, 0, 2, 2},  // d below and shield 0 empty: fails; shield 2 next
        {{0, 0}, 5, 2, 1, 0},        // d below, but shield 0 holds points itself
        {{1, 9}, 0, 0, 2, 0},        // shield 1's neighbours are empty: fails; then shield 0
        {{1, 9}, 5, 0, 10, -1},      // then zeros: shield 0 with d below every time
    };
    for (const auto& c : cases) {
        Game g;
        ShipClass& s = plainShip(g, 10).shieldRatio(2, 3);
        s.LetShield(1, 4);
        s.LetShield(0, c.shield0);
        s.AllocPwr = 10;
        g.Strategies[0].FavPoweredShield = c.favoured;
        Scripted d(g, c.draws, 0);
        subAI_ReinforceRandomShield(g, 0);
        SCOPED_TRACE(::testing::Message() << "case placing " << c.placed << " after " << c.tries);
        EXPECT_EQ(d.script.asked.size(), static_cast<size_t>(2 * c.tries));
        for (uint8_t i = 0; i < 6; ++i) {
            const int16_t before = i == 1 ? 4 : i == 0 ? c.shield0 : 0;
            EXPECT_EQ(s.GetShield(i), before + (i == c.placed ? 6 : 0)) << "shield " << int(i);
        }
        EXPECT_EQ(s.AllocPwr, c.placed == -1 ? 10 : 6);
    }
}

TEST(AiPower, PowerIsConservedAndNeverOverdrawn) {
    std::mt19937 rng(12345);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int round = 0; round < 300; ++round) {
        Game g;
        g.dice.seed(static_cast<uint64_t>(round) + 1);
        ShipFixture f(g, 0);
        f.at(20, 30, static_cast<int16_t>(pick(1, 6)))
            .power(static_cast<uint8_t>(pick(0, 80)))
            .moveRatio(static_cast<uint8_t>(pick(1, 4)), static_cast<uint8_t>(pick(1, 3)))
            .shieldRatio(static_cast<uint8_t>(pick(1, 3)), static_cast<uint8_t>(pick(1, 3)))
            .maxShield(static_cast<uint8_t>(pick(0, 30)));
        const int beams = pick(0, 8), torps = pick(0, 4);
        for (int i = 0; i < beams; ++i) f.beam(static_cast<uint8_t>(pick(0, 15)), 1, static_cast<uint8_t>(pick(1, 6)));
        for (int i = 0; i < torps; ++i) f.torp(static_cast<uint8_t>(pick(0, 15)), 1, static_cast<uint8_t>(pick(1, 8)), 8);
        ShipClass& s = f.ship();
        for (uint8_t i = 0; i < beams; ++i) s.LetbyStatus_Beam(i, static_cast<uint8_t>(pick(0, 3)));
        for (uint8_t i = 0; i < torps; ++i) s.LetbyStatus_Torp(i, static_cast<uint8_t>(pick(0, 3)));
        for (uint8_t i = 0; i < 6; ++i) s.LetbyStatus_ShieldGenerator(i, static_cast<uint8_t>(pick(0, 3)));
        s.CurPower = static_cast<int16_t>(s.MaxPower - pick(-5, 40));
        s.SkillBonus_Power = static_cast<uint8_t>(pick(0, 4));
        StrategyRecord st;
        std::vector<uint8_t> bytes(86);
        for (auto& b : bytes) b = static_cast<uint8_t>(pick(0, 255));
        st = recio::fromBytes<StrategyRecord>(bytes);  // any byte values, as a file may hold them
        if (round % 2 == 0) st.InitMoveUpper = static_cast<uint8_t>(pick(0, 12));
        const bool ordered = st.InitMoveLower <= st.InitMoveUpper;
        g.Strategies[0] = st;

        const int available = std::max(s.CurPower + s.SkillBonus_Power, 0);
        for (int turn = 0; turn < 2; ++turn) {
            for (uint8_t i = 0; i < 6; ++i) s.LetShieldAllocatedPower(i, 0);  // the turn's own reset
            subAI_AllocatePower(g, 0);
            SCOPED_TRACE(::testing::Message() << "round " << round << " turn " << turn);
            EXPECT_GE(s.AllocPwr, 0);
            EXPECT_EQ(spent(s) + s.AllocPwr, available);
            EXPECT_EQ(s.RealMovesForTurn, s.MovementPoints);
            for (uint8_t i = 0; i < s.Beams; ++i) EXPECT_LE(s.GetCurBeamPwr(i), s.GetBeamMaxPwr(i));
            for (uint8_t i = 0; i < 6; ++i) EXPECT_LE(s.GetShield(i), s.GetMaxShieldPwr(i));
            if (ordered) {
                EXPECT_LE(g.Strategies[0].InitMoveLower, g.Strategies[0].InitMoveUpper);
            }
        }
    }
}

// Records as a file may hold them: codes outside the ranges place nothing and never index out of range.
TEST(AiPower, AnAllZeroRecordBuysNoSpeedAndLeavesThePowerUnplaced) {
    Game g;
    ShipClass& s = plainShip(g, 18);
    Scripted d(g, {}, 0);
    subAI_AllocatePower(g, 0);
    EXPECT_EQ(s.MovementPoints, 0);
    EXPECT_EQ(spent(s), 0);
    EXPECT_EQ(s.AllocPwr, 18);
    EXPECT_EQ(countOf(d.script.asked, 19), 1000);
}

TEST(AiPower, OutOfRangeCodesPlaceNothing) {
    struct Case {
        uint8_t favBeamArc, favShield, action;
        int beamPower, shieldPoints;  // beam 0 (one more point from the point-per-beam step) and all shields
    };
    for (const Case c : {Case{16, 1, 0, 1, 1}, Case{15, 6, 6, 2, 0}, Case{255, 255, 255, 2, 0}, Case{2, 5, 200, 2, 1}}) {
        Game g;
        ShipClass& s = plainShip(g, 30).beam(2, 1, 5).beam(1, 1, 5);
        s.LetbyStatus_Beam(1, 3);
        StrategyRecord& st = g.Strategies[0];
        st.FavBeamArc = c.favBeamArc;
        std::fill(std::begin(st.FavShield), std::end(st.FavShield), c.favShield);
        st.FavShieldUnits = 1;
        std::fill(std::begin(st.FavActions), std::end(st.FavActions), c.action);
        Scripted d(g, {}, 0);
        subAI_AllocatePower(g, 0);
        SCOPED_TRACE(::testing::Message() << "arc " << int(c.favBeamArc) << " shield " << int(c.favShield) << " action "
                                          << int(c.action));
        EXPECT_EQ(s.GetCurBeamPwr(0), c.beamPower);
        int shields = 0;
        for (uint8_t i = 0; i < 6; ++i) shields += s.GetShield(i);
        EXPECT_EQ(shields, c.shieldPoints);
        EXPECT_EQ(s.MovementPoints, 0);
        EXPECT_EQ(spent(s) + s.AllocPwr, 30);
        EXPECT_EQ(countOf(d.script.asked, 19), 1 + 1000);  // one favoured shield, then every closing draw
    }
}

TEST(AiPower, ExtremeSpeedRangesStayWithinThePower) {
    struct Case { uint8_t lower, upper; int moves; };
    // The speed draw spans nothing when the lower bound is above the upper one.
    for (const Case c : {Case{255, 255, 20}, Case{9, 4, 9}, Case{0, 255, 20}}) {
        Game g;
        ShipClass& s = plainShip(g, 20);
        g.Strategies[0].InitMoveLower = c.lower;
        g.Strategies[0].InitMoveUpper = c.upper;
        const int span = c.lower <= c.upper ? c.upper - c.lower : 0;
        Scripted d(g, {static_cast<double>(span)}, 0);  // the highest speed the draw can give
        subAI_AllocatePower(g, 0);
        SCOPED_TRACE(::testing::Message() << int(c.lower) << ".." << int(c.upper));
        EXPECT_EQ(s.MovementPoints, c.moves);
        EXPECT_EQ(spent(s) + s.AllocPwr, 20);
        EXPECT_EQ(d.script.asked.front(), span);
    }
}
