/*
 * Keeps each ship's knowledge of other ships in Game's observer-by-target flag tables and
 * last-known values, for at most 21 ships. subResetSensors clears all knowledge and re-aims
 * scanners, and ships with Controller 0 roll against sensor skill for a lock. subSensorPhase uses
 * one roll for the whole phase: it refreshes known values, may reveal one new item about each
 * working ship's target, and sets allied knowledge from communications status.
 */
#include "shell/sensors.h"

#include <algorithm>
#include <string>

#include "rules/assessments.h"
#include "game/game.h"

namespace {

// The tables are 21 by 21; ships at index 21 or above are never observers or targets here.
constexpr int kTableSize = 21;

// Sensor status 0 or 1 still works; only 2 counts as failed.
bool sensorsWork(const ShipClass& s) { return s.byStatus_Sensors < 2; }

// Item numbers 1..7 of the reveal: hull, power, crew, shields, beams, torpedoes, systems.
bool& knows(Game& g, int item, int observer, int target) {
    switch (item) {
    case 1: return g.bKnowsHull[observer][target];
    case 2: return g.bKnowsPower[observer][target];
    case 3: return g.bKnowsCrew[observer][target];
    case 4: return g.bKnowsShields[observer][target];
    case 5: return g.bKnowsBeams[observer][target];
    case 6: return g.bKnowsTorps[observer][target];
    // Item 7, and any number outside 1..6, maps to the systems flag.
    default: return g.bKnowsSystems[observer][target];
    }
}

void setAllFlags(Game& g, int observer, int target, bool value) {
    for (int item = 1; item <= 7; ++item) knows(g, item, observer, target) = value;
}

bool knowsEverything(Game& g, int observer, int target) {
    for (int item = 1; item <= 7; ++item)
        if (!knows(g, item, observer, target)) return false;
    return true;
}

int16_t crewPercent(const ShipClass& s) { return static_cast<int16_t>(100 - s.Casualties); }

int d100(Game& g) { return static_cast<int>(g.fnRandom(99)) + 1; }

// The scanner target is no target when it is the ship itself or a ship out of play.
bool needsReaim(const Game& g, uint8_t i) {
    const uint8_t t = g.Ships[i].ScannerTargetID;
    // The target is re-aimed when it is the ship itself, an index of 21 or more, or a ship whose
    // Status is non-zero.
    return t == i || t >= kTableSize || g.Ships[t].Status != 0;
}

// Ship i learns one item about target t that it does not know yet, and logs it.
void reveal(Game& g, uint8_t i, uint8_t t) {
    // With everything known there is nothing to learn: no draw, no line.
    if (knowsEverything(g, i, t)) return;
    // A new item is drawn again until it is one not yet known, which must exist because
    // knowsEverything returned false.
    int k;
    do {
        k = static_cast<int>(g.fnRandom(6)) + 1;
    } while (k < 1 || k > 7 || knows(g, k, i, t));
    knows(g, k, i, t) = true;

    const ShipClass& target = g.Ships[t];
    std::string line = "[SENS]Sensor data: " + target.ShipName;
    switch (k) {
    case 1:
        // Only hull, power and crew store a number. The other items only set their flag and log a
        // line.
        g.iLastKnownHull[i][t] = target.CurHull;
        line += " superstructure at " + std::to_string(target.CurHull);
        break;
    case 2:
        g.iLastKnownPower[i][t] = target.CurPower;
        line += " engines at " + std::to_string(target.CurPower);
        break;
    case 3:
        g.iLastKnownCrew[i][t] = crewPercent(target);
        line += " crew at " + std::to_string(crewPercent(target)) + "%";
        break;
    case 4: line += " shield status updated"; break;
    case 5: line += " beam status updated"; break;
    case 6: line += " torpedo status updated"; break;
    default: line += " systems status updated"; break;
    }
    g.Ships[i].AddEntryToLog(line);
}

}  // namespace

