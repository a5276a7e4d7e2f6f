/*
 * Checks ShipClass power handling: the Transfer methods that move AllocPwr into movement, beams,
 * tubes and shields; the log that subLogPowerAllocation writes; the readiness and targeting checks
 * for weapons; and subChooseWeaponsToFire. Ships are built with ShipFixture chains on a fresh Game
 * for each case. Movement and shield transfers lower a requested amount by the power ratio until
 * it fits, and their points are rounded with halves to even. Beams are capped at the room left
 * below their maximum, and tubes arm all at once or not at all. Weapon choice runs under a
 * ScriptGuard with a ScriptedRandom, whose dice.asked records the random query made.
 */
#include <gtest/gtest.h>

#include <functional>
#include <tuple>

#include "support/test_support.h"

namespace {

// Collects the text of each non-empty log line without its first ten characters, the prefix that
// PowerLog.LinesInTheirOrder checks on its own.
std::vector<std::string> logTexts(const ShipClass& s) {
    std::vector<std::string> out;
    for (const auto& l : s.LogLines())
        if (!l.empty()) out.push_back(l.substr(10));
    return out;
}

}  // namespace

// ---- Transfers ------------------------------------------------------------------

TEST(PowerTransfer, MovementStepsDownByTheRatioAndRoundsTheSumOnce) {
    // Each case gives the amount, the ratio of power to moves, the power left and the moves
    // before, then the power left, PwrToMove and moves after. The amount drops by ratioPwr until
    // it fits the power left. The moves it buys are added to the old moves before a single
    // rounding with halves to even. For example, 5 power at 2:1 buys 2.5 moves, so 0 + 2.5 is
    // stored as 2 while 1 + 2.5 = 3.5 is stored as 4.
    struct Case {
        uint8_t amt, ratioPwr, ratioMove;
        int16_t alloc;
        uint8_t movesBefore;
        int16_t allocAfter, toMoveAfter;
        uint8_t movesAfter;
    };
    // First row: 6 exceeds the 5 left, so it drops to 4, leaving 1 and buying 2 moves. Fifth row:
    // 5 with 0 left steps to 3, 1 and then -1, and stops having moved nothing.
    const Case cases[] = {
        {6, 2, 1, 5, 0, 1, 4, 2},     // drops to 4
        {6, 3, 2, 20, 1, 14, 6, 5},   // k x ratio buys k x moves
        {5, 2, 1, 20, 0, 15, 5, 2},   // 2.5 stored as 2
        {5, 2, 1, 20, 1, 15, 5, 4},   // 3.5 stored as 4
        {5, 2, 1, 0, 3, 0, 0, 3},     // an odd amount with nothing left ends at 0
        {4, 2, 1, -3, 0, -3, 0, 0},   // negative power left: nothing moves
        {6, 0, 1, 20, 0, 20, 0, 0},   // ratio 0 buys nothing
        {6, 2, 0, 20, 3, 14, 6, 3},   // no moves per power: the power still goes to movement
        {0, 2, 1, 20, 7, 20, 0, 7},
    };
    for (const auto& c : cases) {
        Game g;
        ShipClass& s = ShipFixture(g, 0).moveRatio(c.ratioPwr, c.ratioMove);
        s.AllocPwr = c.alloc;
        s.MovementPoints = c.movesBefore;
        s.TransferPwrToMovement(c.amt);
        SCOPED_TRACE(::testing::Message() << "amt " << int(c.amt) << " ratio " << int(c.ratioPwr) << ":"
                                          << int(c.ratioMove) << " alloc " << c.alloc);
        EXPECT_EQ(s.AllocPwr, c.allocAfter);
        EXPECT_EQ(s.PwrToMove, c.toMoveAfter);
        EXPECT_EQ(s.MovementPoints, c.movesAfter);
    }
}

