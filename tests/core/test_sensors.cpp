/*
 * Tests of the sensor knowledge tables in Game. bKnows* flags and iLastKnown* values are indexed
 * [observer][target]. subResetSensors clears flags of ships in use and re-aims ScannerTargetID at
 * the nearest enemy, and computer ships roll to lock. subSensorPhase draws one common roll per
 * phase, reveals one random item to each observer whose skill reaches the roll, writes a log line
 * and stores the value, then shares full knowledge among friends whose communications work.
 * subUpdateScannedValues refreshes last known values for enemy items already known. ScriptedRandom
 * records each bound asked, so tests check the exact number of draws.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/sensors.h"
#include "support/test_support.h"

namespace {

// The seven knowledge flags per observer and target. A target may be the observer itself or a
// friend.
bool knowsAll(const Game& g, int o, int t) {
    return g.bKnowsHull[o][t] && g.bKnowsPower[o][t] && g.bKnowsCrew[o][t] && g.bKnowsShields[o][t] &&
           g.bKnowsBeams[o][t] && g.bKnowsTorps[o][t] && g.bKnowsSystems[o][t];
}
bool knowsNone(const Game& g, int o, int t) {
    return !g.bKnowsHull[o][t] && !g.bKnowsPower[o][t] && !g.bKnowsCrew[o][t] && !g.bKnowsShields[o][t] &&
           !g.bKnowsBeams[o][t] && !g.bKnowsTorps[o][t] && !g.bKnowsSystems[o][t];
}
int knownCount(const Game& g, int o, int t) {
    return g.bKnowsHull[o][t] + g.bKnowsPower[o][t] + g.bKnowsCrew[o][t] + g.bKnowsShields[o][t] +
           g.bKnowsBeams[o][t] + g.bKnowsTorps[o][t] + g.bKnowsSystems[o][t];
}
void setAll(Game& g, int o, int t, bool v) {
    g.bKnowsHull[o][t] = g.bKnowsPower[o][t] = g.bKnowsCrew[o][t] = g.bKnowsShields[o][t] = g.bKnowsBeams[o][t] =
        g.bKnowsTorps[o][t] = g.bKnowsSystems[o][t] = v;
}
// Log lines after the two empty entries, without the turn/phase/entry prefix.
std::vector<std::string> logTexts(const ShipClass& s) {
    std::vector<std::string> out;
    const auto& lines = s.LogLines();
    // Text after the first double space, which separates the prefix from the tagged message.
    for (size_t i = 2; i < lines.size(); ++i) out.push_back(lines[i].substr(lines[i].find("  ") + 2));
    return out;
}

// Ship 0 (side 0) with two enemies of side 1: ship 1 at range 2, ship 2 at range 5.
void observerAndTwoEnemies(Game& g) {
    // Ship 0 faces the enemies to its right. Ship 1 is nearer than ship 2, so re-aiming prefers
    // ship 1.
    ShipFixture(g, 0).at(10, 10, 1).side(0).hull(30).power(20);
    ShipFixture(g, 1).at(14, 10, 4).side(1).hull(40).power(25);
    ShipFixture(g, 2).at(20, 10, 4).side(1).hull(50).power(30);
}

}  // namespace

TEST(SensorReset, ClearsFlagsOfUsedSlotsAndKeepsLastKnownValues) {
    Game g;
    observerAndTwoEnemies(g);
    // Fills every slot of the 21 × 21 tables, including slots with no ship, so the test shows
    // which rows and columns the reset clears.
    for (int o = 0; o < 21; ++o)
        for (int t = 0; t < 21; ++t) setAll(g, o, t, true);
    g.iLastKnownHull[0][1] = 17;
    g.iLastKnownCrew[0][2] = 80;
    for (int i = 0; i < 3; ++i) g.Ships[i].Status = 8;  // nobody re-aims or rolls

    modMainModule::subResetSensors(g);

    for (int o = 0; o < 3; ++o)
        for (int t = 0; t < 3; ++t) EXPECT_TRUE(knowsNone(g, o, t)) << o << "," << t;
    // Rows and columns of slots with no ship keep their flags.
    EXPECT_TRUE(knowsAll(g, 0, 3));  // slot 3 is not in use
    EXPECT_TRUE(knowsAll(g, 5, 5));
    EXPECT_EQ(g.iLastKnownHull[0][1], 17);
    EXPECT_EQ(g.iLastKnownCrew[0][2], 80);
}

TEST(SensorReset, ReaimsAndLocksComputerShipsOnly) {
    struct Case {
        const char* name;
        uint8_t controller, sensors, target, skill;
        std::vector<double> script;
        std::vector<double> asked;
        uint8_t wantTarget, wantSensors;
    };
    // Script value v becomes roll v + 1 on fnRandom(99), and a lock holds when the roll is at most
    // the skill: 59 gives 60 against skill 60 and locks, 60 gives 61 and fails. A lock sets
    // sensors to 1. A failed lock clears the target but leaves a status of 1 alone.
    const Case cases[] = {
        {"computer locks with roll equal to skill", 0, 0, 0, 60, {59}, {99}, 1, 1},
        {"computer fails its lock: no target", 0, 0, 1, 60, {60}, {99}, 0, 0},
        {"failed lock keeps an old lock status", 0, 1, 2, 60, {99}, {99}, 0, 1},
        {"computer locked on its nearest enemy does not roll", 0, 1, 1, 60, {}, {}, 1, 1},
        {"locked on a farther enemy rolls again", 0, 1, 2, 60, {0}, {99}, 1, 1},
        {"damaged sensors only re-aim", 0, 2, 0, 100, {}, {}, 1, 2},
        {"inoperative sensors keep a live target", 0, 3, 2, 100, {}, {}, 2, 3},
        {"human re-aims, never rolls", 1, 1, 0, 100, {}, {}, 1, 1},
        {"human keeps a chosen live target", 1, 0, 2, 100, {}, {}, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Game g;
        observerAndTwoEnemies(g);
        auto& s = g.Ships[0];
        s.Controller = c.controller;
        s.byStatus_Sensors = c.sensors;
        s.ScannerTargetID = c.target;
        s.Skill_ScienceSensors = c.skill;
        // The enemies are human so their own re-aim draws nothing, leaving every asked value to
        // ship 0.
        g.Ships[1].Controller = g.Ships[2].Controller = 1;  // humans: re-aim at ship 0, no rolls
        g.Ships[1].ScannerTargetID = g.Ships[2].ScannerTargetID = 0;
        ScriptedRandom rnd;
        for (double v : c.script) rnd.push(v);
        ScriptGuard guard(g, rnd);

        modMainModule::subResetSensors(g);

        EXPECT_EQ(rnd.asked, c.asked);
        EXPECT_EQ(s.ScannerTargetID, c.wantTarget);
        EXPECT_EQ(s.byStatus_Sensors, c.wantSensors);
    }
}

TEST(SensorReset, ReaimWithNoEnemyInPlayGivesShipZero) {
    Game g;
    observerAndTwoEnemies(g);
    g.Ships[1].Status = 8;
    g.Ships[2].Status = 8;
    g.Ships[0].ScannerTargetID = 1;
    // Ship 3 is a human friend aimed at an enemy that leaves play. Re-aiming sends its target to 0
    // as well.
    ShipFixture(g, 3).side(0).human();
    g.Ships[3].ScannerTargetID = 2;
    g.Ships[0].byStatus_Sensors = 2;
    modMainModule::subResetSensors(g);
    EXPECT_EQ(g.Ships[0].ScannerTargetID, 0);
    EXPECT_EQ(g.Ships[3].ScannerTargetID, 0);
}

TEST(SensorReset, FailedLockIsReaimedWithoutLockByTheNextSensorStep) {
    Game g;
    observerAndTwoEnemies(g);
    g.Ships[0].Skill_ScienceSensors = 50;
    g.Ships[0].ScannerTargetID = 1;
    g.Ships[1].Controller = g.Ships[2].Controller = 1;
    // 70 gives roll 71 over skill 50, so the lock fails. 99 gives the phase roll of 100.
    ScriptedRandom rnd{70, 99};  // failed lock; phase roll 100 reveals nothing
    ScriptGuard guard(g, rnd);

    modMainModule::subResetSensors(g);
    EXPECT_EQ(g.Ships[0].ScannerTargetID, 0);
    modMainModule::subSensorPhase(g);
    // The phase re-aims to ship 1 without rolling to lock, so sensors stay 0, and only the common
    // roll is drawn.
    EXPECT_EQ(g.Ships[0].ScannerTargetID, 1);
    EXPECT_EQ(g.Ships[0].byStatus_Sensors, 0);
    EXPECT_EQ(rnd.left(), 0u);
}

TEST(SensorPhase, OneCommonRollDecidesEveryReveal) {
    Game g;
    const uint8_t skills[] = {46, 60, 76};
    for (uint8_t i = 0; i < 3; ++i) {
        ShipFixture(g, i).at(static_cast<int16_t>(10 + 2 * i), 10, 1).side(0);
        g.Ships[i].Skill_ScienceSensors = skills[i];
        g.Ships[i].ScannerTargetID = 3;
    }
    ShipFixture(g, 3).at(30, 10, 4).side(1).hull(40).power(25);
    g.Ships[3].Skill_ScienceSensors = 49;
    g.Ships[3].ScannerTargetID = 0;
    // 49 gives the common roll of 50. Ship 0 (46) and the enemy (49) stay below it. Ships 1 (60)
    // and 2 (76) each draw an item on fnRandom(6): 0 is hull and 4 is beams.
    ScriptedRandom rnd{49, 0, 4};  // roll 50; ship 1 learns hull, ship 2 learns beams
    ScriptGuard guard(g, rnd);

    modMainModule::subSensorPhase(g);

    // One roll for the whole phase, then one item draw per observer that passes.
    EXPECT_EQ(rnd.asked, (std::vector<double>{99, 6, 6}));
    EXPECT_EQ(knownCount(g, 0, 3), 0);
    EXPECT_TRUE(g.bKnowsHull[1][3]);
    EXPECT_EQ(knownCount(g, 1, 3), 1);
    EXPECT_TRUE(g.bKnowsBeams[2][3]);
    EXPECT_EQ(knownCount(g, 2, 3), 1);
    EXPECT_EQ(knownCount(g, 3, 0), 0);
    EXPECT_EQ(logTexts(g.Ships[1]), (std::vector<std::string>{"[SENS]Sensor data: Ship3 superstructure at 40"}));
    EXPECT_EQ(logTexts(g.Ships[2]), (std::vector<std::string>{"[SENS]Sensor data: Ship3 beam status updated"}));
    EXPECT_TRUE(logTexts(g.Ships[0]).empty());
    // Friends with working communications know each other, and themselves, fully.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_TRUE(knowsAll(g, i, j)) << i << "," << j;
    EXPECT_TRUE(knowsAll(g, 3, 3));
}

TEST(SensorPhase, EachItemHasItsLineAndStoredValue) {
    // The endings are indexed by the item draw 0..6: hull, power, crew, shields, beams, torpedoes,
    // systems.
    const char* endings[] = {" superstructure at -3", " engines at 12", " crew at 65%", " shield status updated",
                             " beam status updated", " torpedo status updated", " systems status updated"};
    for (int k = 1; k <= 7; ++k) {
        SCOPED_TRACE(k);
        Game g;
        g.iTurnNumber = 2;
        g.iCurPhase = 1;
        ShipFixture(g, 0).at(10, 10, 1).side(0);
        ShipFixture(g, 1).at(14, 10, 4).side(1).name("Raven").hull(40).power(25);
        g.Ships[0].Skill_ScienceSensors = 1;
        g.Ships[0].ScannerTargetID = 1;
        g.Ships[1].Status = 0;
        g.Ships[1].CurHull = -3;
        g.Ships[1].CurPower = 12;
        // Known crew is stored as 100 - Casualties, so 35 casualties give 65%.
        g.Ships[1].Casualties = 35;
        g.Ships[1].byStatus_Sensors = 3;  // the target learns nothing itself
        // Roll 1 against skill 1 passes, which shows that an equal roll reveals. The second value
        // picks item k - 1.
        ScriptedRandom rnd{0, double(k - 1)};
        ScriptGuard guard(g, rnd);

        modMainModule::subSensorPhase(g);

        EXPECT_EQ(knownCount(g, 0, 1), 1);
        ASSERT_EQ(g.Ships[0].LogLines().size(), 3u);
        EXPECT_EQ(g.Ships[0].LogLines()[2], std::string("02.2.001  [SENS]Sensor data: Raven") + endings[k - 1]);
        // Only the revealed item's last known value is written. The others stay 0.
        EXPECT_EQ(g.iLastKnownHull[0][1], k == 1 ? -3 : 0);
        EXPECT_EQ(g.iLastKnownPower[0][1], k == 2 ? 12 : 0);
        EXPECT_EQ(g.iLastKnownCrew[0][1], k == 3 ? 65 : 0);
    }
}

TEST(SensorPhase, RevealRedrawsKnownItemsAndStopsWhenAllAreKnown) {
    Game g;
    ShipFixture(g, 0).at(10, 10, 1).side(0).human();
    ShipFixture(g, 1).at(12, 10, 1).side(0).name("Friend");
    ShipFixture(g, 2).at(30, 10, 4).side(1);
    g.Ships[0].Skill_ScienceSensors = 100;
    g.Ships[0].ScannerTargetID = 1;  // a human may watch a friend
    g.Ships[1].byStatus_Sensors = 2;
    g.Ships[2].byStatus_Sensors = 2;
    g.bKnowsHull[0][1] = g.bKnowsPower[0][1] = true;
    // Phase 1: items 1 and 2 are known, so the draws of 0 and 1 are drawn again; item 5 is new.
    // Phase 2: sharing made everything about the friend known: no draw, no line.
    ScriptedRandom rnd{0, 0, 1, 4, 0};
    ScriptGuard guard(g, rnd);

    modMainModule::subSensorPhase(g);
    // Draws 0 and 1 hit hull and power, which are already known, so each is redrawn. 4 hits beams,
    // which is new. The share then fills in every remaining flag.
    EXPECT_EQ(rnd.asked, (std::vector<double>{99, 6, 6, 6}));
    EXPECT_EQ(logTexts(g.Ships[0]), (std::vector<std::string>{"[SENS]Sensor data: Friend beam status updated"}));
    EXPECT_TRUE(knowsAll(g, 0, 1));

    modMainModule::subSensorPhase(g);
    EXPECT_EQ(rnd.asked, (std::vector<double>{99, 6, 6, 6, 99}));
    EXPECT_EQ(logTexts(g.Ships[0]).size(), 1u);

    // Its own target, with everything known through the share: the same.
    g.Ships[0].ScannerTargetID = 0;
    // With the only enemy out of play, re-aiming has nowhere to go but ship 0.
    g.Ships[2].Status = 8;  // no enemy in play: re-aiming gives ship 0 itself
    rnd.push(0);
    modMainModule::subSensorPhase(g);
    EXPECT_EQ(g.Ships[0].ScannerTargetID, 0);
    // One more common roll and no item draw: everything about ship 0 itself is already known.
    EXPECT_EQ(rnd.asked.size(), 6u);
    EXPECT_EQ(logTexts(g.Ships[0]).size(), 1u);
}

TEST(SensorPhase, DamagedSensorsStillShareButNeitherReaimNorRefreshNorReveal) {
    Game g;
    ShipFixture(g, 0).at(10, 10, 1).side(0).hull(30).power(20);
    ShipFixture(g, 1).at(12, 10, 1).side(0).hull(35).power(22);
    ShipFixture(g, 2).at(16, 10, 4).side(1).hull(40).power(25);
    // Every ship has damaged sensors. Ship 0 aims at itself, and its one known enemy item holds a
    // stale hull of 40.
    for (int i = 0; i < 3; ++i) g.Ships[i].byStatus_Sensors = 2;
    g.Ships[0].Skill_ScienceSensors = 100;
    g.Ships[0].ScannerTargetID = 0;
    g.bKnowsHull[0][2] = true;
    g.iLastKnownHull[0][2] = 40;
    g.Ships[2].CurHull = 11;
    g.Ships[1].CurHull = 9;
    g.Ships[1].Casualties = 20;
    ScriptedRandom rnd{0};
    ScriptGuard guard(g, rnd);

    modMainModule::subSensorPhase(g);

    // No re-aim, no refresh of the stale 40 and no reveal, even with skill 100 against roll 1.
    EXPECT_EQ(g.Ships[0].ScannerTargetID, 0);
    EXPECT_EQ(g.iLastKnownHull[0][2], 40);
    EXPECT_EQ(knownCount(g, 0, 2), 1);
    EXPECT_TRUE(logTexts(g.Ships[0]).empty());
    // The share still works: ship 0 learns its friend fully, with crew 100 - 20 = 80.
    EXPECT_TRUE(knowsAll(g, 0, 1));
    EXPECT_EQ(g.iLastKnownHull[0][1], 9);
    EXPECT_EQ(g.iLastKnownPower[0][1], 22);
    EXPECT_EQ(g.iLastKnownCrew[0][1], 80);
    // The common roll is still drawn even though nobody can use it.
    EXPECT_EQ(rnd.asked.size(), 1u);
}

TEST(SensorPhase, CommunicationsDownCutsTheShipOffFromItsSide) {
    Game g;
    ShipFixture(g, 0).at(10, 10, 1).side(0);
    ShipFixture(g, 1).at(12, 10, 1).side(0);
    ShipFixture(g, 2).at(14, 10, 1).side(0);
    ShipFixture(g, 3).at(30, 10, 4).side(1);
    ShipFixture(g, 4).at(32, 10, 4).side(1);
    // Inoperative sensors block any reveal. Every flag starts true, so what comes out false was
    // cleared by the phase.
    for (int i = 0; i < 5; ++i) g.Ships[i].byStatus_Sensors = 3;
    for (int o = 0; o < 5; ++o)
        for (int t = 0; t < 5; ++t) setAll(g, o, t, true);
    g.Ships[1].byStatus_Communications = 1;
    g.Ships[2].Status = 2;  // destroyed this turn: shares nothing, but friends still learn of it
    ScriptedRandom rnd{50};
    ScriptGuard guard(g, rnd);

    modMainModule::subSensorPhase(g);

    // Ship 1, with communications at 1, ends knowing nothing of its side, itself included, and its
    // friends lose their knowledge of it.
    for (int j = 0; j < 3; ++j) EXPECT_TRUE(knowsNone(g, 1, j)) << j;  // itself included
    EXPECT_TRUE(knowsNone(g, 0, 1));
    EXPECT_TRUE(knowsAll(g, 0, 0));
    EXPECT_TRUE(knowsAll(g, 0, 2));
    EXPECT_TRUE(knowsAll(g, 2, 1));  // a ship out of play does not share
    EXPECT_TRUE(knowsAll(g, 1, 3));  // enemies are not touched by the share
    EXPECT_TRUE(knowsAll(g, 3, 4));
}

TEST(SensorRefresh, UpdatesKnownEnemyItemsOnly) {
    Game g;
    observerAndTwoEnemies(g);
    ShipFixture(g, 3).side(0).hull(10);
    g.bKnowsHull[0][1] = true;
    g.bKnowsCrew[0][1] = true;
    g.bKnowsPower[0][2] = true;
    setAll(g, 0, 3, true);
    g.Ships[1].CurHull = 12;
    g.Ships[1].CurPower = 3;
    g.Ships[1].Casualties = 15;
    g.Ships[2].CurPower = 7;
    g.Ships[3].CurHull = 4;

    auto& s = g.Ships[0];
    // A ship not at Status 0, or with sensors at 2, refreshes nothing.
    for (auto [status, sensors] : {std::pair<uint8_t, uint8_t>{0, 2}, {1, 0}}) {
        s.Status = status;
        s.byStatus_Sensors = sensors;
        modMainModule::subUpdateScannedValues(g, 0);
        EXPECT_EQ(g.iLastKnownHull[0][1], 0);
    }
    s.Status = 0;
    s.byStatus_Sensors = 1;
    modMainModule::subUpdateScannedValues(g, 0);
    EXPECT_EQ(g.iLastKnownHull[0][1], 12);
    EXPECT_EQ(g.iLastKnownPower[0][1], 0);
    // Crew 100 - 15 = 85. Power stays 0 because it was not known for ship 1.
    EXPECT_EQ(g.iLastKnownCrew[0][1], 85);
    EXPECT_EQ(g.iLastKnownHull[0][2], 0);
    EXPECT_EQ(g.iLastKnownPower[0][2], 7);
    EXPECT_EQ(g.iLastKnownHull[0][3], 0);  // friends are the share's business
}
