/*
 * Tests fnAI_AnnounceFire, the computer's choice for the ship in slot 0 of whether to fire this
 * phase, at which enemy, and the log line it writes. Each test builds a FireScene, adds enemies
 * and armed weapons, scripts the random draws through ScriptedRandom and ScriptGuard, then checks
 * the return value (1 fires, 0 holds), IsFiring, WeaponTargetID, the log text and the draws asked
 * for. A target's sum is chart percent times damage of the ready weapons that bear; the figures in
 * the tables show a crippling threshold of the last known hull times 1.2 for a draw of 0 and 1.5
 * for a draw of 30. A sum above 0.8 times damage is a good shot, and in the last phase the best
 * sum is fired anyway.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/fire_decision.h"
#include "rules/assessments.h"
#include "support/test_support.h"

using modAI_AnnounceFire::fnAI_AnnounceFire;

namespace {

// Empty log lines are dropped and the first ten characters of every other line are cut off; a
// non-empty line shorter than ten characters would make substr throw out_of_range.
std::vector<std::string> logTexts(const ShipClass& s) {
    std::vector<std::string> out;
    for (const auto& l : s.LogLines())
        if (!l.empty()) out.push_back(l.substr(10));
    return out;
}

using Lines = std::vector<std::string>;

// Reason suffixes are appended to "[FIRE]Firing at " plus the target's name; the two hold lines
// stand alone.
const std::string kCrippling = " (Crippling shot possible)";
const std::string kGoodShot = " (As good of a shot as I'm going to get)";
const std::string kBestShot = " (Taking best shot available before turn ends)";
const std::string kWaiting = "[FIRE]Holding fire (Waiting for a better shot)";
const std::string kNoTargets = "[FIRE]Holding fire (No suitable targets)";

// The firer in slot 0 faces up at (20, 30); enemies stand ahead at range 2
// ((20, 26), (18, 26), (22, 26)), none on a shield-sector boundary.
struct FireScene {
    Game g;
    FireScene() {
        // Phase 0 of last phase 4, so no scene counts as the last phase until lastPhase() is
        // called.
        g.iCurPhase = 0;
        g.byLastPhase = 4;
        ShipFixture(g, 0).at(20, 30, 2).side(0).name("Hunter");
    }
    ShipClass& firer() { return g.Ships[0]; }
    // Enemies face down (5); side defaults to 1, an enemy of slot 0, while side 0 makes a friend.
    // knownHull is what slot 0 believes the target's hull is, the base of its crippling threshold.
    ShipClass& enemy(uint8_t id, int16_t x, int16_t y, int16_t knownHull, uint8_t side = 1) {
        ShipFixture(g, id).at(x, y, 5).side(side).name("Enemy" + std::to_string(id));
        g.iLastKnownHull[0][id] = knownHull;
        return g.Ships[id];
    }
    // An armed tube: arc, firing chart, damage.
    void tube(uint8_t arc, uint8_t chart, uint8_t damage) {
        // The tube is appended as the newest mount, so Torps - 1 indexes it when it is powered to
        // 2.
        ShipFixture(g, 0).torp(arc, chart, 2, damage);
        firer().LetCurTorpPwr(static_cast<uint8_t>(firer().Torps - 1), 2);
    }
    // In the last phase, waiting becomes kBestShot, or kNoTargets when nothing bears.
    void lastPhase() { g.iCurPhase = g.byLastPhase; }
};

}  // namespace

TEST(AiFire, ShipOutOfPlayHoldsSilently) {
    FireScene f;
    f.enemy(1, 20, 26, 0);
    f.tube(15, 4, 10);
    // Status 1 makes the function return 0 and clear IsFiring with no log line and no draw.
    f.firer().Status = 1;
    f.firer().IsFiring = true;
    ScriptedRandom r;
    ScriptGuard guard(f.g, r);
    EXPECT_EQ(fnAI_AnnounceFire(f.g, 0), 0);
    EXPECT_FALSE(f.firer().IsFiring);
    EXPECT_TRUE(logTexts(f.firer()).empty());
    EXPECT_TRUE(r.asked.empty());
}

// Hold reasons stack in a fixed order: no power first, then sensors (2 damaged, 3 inoperative),
// then the grid (2 or 3); no case draws.
TEST(AiFire, HoldReasonsAndTheirCombinations) {
    struct Case {
        bool powered;
        uint8_t sensors, wpg;
        Lines lines;
    };
    const std::string none = "[FIRE]Holding fire (No powered weapons)";
    const std::string damaged = "[FIRE]Holding fire (Sensors are damaged)";
    const std::string inop = "[FIRE]Holding fire (Sensors are inoperative)";
    const std::string grid = "[FIRE]Holding fire (Weaponry Power Grid is down)";
    const Case cases[] = {
        {false, 0, 0, {none}},
        {true, 2, 0, {damaged}},
        {true, 3, 0, {inop}},
        {true, 0, 2, {grid}},
        {true, 0, 3, {grid}},
        {true, 2, 2, {damaged, grid}},
        {false, 2, 3, {none, damaged, grid}},
        {false, 3, 2, {none, inop, grid}},
    };
    for (const auto& c : cases) {
        FireScene f;
        f.enemy(1, 20, 26, 0);
        f.tube(15, 4, 10);
        if (!c.powered) f.firer().LetCurTorpPwr(0, 0);
        f.firer().byStatus_Sensors = c.sensors;
        f.firer().byStatus_WPG = c.wpg;
        f.firer().IsFiring = true;
        ScriptedRandom r;
        ScriptGuard guard(f.g, r);
        SCOPED_TRACE(::testing::Message() << "powered " << c.powered << " sensors " << int(c.sensors) << " grid "
                                          << int(c.wpg));
        EXPECT_EQ(fnAI_AnnounceFire(f.g, 0), 0);
        EXPECT_FALSE(f.firer().IsFiring);
        EXPECT_EQ(logTexts(f.firer()), c.lines);
        EXPECT_TRUE(r.asked.empty());
    }
}

// Status 2 marks the tube damaged; its power keeps the "No powered weapons" hold away, but it adds
// nothing to the sum, so the ship waits after one draw.
TEST(AiFire, PowerInADamagedWeaponStillCountsAsPowered) {
    // The powered-weapons total counts every mount; readiness only matters for the sums.
    FireScene f;
    f.enemy(1, 20, 26, 0);
    f.tube(15, 4, 10);
    f.firer().LetbyStatus_Torp(0, 2);
    ScriptedRandom r{0};
    ScriptGuard guard(f.g, r);
    EXPECT_EQ(fnAI_AnnounceFire(f.g, 0), 0);
    EXPECT_EQ(logTexts(f.firer()), Lines{kWaiting});
}

// Sensor status 1 holds nothing: 60% of 10 = 6 beats the threshold of 0 x 1.2, so this is a
// crippling shot.
TEST(AiFire, LockedSensorsDecideNormally) {
    FireScene f;
    f.enemy(1, 20, 26, 0);
    f.tube(15, 1, 10);
    f.firer().byStatus_Sensors = 1;
    ScriptedRandom r{0};
    ScriptGuard guard(f.g, r);
    EXPECT_EQ(fnAI_AnnounceFire(f.g, 0), 1);
    EXPECT_TRUE(f.firer().IsFiring);
    EXPECT_EQ(f.firer().WeaponTargetID, 1);
    EXPECT_EQ(logTexts(f.firer()), Lines{"[FIRE]Firing at Enemy1" + kCrippling});
}

// Only an enemy in play takes a threshold draw, so just the astern case asks once; friends, status
// 8 and an empty field ask nothing.
TEST(AiFire, NothingToShootAtWaitsOrGivesUpInTheLastPhase) {
    enum Kind { NoShips, FriendOnly, EnemyOutOfPlay, EnemyOutOfArc };
    for (Kind k : {NoShips, FriendOnly, EnemyOutOfPlay, EnemyOutOfArc}) {
        for (bool last : {false, true}) {
            FireScene f;
            f.tube(2, 4, 10);  // forward only
            int draws = 0;
            if (k == FriendOnly) f.enemy(1, 20, 26, 0, 0);
            if (k == EnemyOutOfPlay) f.enemy(1, 20, 26, 0).Status = 8;
            if (k == EnemyOutOfArc) {
                f.enemy(1, 20, 34, 0);  // astern
                ASSERT_EQ(modAssessments::fnGetArcCode(f.g, 0, 1) & 2, 0);
                draws = 1;
            }
            if (last) f.lastPhase();
            f.firer().IsFiring = true;
            ScriptedRandom r{0};
            ScriptGuard guard(f.g, r);
            SCOPED_TRACE(::testing::Message() << "kind " << k << " last " << last);
            EXPECT_EQ(fnAI_AnnounceFire(f.g, 0), 0);
            EXPECT_FALSE(f.firer().IsFiring);
            EXPECT_EQ(logTexts(f.firer()), Lines{last ? kNoTargets : kWaiting});
            EXPECT_EQ(r.asked.size(), static_cast<size_t>(draws));
        }
    }
}

TEST(AiFire, DecisionTable) {
    struct Case {
        uint8_t chart;       // firing chart of the one tube (range 2)
        uint8_t damage;
        // Hull 4 gives 4.8, rounded to 5, and hull 5 gives exactly 6; a sum of 6 beats 5 but not
        // 6.
        int16_t knownHull;   // threshold: hull x 1.2 with a draw of 0
        uint8_t helmBonus;
        int16_t casualties;
        bool last;
        int16_t result;
        std::string line;
    };
    const std::string at1 = "[FIRE]Firing at Enemy1";
    const Case cases[] = {
        // 60% of 10 = 6 against thresholds 5 and 6.
        {1, 10, 4, 0, 0, false, 1, at1 + kCrippling},
        {1, 10, 4, 0, 0, true, 1, at1 + kCrippling},
        {1, 10, 5, 0, 0, false, 0, kWaiting},
        {1, 10, 5, 0, 0, true, 1, at1 + kBestShot},
        // 90% of 10 = 9 > 0.8 x 10, whatever the phase.
        {4, 10, 100, 0, 0, false, 1, at1 + kGoodShot},
        {4, 10, 100, 0, 0, true, 1, at1 + kGoodShot},
        // 80% of 10 is exactly 0.8 x 10: not better.
        {3, 10, 100, 0, 0, false, 0, kWaiting},
        {3, 10, 100, 0, 0, true, 1, at1 + kBestShot},
        // A helm bonus of 10 raises both: 9 against 0.8 x 11 = 8.8.
        {3, 10, 100, 10, 0, false, 1, at1 + kGoodShot},
        // Casualties lower both: 7 against 0.8 x 9 = 7.2.
        {3, 10, 100, 0, 25, false, 0, kWaiting},
        // The crippling rule comes first even when the shot is also nearly best.
        {4, 10, 7, 0, 0, false, 1, at1 + kCrippling},
    };
    for (const auto& c : cases) {
        FireScene f;
        f.enemy(1, 20, 26, c.knownHull);
        f.tube(15, c.chart, c.damage);
        f.firer().SkillBonus_HelmMod = c.helmBonus;
        f.firer().Casualties = c.casualties;
        if (c.last) f.lastPhase();
        ScriptedRandom r{0};
        ScriptGuard guard(f.g, r);
        SCOPED_TRACE(::testing::Message() << "chart " << int(c.chart) << " hull " << c.knownHull << " last " << c.last);
        EXPECT_EQ(fnAI_AnnounceFire(f.g, 0), c.result);
        EXPECT_EQ(f.firer().IsFiring, c.result == 1);
        if (c.result == 1) {
            EXPECT_EQ(f.firer().WeaponTargetID, 1);
        }
        EXPECT_EQ(logTexts(f.firer()), Lines{c.line});
        // Each case asks exactly one threshold draw, passing 30, for its single enemy.
        EXPECT_EQ(r.asked, (std::vector<double>{30}));
    }
}

// A tie keeps the earlier slot for crippling and best shots, but the later slot wins among good
// shots; each enemy takes one draw.
TEST(AiFire, TiesBetweenEnemies) {
    struct Case {
        int16_t hull1, hull2;
        uint8_t chart;
        bool last;
        uint8_t target;
        std::string reason;
    };
    const Case cases[] = {
        {0, 0, 1, false, 1, kCrippling},     // equal sums above both thresholds: the earlier slot
        {100, 100, 4, false, 2, kGoodShot},  // both nearly best: the later slot
        {100, 100, 1, true, 1, kBestShot},   // equal best shots: the earlier slot
    };
    for (const auto& c : cases) {
        FireScene f;
        f.enemy(1, 18, 26, c.hull1);
        f.enemy(2, 22, 26, c.hull2);
        f.tube(15, c.chart, 10);
        if (c.last) f.lastPhase();
        ScriptedRandom r{0, 0};
        ScriptGuard guard(f.g, r);
        EXPECT_EQ(fnAI_AnnounceFire(f.g, 0), 1);
        EXPECT_EQ(f.firer().WeaponTargetID, c.target);
        EXPECT_EQ(logTexts(f.firer()), Lines{"[FIRE]Firing at Enemy" + std::to_string(c.target) + c.reason});
    }
}

TEST(AiFire, LargerSumWinsTheCripplingChoice) {
    FireScene f;
    f.enemy(1, 18, 26, 0);
    // At range 1, chart 1 gives 8 against 6; both beat threshold 0, and the larger sum wins
    // although it sits in the later slot.
    f.enemy(2, 20, 28, 0);  // range 1: 80% instead of 60%
    f.tube(15, 1, 10);
    ScriptedRandom r{0, 0};
    ScriptGuard guard(f.g, r);
    EXPECT_EQ(fnAI_AnnounceFire(f.g, 0), 1);
    EXPECT_EQ(logTexts(f.firer()), Lines{"[FIRE]Firing at Enemy2" + kCrippling});
}

// The tube's code of 253 counts as its damage, and the draw of 30 lifts the multiplier to 1.5.
TEST(AiFire, PlasmaTubeCountsItsCodeAsDamage) {
    // 60% of 253 = 151.8 against thresholds of 100 x 1.5 = 150 and 110 x 1.5 = 165.
    for (int16_t hull : {100, 110}) {
        FireScene f;
        f.enemy(1, 20, 26, hull);
        f.tube(15, 1, 253);
        ScriptedRandom r{30};
        ScriptGuard guard(f.g, r);
        EXPECT_EQ(fnAI_AnnounceFire(f.g, 0), hull == 100 ? 1 : 0);
        EXPECT_EQ(logTexts(f.firer()), Lines{hull == 100 ? "[FIRE]Firing at Enemy1" + kCrippling : kWaiting});
    }
}

TEST(AiFire, OneThresholdDrawPerEnemyInPlay) {
    FireScene f;
    f.enemy(1, 20, 26, 0);      // crippling at once
    f.enemy(2, 18, 26, 0, 0);   // a friend
    f.enemy(3, 22, 26, 0);
    // Friend slot 2 and status-2 slot 4 are skipped, leaving draws for slots 1, 3 and 5; arc 15
    // bears astern too.
    f.enemy(4, 20, 22, 0).Status = 2;
    f.enemy(5, 20, 34, 0);      // in play, weapons bear everywhere
    f.tube(15, 1, 10);
    ScriptedRandom r{0, 0, 0};
    ScriptGuard guard(f.g, r);
    EXPECT_EQ(fnAI_AnnounceFire(f.g, 0), 1);
    EXPECT_EQ(r.asked, (std::vector<double>{30, 30, 30}));
    EXPECT_EQ(f.firer().WeaponTargetID, 1);
}

TEST(AiFire, BeamBonusesCountTowardThePreviousTarget) {
    // Beam power 1 with bonus ranges 5, 0, 0. Measured toward itself (slot 0, range 0)
    // the beam does 4: 60% gives 2.4 over the threshold round(2 x 1.2) = 2. Measured
    // toward a far enemy it does 1: 0.6, below the threshold and below 0.8 x 1.
    for (uint8_t previous : {0, 2}) {
        FireScene f;
        f.enemy(1, 20, 26, 2);
        f.enemy(2, 20, 70, 100);  // 20 hexes astern
        // Beam with power 5 and bonus ranges 5, 0, 0; it is then given current power 1.
        ShipFixture(f.g, 0).beam(15, 1, 5, 5, 0, 0);
        f.firer().LetCurBeamPwr(0, 1);
        f.firer().WeaponTargetID = previous;
        ScriptedRandom r{0, 0};
        ScriptGuard guard(f.g, r);
        EXPECT_EQ(fnAI_AnnounceFire(f.g, 0), previous == 0 ? 1 : 0);
        EXPECT_EQ(logTexts(f.firer()), Lines{previous == 0 ? "[FIRE]Firing at Enemy1" + kCrippling : kWaiting});
        // Holding leaves WeaponTargetID at its previous value, 2.
        EXPECT_EQ(f.firer().WeaponTargetID, previous == 0 ? 1 : 2);
    }
}

TEST(AiFire, OnlyReadyWeaponsThatBearCount) {
    FireScene f;
    f.enemy(1, 20, 26, 0);
    // Arc 8 does not reach an enemy ahead; with the damaged tube and the unpowered beam the sum is
    // 0, which is not above threshold 0, so the ship waits.
    f.tube(8, 4, 10);   // aft: does not bear
    f.tube(15, 4, 10);  // bears, but damaged
    f.firer().LetbyStatus_Torp(1, 2);
    ShipFixture(f.g, 0).beam(15, 4, 5);  // bears, unpowered
    ScriptedRandom r{0};
    ScriptGuard guard(f.g, r);
    EXPECT_EQ(fnAI_AnnounceFire(f.g, 0), 0);
    EXPECT_EQ(logTexts(f.firer()), Lines{kWaiting});
}