// These beams are built with 5 as their maximum power. A transfer is cut to the room below the
// maximum and to AllocPwr. A beam at status 3 takes nothing, while one at status 2 still takes
// power. Power goes from 10 to 7, then to 5 (only 2 fit), then to 3 after beam 2, and to 0 when
// beam 3 asks for 9 and gets 3.
TEST(PowerTransfer, BeamTakesWhatFitsUnlessInoperative) {
    Game g;
    ShipClass& s = ShipFixture(g, 0).beam(2, 1, 5).beam(2, 1, 5).beam(2, 1, 5).beam(2, 1, 5);
    s.AllocPwr = 10;
    s.TransferPwrToBeam(3, 0);
    EXPECT_EQ(s.GetCurBeamPwr(0), 3);
    s.TransferPwrToBeam(4, 0);  // only 2 more fit
    EXPECT_EQ(s.GetCurBeamPwr(0), 5);
    EXPECT_EQ(s.AllocPwr, 5);
    s.TransferPwrToBeam(1, 0);  // at its maximum
    EXPECT_EQ(s.GetCurBeamPwr(0), 5);
    EXPECT_EQ(s.AllocPwr, 5);

    s.LetbyStatus_Beam(1, 3);
    s.TransferPwrToBeam(2, 1);
    EXPECT_EQ(s.GetCurBeamPwr(1), 0);
    s.LetbyStatus_Beam(2, 2);  // damaged beams still take power
    s.TransferPwrToBeam(2, 2);
    EXPECT_EQ(s.GetCurBeamPwr(2), 2);
    EXPECT_EQ(s.AllocPwr, 3);

    s.TransferPwrToBeam(9, 3);  // lowered to the power left
    EXPECT_EQ(s.GetCurBeamPwr(3), 3);
    EXPECT_EQ(s.AllocPwr, 0);

    // Never a negative transfer: no power left, or a beam above its maximum.
    s.AllocPwr = -2;
    s.LetCurBeamPwr(3, 0);
    s.TransferPwrToBeam(4, 3);
    EXPECT_EQ(s.GetCurBeamPwr(3), 0);
    EXPECT_EQ(s.AllocPwr, -2);
    s.AllocPwr = 4;
    // Beam 3 at 7 is above its maximum of 5, so the room is negative and nothing moves.
    s.LetCurBeamPwr(3, 7);
    s.TransferPwrToBeam(4, 3);
    EXPECT_EQ(s.GetCurBeamPwr(3), 7);
    EXPECT_EQ(s.AllocPwr, 4);
}

// A tube takes exactly its arming power (3 here, 9 for tube 2) and only once. An armed tube, a
// tube at status 3, or a tube whose arming power exceeds AllocPwr takes nothing, and no part of
// the power moves.
TEST(PowerTransfer, TubeArmsOnceWithItsArmingPower) {
    Game g;
    ShipClass& s = ShipFixture(g, 0).torp(2, 1, 3, 8).torp(2, 1, 3, 8).torp(2, 1, 9, 8);
    s.AllocPwr = 8;
    s.TransferPwrToTorp(0);
    EXPECT_EQ(s.GetCurTorpPwr(0), 3);
    EXPECT_EQ(s.AllocPwr, 5);
    s.TransferPwrToTorp(0);  // already armed
    EXPECT_EQ(s.GetCurTorpPwr(0), 3);
    EXPECT_EQ(s.AllocPwr, 5);
    s.LetbyStatus_Torp(1, 3);
    s.TransferPwrToTorp(1);
    EXPECT_EQ(s.GetCurTorpPwr(1), 0);
    s.TransferPwrToTorp(2);  // needs 9, has 5
    EXPECT_EQ(s.GetCurTorpPwr(2), 0);
    EXPECT_EQ(s.AllocPwr, 5);
}

