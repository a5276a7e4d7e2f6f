/*
 * Runs the officers' rolls of the skill phase. Each ship in play rolls separately for its chief
 * engineer, helmsman, science officer and medical officer, and each roll is compared with one of
 * the ship's skill values. A success changes the ship's power, hull, casualties or a SkillBonus
 * field. It also writes a log line and flags a pending officer report for that ship.
 */
#include "shell/skill_phase.h"

#include <algorithm>
#include <string_view>

#include "game/game.h"

namespace {

// The roll that every officer uses: fnRandom(99) plus one, compared against the ship's skill
// values.
int d100(Game& g) { return static_cast<int>(g.fnRandom(99)) + 1; }

// Every success goes through here, so the log line and the pending-report flag are always set
// together.
void report(Game& g, int i, std::string_view text) {
    g.Ships[i].AddEntryToLog(text);
    g.bOfficerReportPending[i] = true;
}

// Below full power, a roll of 5 or less restores 2 power (capped at the maximum), and a roll up to
// the engineering skill restores 1. At full power, the same rolls instead set a power bonus of 2
// or, up to the warp drive skill, 1. For example, with skill 40, a roll of 30 and power at 5 of 8,
// power becomes 6.
void chiefEngineer(Game& g, int i) {
    ShipClass& s = g.Ships[i];
    const int r = d100(g);
    if (s.CurPower < s.MaxPower) {
        if (r <= 5) {
            s.CurPower = static_cast<int16_t>(std::min<int>(s.CurPower + 2, s.MaxPower));
            report(g, i, "[OFCR]Chief Engineer reports: 'Engines repaired' (2 power restored)");
        } else if (r <= s.Skill_EngineerEngineering) {
            s.CurPower = static_cast<int16_t>(s.CurPower + 1);
            report(g, i, "[OFCR]Chief Engineer reports: 'Engines repaired' (1 power restored)");
        }
    } else if (r <= 5) {
        // The bonus must still fit in the engine's 8-bit power.
        if (s.MaxPower <= 253) {
            s.SkillBonus_Power = 2;
            report(g, i, "[OFCR]Chief Engineer reports: 'Engines nursed for extra power' (2 extra units)");
        }
    } else if (r <= s.Skill_EngineerWarpDriveTech) {
        if (s.MaxPower <= 254) {
            s.SkillBonus_Power = 1;
            report(g, i, "[OFCR]Chief Engineer reports: 'Engines nursed for extra power' (1 extra unit)");
        }
    }
}

void helmsman(Game& g, int i) {
    ShipClass& s = g.Ships[i];
    if (d100(g) <= s.Skill_HelmWeaponTech) {
        s.SkillBonus_HelmMod = 10;
        report(g, i, "[OFCR]Helmsman reports: 'I have re-calibrated the targeting computers' (weapon accuracy +10%)");
    }
}

// A damaged hull uses the roll only for repair and then returns. Otherwise the shield bonus
// depends on how far the roll falls under the shield skill. With skill 75, a roll of 25 or less
// gives +2, a roll up to 65 gives +1, and anything higher resets the bonus to 0.
void scienceOfficer(Game& g, int i) {
    ShipClass& s = g.Ships[i];
    const int r = d100(g);
    if (s.CurHull < s.MaxHull) {
        if (r <= 5) {
            s.CurHull = static_cast<int16_t>(std::min<int>(s.CurHull + 2, s.MaxHull));
            report(g, i, "[OFCR]Science Officer reports: 'Damage control teams deployed' (2 superstructure restored)");
        } else if (r <= s.Skill_ScienceDamageControl) {
            s.CurHull = static_cast<int16_t>(s.CurHull + 1);
            report(g, i, "[OFCR]Science Officer reports: 'Damage control teams deployed' (1 superstructure restored)");
        }
        return;
    }
    const int shieldTech = s.Skill_ScienceShieldTech;
    if (r <= shieldTech - 50) {
        s.SkillBonus_Shield = 2;
        report(g, i, "[OFCR]Science Officer reports: 'I have re-modulated the shields' (powered shields +2)");
    } else if (r <= shieldTech - 10) {
        s.SkillBonus_Shield = 1;
        report(g, i, "[OFCR]Science Officer reports: 'I have re-modulated the shields' (powered shields +1)");
    } else {
        s.SkillBonus_Shield = 0;
    }
}

void medicalOfficer(Game& g, int i) {
    ShipClass& s = g.Ships[i];
    // With no casualties, no roll is made, so this officer draws a random number only when there
    // is something to treat.
    if (s.Casualties <= 0) return;
    if (d100(g) <= s.Skill_MedicalOfficer) {
        s.Casualties = static_cast<int16_t>(std::max(s.Casualties - 5, 0));
        report(g, i, "[OFCR]Chief Medical Officer reports: 'Triage teams deployed' (casualties reduced by 5%)");
    }
}

}  // namespace

namespace modGameSequence {

void subSkillPhase(Game& g) {
    // The loop is bounded by the ship table as well as byNumShips. The report flag is cleared for
    // every ship, including ships out of play.
    const int n = std::min<int>(g.byNumShips, static_cast<int>(g.Ships.size()));
    for (int i = 0; i < n; ++i) {
        g.bOfficerReportPending[i] = false;
        if (g.Ships[i].Status != 0) continue;
        chiefEngineer(g, i);
        helmsman(g, i);
        scienceOfficer(g, i);
        medicalOfficer(g, i);
    }
}

}  // namespace modGameSequence
