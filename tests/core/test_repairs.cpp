/*
 * Tests of the ship repair rules. RepairFixture builds one ship with two beams and two torpedo
 * mounts, and queues exactly one scripted die per attempt. Each test then sets status and hit
 * counts directly and checks how the success chance follows from the damage level and from
 * consecutive attempts. It also checks which repair counters an attempt clears or keeps, what
 * fnClearJustDamagedFlags does to the -1 marks, which items fnNeedsRepair counts, and the order in
 * which fnAI_DoRepairs picks its target. The log line and dice.asked are checked alongside the
 * state.
 */
#include <gtest/gtest.h>

#include "support/test_support.h"

namespace {

// d10 results are scripted as fnRandom(9) + 1.
struct RepairFixture {
    Game g;
    ScriptedRandom dice;
    ScriptGuard guard{g, dice};
    ShipClass& s;
    // ShipFixture adds beams and torpedoes to mounts 0 and 1, so higher mount numbers are empty,
    // which later tests rely on.
    RepairFixture() : s(ShipFixture(g, 0).beam(2, 1, 5).beam(2, 1, 5).torp(2, 1, 2, 8).torp(2, 1, 2, 8)) {}
    // Each helper queues d10 - 1 because the ship computes its d10 as fnRandom(9) + 1. A d10 of 8
    // is therefore scripted as 7, and an attempt that draws a second value would leave the queue
    // short.
    bool system(uint8_t id, int d10, uint8_t sub = 0) {
        dice.push(d10 - 1);
        return s.fnRepair_System(id, sub);
    }
    bool beam(uint8_t b, int d10) {
        dice.push(d10 - 1);
        return s.fnRepair_Beam(b);
    }
    bool torp(uint8_t t, int d10) {
        dice.push(d10 - 1);
        return s.fnRepair_Torpedo(t);
    }
    // Drops the first ten characters of the newest log line, the turn, phase and entry prefix, so
    // tests compare only the tagged message.
    std::string lastLog() const { return s.LogLines().back().substr(10); }
    // The counter arrays are reached through ShipTestAccess so tests can plant values directly. A
    // -1 marks an item damaged this phase, and positive values count consecutive attempts.
    auto& sysCounters() { return ShipTestAccess::ConsecutiveTimesSystemRepaired(s); }
    auto& shieldCounters() { return ShipTestAccess::ConsecutiveTimesShieldRepaired(s); }
    auto& beamCounters() { return ShipTestAccess::ConsecutiveTimesBeamRepaired(s); }
    auto& torpCounters() { return ShipTestAccess::ConsecutiveTimesTorpRepaired(s); }
};

}  // namespace

TEST(Repairs, SystemChanceByDamageLevel) {
    // Chance out of ten for each byTimesHit level: level 1 gives 8, each further hit takes 2 off,
    // and level 0 and levels 5 and up give 0.
    const std::pair<uint8_t, int> levels[] = {{0, 0}, {1, 8}, {2, 6}, {3, 4}, {4, 2}, {5, 0}, {9, 0}};
    for (auto [level, chance] : levels) {
        // Rolling chance and chance + 1 pins the threshold, since success comes exactly when roll
        // <= chance. Rolls outside 1..10 are skipped, so the zero-chance levels test only roll 1,
        // which must fail.
        for (int roll : {chance, chance + 1}) {
            if (roll < 1 || roll > 10) continue;
            RepairFixture f;
            f.s.byStatus_Communications = 2;
            f.s.byTimesHit_Communications = level;
            const bool ok = f.system(2, roll);
            EXPECT_EQ(ok, roll <= chance) << "level " << int(level) << " roll " << roll;
            EXPECT_EQ(f.s.byStatus_Communications, ok ? 0 : 2);
            EXPECT_EQ(f.lastLog(), std::string("[REPR]Attempt to repair Communications: ") +
                                       (ok ? "Successful" : "Failed"));
            // Every system attempt asks fnRandom(9) once and only once.
            EXPECT_EQ(f.dice.asked, std::vector<double>{9});
        }
    }
}