TEST(PowerTransfer, ShieldStepsDownToWhatFits) {
    // Each case gives the amount, the ratio of power to points, the power left, the shield before,
    // the maximum and the generator status, then the power left, the shield, and the power counted
    // as given to that shield. Points are amount / ratioPwr x ratioPts, rounded. The amount drops
    // by ratioPwr until the points fit below the maximum, and nothing moves once it falls below 0.
    // First row: 4 buys 6 points, 5 + 6 = 11 exceeds 8, so only 2 power is spent, buying 3 points,
    // and the shield ends at 8.
    struct Case {
        uint8_t amt, ratioPwr, ratioPts;
        int16_t alloc, before;
        uint8_t max, genStatus;
        int16_t allocAfter, shieldAfter;
        uint8_t allocatedAfter;
    };
    const Case cases[] = {
        {4, 2, 3, 10, 5, 8, 0, 8, 8, 2},    // pts 6 lowered once to 3
        {6, 2, 3, 4, 0, 20, 0, 0, 6, 4},    // amount lowered to the power left
        {5, 2, 3, 3, 0, 20, 0, 0, 4, 3},    // odd amount: 3 power for R(4.5) = 4 points
        {1, 2, 3, 10, 8, 8, 0, 10, 8, 0},   // full shield: steps below 0 and ends
        {4, 2, 3, 10, 9, 8, 0, 10, 9, 0},   // above its maximum: nothing
        {0, 2, 3, 10, 0, 8, 0, 10, 0, 0},
        {4, 2, 3, 10, 0, 8, 3, 10, 0, 0},   // inoperative generator
        {4, 2, 3, 10, 0, 8, 2, 6, 6, 4},    // damaged generator still takes power
        {4, 0, 3, 10, 0, 8, 0, 10, 0, 0},   // ratio 0 buys nothing
        {4, 2, 0, 10, 0, 8, 0, 10, 0, 0},
        {4, 2, 3, -1, 0, 8, 0, -1, 0, 0},
    };
    for (const auto& c : cases) {
        Game g;
        ShipClass& s = ShipFixture(g, 0).shieldRatio(c.ratioPwr, c.ratioPts).maxShield(c.max);
        s.AllocPwr = c.alloc;
        s.LetShield(2, c.before);
        s.LetbyStatus_ShieldGenerator(2, c.genStatus);
        s.TransferPwrToShield(c.amt, 2);
        SCOPED_TRACE(::testing::Message() << "amt " << int(c.amt) << " ratio " << int(c.ratioPwr) << ":"
                                          << int(c.ratioPts) << " alloc " << c.alloc << " shield " << c.before);
        EXPECT_EQ(s.AllocPwr, c.allocAfter);
        EXPECT_EQ(s.GetShield(2), c.shieldAfter);
        EXPECT_EQ(s.GetShieldAllocatedPower(2), c.allocatedAfter);
        // Only the shield named in the transfer changes.
        for (uint8_t other : {0, 1, 3, 4, 5}) EXPECT_EQ(s.GetShield(other), 0);
    }
}

// Points are the power over the ratio, rounded halves to even: power that buys
// half a point buys none, yet it is spent and counted as given to the shield.
TEST(PowerTransfer, ShieldPointsRoundHalvesToEven) {
    struct Case {
        uint8_t amt;
        int16_t pts;
    };
    // At 2:1, 1 power is 0.5 point and rounds to 0, 3 is 1.5 and rounds to 2, 5 is 2.5 and rounds
    // to 2, and 7 is 3.5 and rounds to 4. Every amount is still taken from AllocPwr and added to
    // the shield's allocated power.
    for (const Case c : {Case{1, 0}, Case{3, 2}, Case{5, 2}, Case{7, 4}, Case{2, 1}}) {
        Game g;
        ShipClass& s = ShipFixture(g, 0).shieldRatio(2, 1).maxShield(30);
        s.AllocPwr = 10;
        s.TransferPwrToShield(c.amt, 4);
        SCOPED_TRACE(::testing::Message() << "amount " << int(c.amt));
        EXPECT_EQ(s.GetShield(4), c.pts);
        EXPECT_EQ(s.AllocPwr, 10 - c.amt);
        EXPECT_EQ(s.GetShieldAllocatedPower(4), c.amt);
    }
}

// The 8-bit power stores hold at 255 instead of wrapping.
TEST(PowerTransfer, EightBitStoresHoldAt255) {
    // AllocPwr 100 pays 10 to the shield and 10 to movement and ends at 80. Allocated power of 250
    // + 10 and moves of 250 + 10 both stop at 255, while PwrToMove shows the full 10.
    Game g;
    ShipClass& s = ShipFixture(g, 0).shieldRatio(1, 1).maxShield(255).moveRatio(1, 1);
    s.AllocPwr = 100;
    s.LetShieldAllocatedPower(1, 250);
    s.TransferPwrToShield(10, 1);
    EXPECT_EQ(s.GetShield(1), 10);
    EXPECT_EQ(s.GetShieldAllocatedPower(1), 255);
    s.MovementPoints = 250;
    s.TransferPwrToMovement(10);
    EXPECT_EQ(s.MovementPoints, 255);
    EXPECT_EQ(s.PwrToMove, 10);
    EXPECT_EQ(s.AllocPwr, 80);
}

// ---- The power log -----------------------------------------------------------------

