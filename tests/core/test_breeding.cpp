#include <gtest/gtest.h>

#include "ai/breeding.h"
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