namespace modMainModule {

void subResetSensors(Game& g) {
    const int n = std::min<int>(g.byNumShips, kTableSize);
    for (int o = 0; o < n; ++o)
        for (int t = 0; t < n; ++t) setAllFlags(g, o, t, false);

    for (int idx = 0; idx < n; ++idx) {
        const auto i = static_cast<uint8_t>(idx);
        ShipClass& s = g.Ships[i];
        if (s.Status != 0) continue;
        // Scanners are re-aimed before the lock test, so that test compares against a valid
        // target.
        if (needsReaim(g, i)) s.ScannerTargetID = modAssessments::fnGetNearestEnemy(g, i);

        // Humans choose their targets in the sensors report.
        if (s.Controller != 0) continue;
        // Status 0 always tries for a lock. Status 1 tries only when the nearest enemy is no
        // longer the target, and status 2 never tries. A failed roll aims the scanner at the ship
        // itself, which needsReaim treats as no target.
        const bool needsLock =
            s.byStatus_Sensors == 0 ||
            (s.byStatus_Sensors == 1 && modAssessments::fnGetNearestEnemy(g, i) != s.ScannerTargetID);
        if (!needsLock) continue;
        const int roll = d100(g);
        const uint8_t nearest = modAssessments::fnGetNearestEnemy(g, i);
        if (roll <= s.Skill_ScienceSensors) {
            s.byStatus_Sensors = 1;
            s.ScannerTargetID = nearest;
        } else {
            s.ScannerTargetID = i;
        }
    }
}

void subSensorPhase(Game& g) {
    // One roll serves every ship this phase. Each ship compares it with its own
    // Skill_ScienceSensors.
    const int roll = d100(g);
    const int n = std::min<int>(g.byNumShips, kTableSize);
    for (int idx = 0; idx < n; ++idx) {
        const auto i = static_cast<uint8_t>(idx);
        ShipClass& s = g.Ships[i];
        const bool working = sensorsWork(s) && s.Status == 0;
        if (working && needsReaim(g, i)) s.ScannerTargetID = modAssessments::fnGetNearestEnemy(g, i);
        const uint8_t t = s.ScannerTargetID;

        // This runs for every ship. The called function itself returns early for ships out of play
        // or with failed sensors.
        subUpdateScannedValues(g, i);

        // The target was read before the update, and a reveal needs working sensors as well as a
        // successful roll.
        if (working && roll <= s.Skill_ScienceSensors && t < kTableSize) reveal(g, i, t);

        if (s.Status != 0) continue;
        for (int j = 0; j < n; ++j) {
            const ShipClass& friendShip = g.Ships[j];
            if (friendShip.Side != s.Side) continue;
            // The loop includes the ship itself. If either ship's communications are not at 0, all
            // knowledge of that friend is wiped; otherwise it is complete and the current figures
            // are copied.
            if (s.byStatus_Communications != 0 || friendShip.byStatus_Communications != 0) {
                setAllFlags(g, i, j, false);
            } else {
                setAllFlags(g, i, j, true);
                g.iLastKnownHull[i][j] = friendShip.CurHull;
                g.iLastKnownPower[i][j] = friendShip.CurPower;
                g.iLastKnownCrew[i][j] = crewPercent(friendShip);
            }
        }
    }
}

// Only enemy items already known are refreshed. Friends are skipped here because subSensorPhase
// sets them from communications.
void subUpdateScannedValues(Game& g, uint8_t observer) {
    if (observer >= kTableSize) return;
    const ShipClass& o = g.Ships[observer];
    if (o.Status != 0 || !sensorsWork(o)) return;
    const int n = std::min<int>(g.byNumShips, kTableSize);
    for (int t = 0; t < n; ++t) {
        const ShipClass& target = g.Ships[t];
        if (target.Side == o.Side) continue;
        if (g.bKnowsHull[observer][t]) g.iLastKnownHull[observer][t] = target.CurHull;
        if (g.bKnowsPower[observer][t]) g.iLastKnownPower[observer][t] = target.CurPower;
        if (g.bKnowsCrew[observer][t]) g.iLastKnownCrew[observer][t] = crewPercent(target);
    }
}

}  // namespace modMainModule