TEST(Repairs, ConsecutiveSystemAttemptsGainOneEach) {
    RepairFixture f;
    f.s.byStatus_Sensors = 2;
    f.s.byTimesHit_Sensors = 1;
    // The first attempt on a system leaves its counter at 0. Each repeat on the same system raises
    // the counter and the chance by one: 8, then 9, then 10.
    EXPECT_FALSE(f.system(1, 9));  // chance 8
    EXPECT_EQ(f.s.GetConsecutiveTimesSystemRepaired(1), 0);
    EXPECT_FALSE(f.system(1, 10));  // chance 9
    EXPECT_EQ(f.s.GetConsecutiveTimesSystemRepaired(1), 1);
    EXPECT_TRUE(f.system(1, 10));  // chance 10
    EXPECT_EQ(f.s.byStatus_Sensors, 0);
    EXPECT_EQ(f.s.GetConsecutiveTimesSystemRepaired(1), 0);  // success clears the counters
    EXPECT_EQ(f.lastLog(), "[REPR]Attempt to repair Sensors: Successful");
    EXPECT_EQ(f.s.byLastSystemRepaired, 1);
}

TEST(Repairs, InoperativeSystemNeedsConsecutiveAttempts) {
    RepairFixture f;
    f.s.byStatus_MPC = 3;
    f.s.byTimesHit_MPC = 5;
    // Level 5 gives a base chance of 0, so roll 1 fails. Consecutive bonuses lift the chance to 1
    // and then 2, so the third attempt succeeds on a 2 and the status goes from 3 straight to 0.
    EXPECT_FALSE(f.system(5, 1));
    EXPECT_FALSE(f.system(5, 2));  // chance 1
    EXPECT_TRUE(f.system(5, 2));   // chance 2
    EXPECT_EQ(f.s.byStatus_MPC, 0);
    EXPECT_EQ(f.lastLog(), "[REPR]Attempt to repair Maneuver Power Converter: Successful");
}

TEST(Repairs, AnotherSystemClearsSystemAndGeneratorCountersMarksIncluded) {
    RepairFixture f;
    f.s.byStatus_Sensors = 2;
    f.s.byTimesHit_Sensors = 1;
    f.s.byStatus_WPG = 2;
    f.s.byTimesHit_WPG = 1;
    EXPECT_FALSE(f.system(1, 10));
    EXPECT_FALSE(f.system(1, 10));
    // Marks and counts planted on every counter kind, to see which ones an attempt on a different
    // system resets.
    f.sysCounters()[4] = -1;
    f.shieldCounters()[2] = -1;
    f.beamCounters()[1] = 2;
    f.torpCounters()[0] = -1;
    EXPECT_FALSE(f.system(4, 9));  // not consecutive: chance 8
    // Switching to system 4 zeroes all system counters 1..8, including the -1 mark on 4 itself,
    // and zeroes the shield generator counters too. Beam and torpedo counters are left as they
    // were.
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(f.s.GetConsecutiveTimesSystemRepaired(i), 0) << i;
    EXPECT_EQ(f.s.GetConsecutiveTimesShieldRepaired(2), 0);
    EXPECT_EQ(f.s.GetConsecutiveTimesBeamRepaired(1), 2);
    EXPECT_EQ(f.s.GetConsecutiveTimesTorpRepaired(0), -1);
    EXPECT_EQ(f.lastLog(), "[REPR]Attempt to repair Weaponry Power Grid: Failed");
}

TEST(Repairs, AnyShieldGeneratorAfterAnotherIsConsecutive) {
    RepairFixture f;
    ShipTestAccess::byStatus_ShieldGenerator(f.s)[0] = 2;
    ShipTestAccess::byTimesHit_ShieldGenerator(f.s)[0] = 1;
    ShipTestAccess::byStatus_ShieldGenerator(f.s)[3] = 2;
    ShipTestAccess::byTimesHit_ShieldGenerator(f.s)[3] = 1;
    // System 8 takes the generator index as its sub argument, and the log numbers generators from
    // 1.
    EXPECT_FALSE(f.system(8, 10, 0));
    EXPECT_EQ(f.lastLog(), "[REPR]Attempt to repair Shield Generator 1: Failed");
    EXPECT_TRUE(f.system(8, 9, 3));  // counter 1: chance 9
    EXPECT_EQ(f.lastLog(), "[REPR]Attempt to repair Shield Generator 4: Successful");
    // Only the generator named in the call is repaired. Generator 0 stays at status 2 even though
    // its attempt came first.
    EXPECT_EQ(f.s.GetbyStatus_ShieldGenerator(3), 0);
    EXPECT_EQ(f.s.GetbyStatus_ShieldGenerator(0), 2);
    EXPECT_EQ(f.s.GetConsecutiveTimesShieldRepaired(3), 0);
}

