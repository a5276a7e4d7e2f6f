#include <gtest/gtest.h>

#include <ctime>

#include "ai/breeding.h"
#include "ai/default_strategy.h"
#include "ai/power.h"
#include "ai/strategy.h"
#include "files/record_io.h"
#include "support/battle_support.h"
#include "game/game.h"
#include "support/test_support.h"

namespace {

struct BreedingScore : ::testing::Test {
    Game g;
    void ships(std::initializer_list<int> hulls) {
        uint8_t i = 0;
        for (int h : hulls) {
            ShipFixture f(g, i);
            f.hull(static_cast<uint8_t>(h)).power(0);
            f.ship().Crew = 0;
            ++i;
        }
    }
};

TEST_F(BreedingScore, RunningBestShipsAreCandidatesAndTheParentIsMutatedWithinLimits) {
    ships({100, 150, 120});
    auto& r = g.Strategies[1];
    r.InitMoveLower = 4;
    r.InitMoveUpper = 4;
    r.FavShield[3] = 5;
    r.FavShieldUnits = 255;
    r.FavForeOrAft = 9;
    // Parent draws: slot 5 is no candidate, slot 1 is. Then every mutation happens, each raising.
    ScriptedRandom dice{5, 1, 0, 1, 4, 1, 2, 3, 1, 0, 1, 0, 1};
    ScriptGuard guard(g, dice);
    modMainModule::subScoreBreedingRound(g);
    EXPECT_EQ(g.byBredShip, 1);
    EXPECT_EQ(g.byBreedCandidate[0], 255);
    EXPECT_EQ(g.byBreedCandidate[1], 255);
    EXPECT_EQ(g.byBreedCandidate[2], 0);
    EXPECT_EQ(g.iBreedScore[2], 120);
    EXPECT_EQ(r.InitMoveLower, 4);   // not above the upper
    EXPECT_EQ(r.InitMoveUpper, 5);
    EXPECT_EQ(r.FavShield[3], 0);    // 5 wraps to 0
    EXPECT_EQ(r.FavShieldUnits, 255);  // stays at its top
    EXPECT_EQ(r.FavForeOrAft, 9);
    EXPECT_EQ(dice.left(), 0u);
    EXPECT_EQ(dice.asked, (std::vector<double>{19, 19, 99, 1, 99, 1, 99, 19, 1, 99, 1, 99, 1}));
}

TEST_F(BreedingScore, LoweringWrapsTheShieldAndStopsAtZero) {
    ships({50});
    auto& r = g.Strategies[0];
    r.InitMoveLower = 0;
    r.FavShield[0] = 0;
    ScriptedRandom dice{0, 0, 0, 99, 1, 0, 0, 99, 99};
    ScriptGuard guard(g, dice);
    modMainModule::subScoreBreedingRound(g);
    EXPECT_EQ(g.byBredShip, 0);
    EXPECT_EQ(r.InitMoveLower, 0);
    EXPECT_EQ(r.FavShield[0], 5);
}

// Equal best scores make every one of them a candidate, wherever they stand.
TEST_F(BreedingScore, EqualScoresAreAllCandidates) {
    ships({120, 120, 90, 120, 110});
    // Parent draws: slot 2 and slot 4 are no candidates, slot 3 is. No mutation.
    ScriptedRandom dice{2, 4, 3, 99, 99, 99, 99, 99};
    ScriptGuard guard(g, dice);
    modMainModule::subScoreBreedingRound(g);
    EXPECT_EQ(g.byBredShip, 3);
    const uint8_t marks[] = {255, 255, 0, 255, 0};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(g.byBreedCandidate[i], marks[i]) << i;
    EXPECT_EQ(dice.left(), 0u);
}

// The file written holds the bred slot's record as play left it: the speed
// range the damage cut, then the mutation, even one that leaves the lower
// speed above the upper.
TEST(BreedingFile, HoldsTheRecordAsPlayedWithItsCutsAndMutation) {
    TempDataFolder tmp;
    Game g;
    g.SetProgramFolder(tmp.path());
    StrategyRecord played = modAI_Strategy::fnDefaultStrategy();
    played.InitMoveLower = 5;
    played.InitMoveUpper = 5;
    for (uint8_t i : {0, 1}) {
        ShipFixture f(g, i);
        f.hull(10).power(20).moveRatio(1, 1).shieldRatio(1, 1).maxShield(10).side(i);
        f.ship().IconName = i == 0 ? "Other" : "Hawk";
        g.Strategies[i] = played;
    }
    // Ship 1 lost 8 of its 20 power: its speed range is cut by 4.
    g.Ships[0].MaxPower = 12;
    g.Ships[0].CurPower = 12;
    g.Ships[1].CurPower = 12;
    for (uint8_t i : {0, 1}) modAI_PowerAllocation::subAI_AllocatePower(g, i);
    ASSERT_EQ(g.Strategies[1].InitMoveLower, 1);
    ASSERT_EQ(g.Strategies[1].InitMoveUpper, 1);

    // Equal scores: both are candidates; the parent is slot 1, whose upper speed is lowered.
    {
        ScriptedRandom dice{1, 99, 0, 0, 99, 99, 99};
        ScriptGuard guard(g, dice);
        modMainModule::subScoreBreedingRound(g);
        EXPECT_EQ(dice.left(), 0u);
    }
    ASSERT_EQ(g.byBredShip, 1);
    std::tm when{};
    when.tm_year = 126;
    when.tm_mday = 1;
    ASSERT_TRUE(modMainModule::subWriteStrategyFile(g, g.byBredShip, g.Ships[g.byBredShip].IconName, when));

    std::vector<uint8_t> bytes;
    ASSERT_TRUE(recio::readFileBytes(tmp.path() / "Strategies" / "Hawk_Bred20260101_000000.str", bytes));
    StrategyRecord want = played;
    want.InitMoveLower = 1;
    want.InitMoveUpper = 0;
    EXPECT_EQ(bytes, recio::toBytes(want));
}

TEST_F(BreedingScore, NoShipInPlayPicksNoParentAndDrawsNothing) {
    ships({80, 90});
    g.Ships[0].Status = 2;
    g.Ships[1].Status = 4;
    g.byBreedCandidate[15] = 255;  // left from an earlier battle
    ScriptedRandom dice;
    ScriptGuard guard(g, dice);
    modMainModule::subScoreBreedingRound(g);
    EXPECT_EQ(g.byBredShip, 255);
    EXPECT_TRUE(dice.asked.empty());
    EXPECT_EQ(g.byBreedCandidate[15], 0);
}

}  // namespace