TEST(PowerLog, LinesInTheirOrder) {
    // Lines come in the order tubes, beams, shields, then movement, numbered from 1. Entries with
    // no power are skipped, except movement. The turn and phase are set so the entry prefix
    // checked at the end is fixed.
    Game g;
    g.iTurnNumber = 3;
    g.iCurPhase = -1;
    ShipClass& s = ShipFixture(g, 0).torp(2, 1, 4, 8).torp(2, 1, 4, 8).beam(2, 1, 5).beam(2, 1, 5).beam(2, 1, 5);
    s.LetCurTorpPwr(1, 4);
    s.LetCurBeamPwr(0, 2);
    s.LetCurBeamPwr(2, 3);
    s.LetShieldAllocatedPower(0, 6);
    s.LetShieldAllocatedPower(5, 1);
    s.PwrToMove = 12;
    s.subLogPowerAllocation();
    const std::vector<std::string> expected = {
        "[POWR]Power allocation: 4 power allocated to torpedo 2",
        "[POWR]Power allocation: 2 power allocated to beam 1",
        "[POWR]Power allocation: 3 power allocated to beam 3",
        "[POWR]Power allocation: 6 power allocated to shield 1",
        "[POWR]Power allocation: 1 power allocated to shield 6",
        "[POWR]Power allocation: 12 power allocated to movement",
    };
    EXPECT_EQ(logTexts(s), expected);
    EXPECT_EQ(s.GetLogEntry(2).substr(0, 10), "03.0.001  ");
}

// Unpowered weapons log nothing, but the movement line appears even at 0.
TEST(PowerLog, ShipWithNothingLogsOnlyMovement) {
    Game g;
    ShipClass& s = ShipFixture(g, 0).torp(2, 1, 4, 8).beam(2, 1, 5);
    s.subLogPowerAllocation();
    EXPECT_EQ(logTexts(s), std::vector<std::string>{"[POWR]Power allocation: 0 power allocated to movement"});
}

// At a ratio of 2 power to 0 moves, 4 power buys no moves but still counts as movement power and
// is logged.
TEST(PowerLog, MovementBoughtAtNoMovesPerPowerIsLogged) {
    Game g;
    ShipClass& s = ShipFixture(g, 0).moveRatio(2, 0);
    s.AllocPwr = 9;
    s.TransferPwrToMovement(4);
    EXPECT_EQ(s.MovementPoints, 0);
    EXPECT_EQ(s.AllocPwr, 5);
    s.subLogPowerAllocation();
    EXPECT_EQ(logTexts(s), std::vector<std::string>{"[POWR]Power allocation: 4 power allocated to movement"});
}

// ---- Readiness and targets ----------------------------------------------------------

TEST(WeaponReadiness, StatusBelowTwoWithPower) {
    // Beams and tubes are ready at status 0 or 1 with power, and not ready at status 2 or 3 or
    // without power. Firing at all needs sensors at 0 or 1 and WPG at 0; a WPG of 1 already blocks
    // it.
    Game g;
    ShipClass& s = ShipFixture(g, 0).beam(2, 1, 5).torp(2, 1, 3, 8);
    const std::pair<uint8_t, bool> statuses[] = {{0, true}, {1, true}, {2, false}, {3, false}};
    for (auto [status, ready] : statuses) {
        s.LetbyStatus_Beam(0, status);
        s.LetbyStatus_Torp(0, status);
        s.LetCurBeamPwr(0, 1);
        s.LetCurTorpPwr(0, 3);
        EXPECT_EQ(s.fnTestCanBeamFire(0), ready) << int(status);
        EXPECT_EQ(s.fnTestCanTorpFire(0), ready) << int(status);
        s.LetCurBeamPwr(0, 0);
        s.LetCurTorpPwr(0, 0);
        EXPECT_FALSE(s.fnTestCanBeamFire(0));
        EXPECT_FALSE(s.fnTestCanTorpFire(0));
    }
    const std::tuple<uint8_t, uint8_t, bool> systems[] = {{0, 0, true}, {1, 0, true}, {2, 0, false},
                                                          {3, 0, false}, {0, 2, false}, {0, 1, false}};
    for (auto [sensors, wpg, ok] : systems) {
        s.byStatus_Sensors = sensors;
        s.byStatus_WPG = wpg;
        EXPECT_EQ(s.fnGetCanWeaponsBeFired(), ok) << int(sensors) << "/" << int(wpg);
    }
}