TEST(Repairs, ShieldPowerGridRestoresSavedShieldPoints) {
    RepairFixture f;
    f.s.byStatus_SPG = 2;
    f.s.byTimesHit_SPG = 1;
    for (int i = 0; i < 6; ++i) {
        // Saved points of 10..15 for the six shields, with the live shields forced down to 3, so
        // the restore is visible.
        ShipTestAccess::ShieldPointsBeforeSPGDamage(f.s)[i] = static_cast<int16_t>(10 + i);
        f.s.LetShield(static_cast<uint8_t>(i), 3);
    }
    // A d10 of 8 against level 1's chance of 8 succeeds. Success copies
    // ShieldPointsBeforeSPGDamage back into every shield.
    EXPECT_TRUE(f.system(3, 8));
    EXPECT_EQ(f.s.byStatus_SPG, 0);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(f.s.GetShield(static_cast<uint8_t>(i)), 10 + i);
    EXPECT_EQ(f.lastLog(), "[REPR]Attempt to repair Shield Power Grid: Successful");
}

TEST(Repairs, WeaponsRepairToStatusOne) {
    RepairFixture f;
    // Weapon attempts take no byTimesHit. The chance here follows the weapon status and
    // consecutive attempts alone.
    f.s.LetbyStatus_Beam(0, 2);
    f.s.LetbyStatus_Torp(1, 3);
    EXPECT_FALSE(f.beam(0, 9));
    EXPECT_EQ(f.lastLog(), "[REPR]Attempt to repair Beam 1: Failed");
    EXPECT_TRUE(f.beam(0, 9));  // consecutive: chance 9
    // A repaired weapon ends at status 1, not 0.
    EXPECT_EQ(f.s.GetbyStatus_Beam(0), 1);
    EXPECT_EQ(f.lastLog(), "[REPR]Attempt to repair Beam 1: Successful");
    EXPECT_EQ(f.s.GetConsecutiveTimesBeamRepaired(0), 0);

    // A status 3 torpedo fails on a 7 at first and succeeds on a 7 one attempt later.
    EXPECT_FALSE(f.torp(1, 7));
    EXPECT_TRUE(f.torp(1, 7));  // chance 7
    EXPECT_EQ(f.s.GetbyStatus_Torp(1), 1);
    EXPECT_EQ(f.lastLog(), "[REPR]Attempt to repair Torpedo 2: Successful");
    // A torpedo attempt sets byLastSystemRepaired to 7 and byLastWeaponRepaired to the mount
    // index.
    EXPECT_EQ(f.s.byLastSystemRepaired, 7);
    EXPECT_EQ(f.s.byLastWeaponRepaired, 1);
}

TEST(Repairs, WeaponAttemptsAreConsecutiveOnlyOnTheSameMountAndKind) {
    RepairFixture f;
    f.s.LetbyStatus_Beam(0, 2);
    f.s.LetbyStatus_Beam(1, 2);
    f.s.LetbyStatus_Torp(1, 2);
    EXPECT_FALSE(f.beam(1, 10));
    EXPECT_FALSE(f.beam(1, 10));
    // Two attempts on beam 1 leave its counter at 1, so a third would have chance 9.
    EXPECT_EQ(f.s.GetConsecutiveTimesBeamRepaired(1), 1);
    // A system count and a shield mark are planted to see what a weapon attempt clears.
    f.sysCounters()[2] = 3;
    f.shieldCounters()[0] = -1;
    EXPECT_FALSE(f.torp(1, 7));  // same mount, other kind: chance 6
    EXPECT_EQ(f.s.GetConsecutiveTimesBeamRepaired(1), 0);
    EXPECT_EQ(f.s.GetConsecutiveTimesSystemRepaired(2), 0);
    EXPECT_EQ(f.s.GetConsecutiveTimesShieldRepaired(0), -1);  // the weapon reset keeps marks
    EXPECT_FALSE(f.beam(0, 9));  // another beam: chance 8
    // Moving to beam 0 resets the torpedo counter left by the previous attempt on torpedo mount 1.
    EXPECT_EQ(f.s.GetConsecutiveTimesTorpRepaired(1), 0);
}

