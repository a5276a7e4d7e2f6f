// Repair attempts, the consecutive-repair counters and the computer's repair choice.
#include <string>

#include "rules/ship.h"
#include "game/game.h"

namespace {

// Ids 1 to 5 get a log name; any other id gives nullptr, so the caller appends no name. The
// generator (id 8) is named by the caller instead.
const char* systemName(uint8_t id) {
    switch (id) {
        case 1: return "Sensors";
        case 2: return "Communications";
        case 3: return "Shield Power Grid";
        case 4: return "Weaponry Power Grid";
        case 5: return "Maneuver Power Converter";
        default: return nullptr;
    }
}

// Chance on a d10 for a system at damage level `level`.
int systemChance(int level) {
    // The base d10 target falls as hits pile up. Level 1 gives 8 and level 4 gives 2. Level 0, or
    // any level above 4, gives 0, so only the consecutive-repair bonus can make such an attempt
    // succeed.
    switch (level) {
        case 1: return 8;
        case 2: return 6;
        case 3: return 4;
        case 4: return 2;
        default: return 0;
    }
}

const char* resultText(bool ok) { return ok ? ": Successful" : ": Failed"; }

}  // namespace

// The hit count of the chosen system sets the base chance, and a repeat of the last system
// repaired adds its counter. The result is rolled on a d10 and logged, and a success clears that
// system's damage status. For id 8 the shield generator is picked by bySubSystemID through
// shield(), and `sub` indexes the generator arrays.
bool ShipClass::fnRepair_System(uint8_t bySystemID, uint8_t bySubSystemID) {
    const bool generator = bySystemID == 8;
    const int sub = generator ? shield(bySubSystemID) : 0;

    int level = 0;
    switch (bySystemID) {
        case 1: level = byTimesHit_Sensors; break;
        case 2: level = byTimesHit_Communications; break;
        case 3: level = byTimesHit_SPG; break;
        case 4: level = byTimesHit_WPG; break;
        case 5: level = byTimesHit_MPC; break;
        case 8: level = byTimesHit_ShieldGenerator[sub]; break;
        default: break;
    }
    int chance = systemChance(level);

    auto clearSystemCounters = [this] {
        for (int i = 1; i <= 8; ++i) ConsecutiveTimesSystemRepaired[i] = 0;
        for (int i = 0; i < 6; ++i) ConsecutiveTimesShieldRepaired[i] = 0;
    };

    // Only the system id is compared, so one generator after any other generator also counts as a
    // repeat. Example: level 2 gives base 6, the second attempt in a row raises the counter to 1
    // (chance 7) and the third to 2 (chance 8).
    if (bySystemID == byLastSystemRepaired) {
        int16_t& counter = generator ? ConsecutiveTimesShieldRepaired[sub]
                                     : ConsecutiveTimesSystemRepaired[system(bySystemID)];
        ++counter;
        chance += counter;
    } else {
        // A different system zeroes every system and shield counter outright, whatever their
        // value. Beam and torpedo counters are left alone here.
        clearSystemCounters();
    }
    // The id is recorded before the roll, so the next call treats this attempt as the last one
    // whether it succeeds or fails.
    byLastSystemRepaired = bySystemID;

    // With chance 0 and d10 rolls of at least 1, the attempt fails.
    const bool ok = g->dice.d10() <= chance;

    std::string line = "[REPR]Attempt to repair ";
    if (generator)
        line += "Shield Generator " + std::to_string(sub + 1);
    else if (const char* n = systemName(bySystemID))
        line += n;
    line += resultText(ok);
    AddEntryToLog(line);

    // A failure leaves the damage status as it was. Only the counter and the log line change.
    if (!ok) return false;
    switch (bySystemID) {
        case 1: byStatus_Sensors = 0; break;
        case 2: byStatus_Communications = 0; break;
        case 3:
            byStatus_SPG = 0;
            // Repairing the shield power grid puts every shield back to the value saved in
            // ShieldPointsBeforeSPGDamage.
            for (int s = 0; s < 6; ++s) Shield[s] = ShieldPointsBeforeSPGDamage[s];
            break;
        case 4: byStatus_WPG = 0; break;
        case 5: byStatus_MPC = 0; break;
        case 8: byStatus_ShieldGenerator[sub] = 0; break;
        default: break;
    }
    // byLastSystemRepaired still holds this id after the counters are cleared. A later attempt on
    // the same system therefore starts its counter again from 1.
    clearSystemCounters();
    return true;
}

// Beams have a fixed base chance of 8 and use system slot 6 together with byLastWeaponRepaired to
// detect a repeat. A success sets the beam's status to 1, not 0. Example: a second try on the same
// beam raises its counter to 1, so it succeeds on 9 or less.
bool ShipClass::fnRepair_Beam(uint8_t iBeamID) {
    const int b = beam(iBeamID);
    int chance = 8;
    if (byLastSystemRepaired == 6 && byLastWeaponRepaired == iBeamID) {
        chance += ++ConsecutiveTimesBeamRepaired[b];
    } else {
        // Switching target clears only positive counters in all four tables. Entries at -1 stay as
        // they are.
        subResetConsecutiveRepairCounters();
    }
    byLastSystemRepaired = 6;
    byLastWeaponRepaired = iBeamID;

    const bool ok = g->dice.d10() <= chance;
    if (ok) {
        byStatus_Beam[b] = 1;
        // After a success the counters are reset, but slot 6 and this beam id stay recorded.
        subResetConsecutiveRepairCounters();
    }
    AddEntryToLog("[REPR]Attempt to repair Beam " + std::to_string(b + 1) + resultText(ok));
    return ok;
}