TEST(WeaponReadiness, CanHitShipTable) {
    // Firer faces up (2); ship 1 is the hex straight ahead, ship 2 straight behind,
    // ship 3 a friend ahead, ship 4 far ahead beyond every chart.
    struct Case {
        // Each case has a label, a change applied to the fresh game, the target slot and the
        // expected result.
        const char* what;
        std::function<void(Game&)> change;
        uint8_t target;
        bool result;
    };
    const std::vector<Case> cases = {
        {"enemy ahead, forward beam", [](Game&) {}, 1, true},
        {"range plays no part", [](Game&) {}, 4, true},
        {"itself", [](Game&) {}, 0, false},
        {"same side", [](Game&) {}, 3, false},
        {"target out of play", [](Game& g) { g.Ships[1].Status = 8; }, 1, false},
        {"target destroyed", [](Game& g) { g.Ships[1].Status = 2; }, 1, false},
        {"no weapon bears", [](Game&) {}, 2, false},
        {"aft tube bears", [](Game& g) { g.Ships[0].LetCurTorpPwr(0, 2); }, 2, true},
        {"aft tube damaged", [](Game& g) { g.Ships[0].LetCurTorpPwr(0, 2); g.Ships[0].LetbyStatus_Torp(0, 2); }, 2, false},
        {"beam unpowered", [](Game& g) { g.Ships[0].LetCurBeamPwr(0, 0); }, 1, false},
        {"beam damaged", [](Game& g) { g.Ships[0].LetbyStatus_Beam(0, 2); }, 1, false},
        {"beam repaired", [](Game& g) { g.Ships[0].LetbyStatus_Beam(0, 1); }, 1, true},
        {"sensors locked", [](Game& g) { g.Ships[0].byStatus_Sensors = 1; }, 1, true},
        {"sensors damaged", [](Game& g) { g.Ships[0].byStatus_Sensors = 2; }, 1, false},
        {"grid damaged", [](Game& g) { g.Ships[0].byStatus_WPG = 2; }, 1, false},
    };
    for (const auto& c : cases) {
        Game g;
        // The tube built with 8 as its first argument is the one the cases call the aft tube; it
        // starts unpowered. Ship 4 is on side 2, so it is an enemy of side 0.
        ShipFixture(g, 0).at(20, 30, 2).side(0).beam(2, 1, 5).torp(8, 1, 2, 8);
        ShipFixture(g, 1).at(20, 28, 2).side(1);
        ShipFixture(g, 2).at(20, 32, 2).side(1);
        ShipFixture(g, 3).at(20, 28, 2).side(0);
        ShipFixture(g, 4).at(20, -30, 2).side(2);
        // The beam is powered so that the baseline cases hit; "beam unpowered" sets it back to 0.
        g.Ships[0].LetCurBeamPwr(0, 3);
        c.change(g);
        // The table shows that range is not checked, that sensors at 1 still allow a hit, and that
        // a target at status 8 or 2 cannot be hit.
        EXPECT_EQ(g.Ships[0].fnCanHitShip(c.target), c.result) << c.what;
    }
}

// Each beam is built with three range values after its maximum of 9. Damage is the beam power plus
// 1 for each of those values that the range to WeaponTargetID does not exceed. At power 4: beam 0
// (0,0,0) gives 7 at range 0 and 4 at range 2; beam 1 (1,0,2) counts only the 2 at range 2, giving
// 5; beam 2 (4,6,8) counts all three, giving 7.
TEST(WeaponReadiness, BeamDamageAddsOnePerRangeItIsWithin) {
    Game g;
    ShipFixture(g, 0).at(20, 30, 2).beam(2, 1, 9, 0, 0, 0).beam(2, 1, 9, 1, 0, 2).beam(2, 1, 9, 4, 6, 8);
    ShipFixture(g, 1).at(20, 30, 2).side(1);  // same hex: range 0
    ShipFixture(g, 2).at(20, 26, 2).side(1);  // range 2
    ShipClass& s = g.Ships[0];
    for (uint8_t b = 0; b < 3; ++b) s.LetCurBeamPwr(b, 4);
    s.WeaponTargetID = 1;
    EXPECT_EQ(s.fnGetCurBeamDamage(0), 7);  // range 0 earns all three
    s.WeaponTargetID = 2;
    EXPECT_EQ(s.fnGetCurBeamDamage(0), 4);
    EXPECT_EQ(s.fnGetCurBeamDamage(1), 5);
    EXPECT_EQ(s.fnGetCurBeamDamage(2), 7);
    s.LetCurBeamPwr(2, 255);
    EXPECT_EQ(s.fnGetCurBeamDamage(2), 258);  // a 16-bit result
}