TEST(Repairs, ClearJustDamagedFlagsTurnsMarksIntoZero) {
    RepairFixture f;
    f.sysCounters()[1] = -1;
    f.sysCounters()[8] = -1;
    f.shieldCounters()[5] = -1;
    f.beamCounters()[15] = -1;
    f.torpCounters()[0] = -1;
    f.torpCounters()[3] = 2;
    // Only the -1 marks become 0. The count of 2 on torpedo 3 survives, and indices up to beam 15
    // and system 8 are reached.
    f.s.fnClearJustDamagedFlags();
    EXPECT_EQ(f.s.GetConsecutiveTimesSystemRepaired(1), 0);
    EXPECT_EQ(f.s.GetConsecutiveTimesSystemRepaired(8), 0);
    EXPECT_EQ(f.s.GetConsecutiveTimesShieldRepaired(5), 0);
    EXPECT_EQ(f.s.GetConsecutiveTimesBeamRepaired(15), 0);
    EXPECT_EQ(f.s.GetConsecutiveTimesTorpRepaired(0), 0);
    EXPECT_EQ(f.s.GetConsecutiveTimesTorpRepaired(3), 2);
}

TEST(Repairs, NeedsRepairSkipsFreshDamageInoperativeItemsAndEmptyMounts) {
    {
        RepairFixture f;
        // A fresh fixture has nothing damaged, so nothing is due.
        EXPECT_FALSE(f.s.fnNeedsRepair());
        f.s.byStatus_Sensors = 2;
        f.sysCounters()[1] = -1;
        f.s.LetbyStatus_Beam(0, 2);
        f.beamCounters()[0] = -1;
        EXPECT_FALSE(f.s.fnNeedsRepair());  // all damaged this phase
        f.s.byStatus_WPG = 3;
        EXPECT_FALSE(f.s.fnNeedsRepair());  // inoperative never counts
        f.s.LetbyStatus_Beam(5, 2);         // no beam in that mount
        EXPECT_FALSE(f.s.fnNeedsRepair());
        f.s.LetbyStatus_Torp(1, 2);
        // Torpedo mount 1 holds a torpedo, was not marked this phase and is not inoperative, so it
        // is the first item that counts.
        EXPECT_TRUE(f.s.fnNeedsRepair());
    }
    // Each item kind counts on its own: a plain system, MPC, a shield generator and a beam.
    for (int item = 0; item < 4; ++item) {
        RepairFixture f;
        switch (item) {
            case 0: f.s.byStatus_Communications = 2; break;
            case 1: f.s.byStatus_MPC = 2; break;
            case 2: f.s.LetbyStatus_ShieldGenerator(5, 2); break;
            case 3: f.s.LetbyStatus_Beam(1, 2); break;
        }
        EXPECT_TRUE(f.s.fnNeedsRepair()) << item;
    }
}

TEST(Repairs, ComputerRepairsTheFirstDueItemInPriorityOrder) {
    RepairFixture f;
    f.s.byStatus_Communications = 2;
    f.s.LetbyStatus_Beam(0, 2);
    f.s.LetbyStatus_ShieldGenerator(2, 2);
    f.s.LetbyStatus_Torp(1, 2);
    f.s.LetbyStatus_Torp(4, 2);  // empty mount: never chosen
    f.s.byStatus_SPG = 2;
    f.s.byStatus_MPC = 2;
    f.s.byStatus_WPG = 2;
    f.s.byStatus_Sensors = 2;
    const std::string expected[] = {
        "Weaponry Power Grid", "Maneuver Power Converter", "Shield Power Grid", "Torpedo 2",
        "Shield Generator 3",  "Beam 1",                   "Communications",
    };
    // The expected order is the priority order. Each round repairs exactly one item, the first one
    // still due, and it must succeed for the next name to come up.
    for (const auto& name : expected) {
        f.dice.push(0);  // a d10 of 1 repairs anything with a chance
        f.sysCounters()[1] = -1;  // sensors damaged this phase (a system attempt clears the mark)
        // byTimesHit is reset to 1 each round because level 0 gives a chance of 0. Level 1 gives
        // chance 8, which a d10 of 1 always beats.
        f.s.byTimesHit_WPG = f.s.byTimesHit_MPC = f.s.byTimesHit_SPG = f.s.byTimesHit_Communications = 1;
        ShipTestAccess::byTimesHit_ShieldGenerator(f.s)[2] = 1;
        f.s.fnAI_DoRepairs();
        EXPECT_EQ(f.lastLog(), "[REPR]Attempt to repair " + name + ": Successful");
    }
    f.sysCounters()[1] = -1;
    const size_t lines = f.s.LogLines().size();
    // Sensors stay damaged but marked, so nothing is attempted: no log line is written and no die
    // is drawn.
    f.s.fnAI_DoRepairs();  // only the sensors are left, and they were damaged this phase
    EXPECT_EQ(f.s.LogLines().size(), lines);
    // All seven queued dice were used, one per round, and none by the final call.
    EXPECT_EQ(f.dice.left(), 0u);
}