// Torpedoes use base chance 6 and system slot 7. Their index also comes from beam().
bool ShipClass::fnRepair_Torpedo(uint8_t byTorpID) {
    const int t = beam(byTorpID);
    int chance = 6;
    if (byLastSystemRepaired == 7 && byLastWeaponRepaired == byTorpID) {
        chance += ++ConsecutiveTimesTorpRepaired[t];
    } else {
        subResetConsecutiveRepairCounters();
    }
    byLastSystemRepaired = 7;
    byLastWeaponRepaired = byTorpID;

    const bool ok = g->dice.d10() <= chance;
    if (ok) {
        byStatus_Torp[t] = 1;
        subResetConsecutiveRepairCounters();
    }
    AddEntryToLog("[REPR]Attempt to repair Torpedo " + std::to_string(t + 1) + resultText(ok));
    return ok;
}

// Only positive counts return to 0; a -1 entry survives. The index ranges are systems 1..8,
// shields 0..5, and beams and torpedoes 0..15.
void ShipClass::subResetConsecutiveRepairCounters() {
    auto reset = [](int16_t* c, int from, int to) {
        for (int i = from; i <= to; ++i)
            if (c[i] > 0) c[i] = 0;
    };
    reset(ConsecutiveTimesSystemRepaired, 1, 8);
    reset(ConsecutiveTimesShieldRepaired, 0, 5);
    reset(ConsecutiveTimesBeamRepaired, 0, 15);
    reset(ConsecutiveTimesTorpRepaired, 0, 15);
}

// This undoes only the -1 marks and leaves positive repair counts alone. fnNeedsRepair and
// fnAI_DoRepairs pass over any part at -1 until this runs.
void ShipClass::fnClearJustDamagedFlags() {
    auto clear = [](int16_t* c, int from, int to) {
        for (int i = from; i <= to; ++i)
            if (c[i] == -1) c[i] = 0;
    };
    clear(ConsecutiveTimesSystemRepaired, 1, 8);
    clear(ConsecutiveTimesShieldRepaired, 0, 5);
    clear(ConsecutiveTimesBeamRepaired, 0, 15);
    clear(ConsecutiveTimesTorpRepaired, 0, 15);
}

// A part needs repair when its status is 2 and its counter is not -1. Torpedoes and beams count
// only when TorpArmPwr or BeamMaxPwr is non-zero. Systems use counter index i+1, so Sensors is 1
// and the maneuver converter is 5.
bool ShipClass::fnNeedsRepair() {
    const uint8_t systems[] = {byStatus_Sensors, byStatus_Communications, byStatus_SPG, byStatus_WPG, byStatus_MPC};
    for (int i = 0; i < 5; ++i)
        if (systems[i] == 2 && ConsecutiveTimesSystemRepaired[i + 1] != -1) return true;
    for (int t = 0; t < 16; ++t)
        if (TorpArmPwr[t] != 0 && byStatus_Torp[t] == 2 && ConsecutiveTimesTorpRepaired[t] != -1) return true;
    for (int b = 0; b < 16; ++b)
        if (BeamMaxPwr[b] != 0 && byStatus_Beam[b] == 2 && ConsecutiveTimesBeamRepaired[b] != -1) return true;
    for (int s = 0; s < 6; ++s)
        if (byStatus_ShieldGenerator[s] == 2 && ConsecutiveTimesShieldRepaired[s] != -1) return true;
    return false;
}

// Makes at most one attempt per call, in a fixed priority: sensors, weapons grid, maneuver
// converter, shield grid, then the lowest-indexed due torpedo, generator and beam, and
// communications last.
void ShipClass::fnAI_DoRepairs() {
    auto systemDue = [this](uint8_t status, uint8_t id) {
        return status == 2 && ConsecutiveTimesSystemRepaired[id] > -1;
    };
    if (systemDue(byStatus_Sensors, 1)) { fnRepair_System(1); return; }
    if (systemDue(byStatus_WPG, 4)) { fnRepair_System(4); return; }
    if (systemDue(byStatus_MPC, 5)) { fnRepair_System(5); return; }
    if (systemDue(byStatus_SPG, 3)) { fnRepair_System(3); return; }
    // Returns after the first due torpedo, so higher indices wait for later calls.
    for (uint8_t t = 0; t < 16; ++t)
        if (TorpArmPwr[t] != 0 && byStatus_Torp[t] == 2 && ConsecutiveTimesTorpRepaired[t] > -1) {
            fnRepair_Torpedo(t);
            return;
        }
    for (uint8_t s = 0; s < 6; ++s)
        if (byStatus_ShieldGenerator[s] == 2 && ConsecutiveTimesShieldRepaired[s] > -1) {
            // Generators go through fnRepair_System as system 8, with the generator index as the
            // subsystem id.
            fnRepair_System(8, s);
            return;
        }
    for (uint8_t b = 0; b < 16; ++b)
        if (BeamMaxPwr[b] != 0 && byStatus_Beam[b] == 2 && ConsecutiveTimesBeamRepaired[b] > -1) {
            fnRepair_Beam(b);
            return;
        }
    if (systemDue(byStatus_Communications, 2)) fnRepair_System(2);
}