// Ship 0 on side 0 has enemies 1 and 4. Ship 1 on side 1 has enemies 0, 3 and 4. Ship 2, which is
// destroyed, is counted by neither.
TEST(WeaponReadiness, CountsEnemiesInPlay) {
    Game g;
    ShipFixture(g, 0).side(0);
    ShipFixture(g, 1).side(1);
    ShipFixture(g, 2).side(1).ship().Status = 2;
    ShipFixture(g, 3).side(0);
    ShipFixture(g, 4).side(3);
    EXPECT_EQ(g.Ships[0].fnDetermineNumberOfEnemies(), 2);
    EXPECT_EQ(g.Ships[1].fnDetermineNumberOfEnemies(), 3);
}

// ---- The computer's weapon choice ----------------------------------------------------

namespace {

// Firer 0 faces up at (20, 30); target 1 is the hex straight ahead (range 1, so
// chart 1 gives 80%) and its aft shield (index 4) faces the firer. The threshold
// is known shield points 7 + hull 0, times 1.5: R(10.5) = 10. Ship 2 is a second enemy.
struct ChoiceFixture {
    Game g;
    // A single scripted value; tests read dice.asked to see which random query the chooser made.
    ScriptedRandom dice{0};
    ScriptGuard guard{g, dice};
    ChoiceFixture() {
        ShipFixture(g, 0).at(20, 30, 2).side(0)
            .torp(2, 1, 2, 10).torp(8, 1, 2, 10).torp(2, 1, 2, 10).torp(2, 1, 2, 10).beam(2, 1, 5);
        ShipFixture(g, 1).at(20, 28, 2).side(1);
        ShipFixture(g, 2).at(40, 10, 2).side(1);
        // All four tubes and the beam are powered, so whether a weapon is ready depends only on
        // its arc and status.
        for (uint8_t t = 0; t < 4; ++t) g.Ships[0].LetCurTorpPwr(t, 2);
        g.Ships[0].LetCurBeamPwr(0, 3);
        g.Ships[0].WeaponTargetID = 1;
        g.Ships[1].LetShield(4, 7);
        g.bKnowsShields[0][1] = true;
        g.iLastKnownHull[0][1] = 0;
        // Phase 1 against a last phase of 4, so the last-phase rule stays off unless a test
        // changes it.
        g.iCurPhase = 1;
        g.byLastPhase = 4;
    }
    // The fire orders as tubes 0 to 3, then beam 0.
    std::vector<bool> orders() {
        std::vector<bool> o;
        for (uint8_t t = 0; t < 4; ++t) o.push_back(g.Ships[0].GetTorpToFire(t));
        o.push_back(g.Ships[0].GetBeamToFire(0));
        return o;
    }
};

}  // namespace

TEST(WeaponChoice, OrdersUntilTheExpectedDamageReachesTheThreshold) {
    ChoiceFixture f;
    f.g.Ships[0].subChooseWeaponsToFire();
    // Tube 1 does not bear (aft arc) and costs nothing; tubes 0 and 2 bring E to 8, then 16.
    EXPECT_EQ(f.orders(), (std::vector<bool>{true, false, true, false, false}));
    // The choice makes exactly one random query, asking with 30.
    EXPECT_EQ(f.dice.asked, std::vector<double>{30});
}

// With iCurPhase equal to byLastPhase, or with ship 1 the only enemy in play, every ready weapon
// that bears is ordered. Tube 1 still faces away, and tube 3, once damaged, is not ready.
TEST(WeaponChoice, LastPhaseOrSingleEnemyFiresEveryReadyWeapon) {
    {
        ChoiceFixture f;
        f.g.iCurPhase = 4;
        f.g.Ships[0].subChooseWeaponsToFire();
        EXPECT_EQ(f.orders(), (std::vector<bool>{true, false, true, true, true}));
    }
    {
        ChoiceFixture f;
        f.g.Ships[2].Status = 2;
        f.g.Ships[0].LetbyStatus_Torp(3, 2);  // damaged: not ready
        f.g.Ships[0].subChooseWeaponsToFire();
        EXPECT_EQ(f.orders(), (std::vector<bool>{true, false, true, false, true}));
    }
}

// Moving the target to range 5 keeps E at 0, so the threshold is never reached and every weapon
// that bears is ordered, though none can reach.
TEST(WeaponChoice, RangeIsNotTestedButAddsNothingBeyondTheChart) {
    ChoiceFixture f;
    f.g.Ships[1].Ypos = 20;  // range 5: beyond chart 1, chance 0, E stays 0
    f.g.Ships[0].subChooseWeaponsToFire();
    EXPECT_EQ(f.orders(), (std::vector<bool>{true, false, true, true, true}));
}
