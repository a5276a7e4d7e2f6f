// Shields, the internal damage queue, the damage charts and the damage done
// to a ship's systems, weapons, crew and officers.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "rules/numeric.h"
#include "rules/ship.h"
#include "game/game.h"

namespace {

// D / 2, halves to even.
int16_t halfOf(int16_t d) { return num::roundI16(d / 2.0); }

// Damage levels that a hit of d points adds to a system's counter.
int levelsOf(int16_t d) { return (d - 5) / 5 + 1; }

// The counter never wraps back below its ceiling: a system hit often enough stays inoperative.
uint8_t addLevels(uint8_t counter, int16_t d) { return num::satU8(counter + levelsOf(d)); }

// Arc bit that a weapon needs to cover the hit shield number f (1..6); 0 for none.
uint8_t arcBitForFacing(uint8_t f) {
    // Shield numbers 1 and 6 both map to the port bit and 3 and 4 to starboard, so two shields
    // share each side arc. A number outside 1..6 gives 0, which no weapon arc mask can match.
    switch (f) {
        case 1: case 6: return 1;  // port
        case 2: return 2;          // forward
        case 3: case 4: return 4;  // starboard
        case 5: return 8;          // aft
        default: return 0;
    }
}

// Every random draw in these rules goes through here, so a ship without a game throws
// std::logic_error instead of rolling.
Game& gameOf(const ShipClass& s) {
    if (!s.game()) throw std::logic_error("ShipClass: damage rules need the ship's game");
    return *s.game();
}

// The crew roll: a d100 at most the modified crew efficiency halves this hit's casualties.
int64_t afterCrewRoll(ShipClass& s, int64_t casualties) {
    // The roll is fnRandom(99) plus one, compared with the efficiency after the casualty modifier.
    // On success the casualties are halved and rounded, so 30 becomes 15.
    const int r = static_cast<int>(gameOf(s).fnRandom(99)) + 1;
    if (r <= s.fnGetModifiedCrewEfficiency()) return num::roundToInt(static_cast<double>(casualties) / 2.0);
    return casualties;
}

// The damage charts A, B and C: one row per hit shield number 1..6, one
// column per d10 result 1..10.
//   G shield generator (k, D)     B beam (D, k + 1)      T torpedo (D, k + 1)
//   E engines (D)                 e engines (half D)     X engines and superstructure (D)
//   H superstructure (D, 2.0)     s superstructure (half D, 1.0)
//   N sensors (D, True)           R bridge (D)           K main engineering (D)
constexpr const char* kDamageCharts[3][6] = {
    {"GBeeEXHsNR", "GBTeEeHENR", "GBeeEXHsNR", "GBeeXeHsss", "GBTssEHsEK", "GBeeXeHsss"},  // A
    {"GBeeEXHsNR", "GBTsssHENR", "GBeeEXHsNR", "GBeeEeHssX", "GBTEEEHssK", "GBeeEeHssX"},  // B
    {"GBeEssHXNR", "GBTsssHENR", "GBeEssHXNR", "GBeeEeHssX", "GBTeEEHsEK", "GBeeEeHssX"},  // C
};

}  // namespace

// ---- Crew ------------------------------------------------------------------------

int16_t ShipClass::DetermineCasualtyTHModifier() const {
    // The modifier steps up with the crew losses so far: 45 casualties give 20. From 70 on it is
    // 100, which pulls the modified efficiency down by a full 100.
    if (Casualties < 20) return 0;
    if (Casualties < 40) return 10;
    if (Casualties < 60) return 20;
    if (Casualties < 70) return 30;
    return 100;
}

int16_t ShipClass::fnGetModifiedCrewEfficiency() {
    // Efficiency 80 with 45 casualties gives 80 − 20 = 60. The crew roll compares against this
    // value, not against the raw CrewEfficiency.
    return num::wrapI16(CrewEfficiency - DetermineCasualtyTHModifier());
}

uint8_t ShipClass::DetermineCasualtiesPerSuperstructure() {
    // Without g, or with the proportional option off, every superstructure point costs 1 casualty.
    // Otherwise smaller hulls lose more per point: MaxHull 4 gives 25 and MaxHull 30 gives 4.
    // Values outside 1..50 fall through to 1.
    if (!g || !g->optCasualtiesProportionalToSuperstructure) return 1;
    switch (MaxHull) {
        case 1: return 100;
        case 2: return 50;
        case 3: return 30;
        case 4: return 25;
        case 5: return 20;
        case 6: return 18;
        case 7: case 8: return 14;
        default: break;
    }
    if (MaxHull >= 9 && MaxHull <= 11) return 10;
    if (MaxHull >= 12 && MaxHull <= 14) return 8;
    if (MaxHull >= 15 && MaxHull <= 19) return 6;
    if (MaxHull >= 20 && MaxHull <= 34) return 4;
    if (MaxHull >= 35 && MaxHull <= 50) return 2;
    return 1;
}

// ---- Weapons ---------------------------------------------------------------------

bool ShipClass::DetermineIfAllBeamsDestroyed() {
    // Status 3 marks a weapon as inoperative. With no beams the loop returns true, and
    // fnDamage_Beam also tests Beams == 0 on its own.
    for (int j = 0; j < Beams; ++j)
        if (byStatus_Beam[beam(j)] != 3) return false;
    return true;
}

bool ShipClass::DetermineIfAllTorpsDestroyed() {
    for (int j = 0; j < Torps; ++j)
        if (byStatus_Torp[beam(j)] != 3) return false;
    return true;
}

// One predicate serves both the "any weapon" test and the weapon draw, so the
// draw always finds what the test found.
bool ShipClass::fnBeamCoversFacing(uint8_t byBeam, uint8_t byFacing) {
    // Both conditions must hold: the weapon is not inoperative, and its arc mask has the bit for
    // the hit shield's side. A damaged weapon (status 2) still counts as covering.
    const uint8_t bit = arcBitForFacing(byFacing);
    return byStatus_Beam[beam(byBeam)] != 3 && (BeamArc[beam(byBeam)] & bit) != 0;
}

bool ShipClass::fnTorpCoversFacing(uint8_t byTorp, uint8_t byFacing) {
    const uint8_t bit = arcBitForFacing(byFacing);
    return byStatus_Torp[beam(byTorp)] != 3 && (TorpArc[beam(byTorp)] & bit) != 0;
}

bool ShipClass::fnAnyBeamCoversFacing(uint8_t byFacing) {
    for (int j = 0; j < Beams; ++j)
        if (fnBeamCoversFacing(static_cast<uint8_t>(j), byFacing)) return true;
    return false;
}

bool ShipClass::fnAnyTorpCoversFacing(uint8_t byFacing) {
    for (int j = 0; j < Torps; ++j)
        if (fnTorpCoversFacing(static_cast<uint8_t>(j), byFacing)) return true;
    return false;
}

void ShipClass::fnDamage_Beam(int16_t iDamage, uint8_t byFacing) {
    // Each of the three fallbacks sends half the damage to the superstructure at the normal crew
    // modifier. Testing Beams == 0 first also keeps fnRandom from being asked for Beams − 1 = −1.
    if (Beams == 0 || DetermineIfAllBeamsDestroyed() || !fnAnyBeamCoversFacing(byFacing)) {
        fnDamage_Superstructure(halfOf(iDamage), 1.0f);
        return;
    }
    uint8_t j;
    // The draw repeats until it lands on a beam that covers the facing. The test above has already
    // shown that at least one such beam exists.
    do {
        j = static_cast<uint8_t>(gameOf(*this).fnRandom(Beams - 1));
    } while (!fnBeamCoversFacing(j, byFacing));

    uint8_t& st = byStatus_Beam[beam(j)];
    // An intact beam (0) becomes damaged (2). Any other status, including an already damaged beam,
    // goes straight to inoperative (3).
    if (st == 0) {
        st = 2;
        OutputDamageToMapForm("[DAMA]Beam " + std::to_string(j + 1) + " damaged");
    } else {
        st = 3;
        OutputDamageToMapForm("[DAMA]Beam " + std::to_string(j + 1) + " rendered inoperative");
    }
    // Every system hit in this file resets that system's repair streak to -1, here for the beam
    // just hit.
    ConsecutiveTimesBeamRepaired[beam(j)] = -1;
}

void ShipClass::fnDamage_Torpedo(int16_t iDamage, uint8_t byFacing) {
    // Same fallback, draw and status steps as for beams, but using the torpedo count, arcs and
    // statuses.
    if (Torps == 0 || DetermineIfAllTorpsDestroyed() || !fnAnyTorpCoversFacing(byFacing)) {
        fnDamage_Superstructure(halfOf(iDamage), 1.0f);
        return;
    }
    uint8_t j;
    do {
        j = static_cast<uint8_t>(gameOf(*this).fnRandom(Torps - 1));
    } while (!fnTorpCoversFacing(j, byFacing));

    uint8_t& st = byStatus_Torp[beam(j)];
    if (st == 0) {
        st = 2;
        OutputDamageToMapForm("[DAMA]Torpedo " + std::to_string(j + 1) + " damaged");
    } else {
        st = 3;
        OutputDamageToMapForm("[DAMA]Torpedo " + std::to_string(j + 1) + " rendered inoperable");
    }
    ConsecutiveTimesTorpRepaired[beam(j)] = -1;
}

// ---- Engines, superstructure, main engineering ------------------------------------

void ShipClass::fnDamage_Engines(int16_t amt) {
    // CurPower saturates instead of wrapping. Reaching 0 or below sets Status 1, and the message
    // is logged either way.
    CurPower = num::satI16(CurPower - amt);
    if (CurPower <= 0) Status = 1;
    OutputDamageToMapForm("[DAMA]Engines take " + std::to_string(amt) + " damage");
}

void ShipClass::fnDamage_EnginesAndSuperstructure(int16_t Damage) {
    // The hit splits into two parts that always sum to Damage: 8 gives 4 to the engines and 4 to
    // the superstructure.
    const int16_t h = halfOf(Damage);
    const int16_t rest = num::wrapI16(Damage - h);
    CurPower = num::satI16(CurPower - h);
    CurHull = num::satI16(CurHull - rest);
    // Only the first 5 superstructure points count toward casualties, and there is no crew roll
    // here. Rest 4 on a ship losing 25 per point costs 100, which sets Status 4.
    const int64_t c = static_cast<int64_t>(DetermineCasualtiesPerSuperstructure()) * std::min<int>(rest, 5);
    Casualties = num::satI16(Casualties + c);
    // The checks run in this order so that a later condition overrides an earlier one. If power
    // and hull both reach 0, Status ends as 2, and crew loss overrides both.
    if (CurPower <= 0) Status = 1;
    if (CurHull <= 0) Status = 2;
    if (Casualties >= 100) Status = 4;
    OutputDamageToMapForm("[DAMA]Engines and superstructure hit: Engines take " + std::to_string(h) +
                          " damage, superstructure takes " + std::to_string(rest) + " damage, crew reduced by " +
                          std::to_string(c) + "%");
}

void ShipClass::fnDamage_Superstructure(int16_t amt, float Modifier) {
    CurHull = num::satI16(CurHull - amt);
    // Casualties are at most 5 points times Modifier times the per-point rate, rounded, then
    // passed through the crew roll. For example, 7 points at Modifier 2.0 and 6 per point give 5 ×
    // 2 × 6 = 60, or 30 if the roll succeeds.
    const float raw = static_cast<float>(std::min<int>(amt, 5)) * Modifier *
                      static_cast<float>(DetermineCasualtiesPerSuperstructure());
    int64_t c = num::roundToInt(raw);
    c = afterCrewRoll(*this, c);
    Casualties = num::satI16(Casualties + c);
    // The message tells a 2.0 Modifier hit apart from others by exact comparison. That works for
    // the literal 2.0f that ApplyInternalDamage passes.
    OutputDamageToMapForm("[DAMA]Superstructure takes " + std::to_string(amt) +
                          (Modifier == 2.0f ? " damage in a heavily manned area; crew reduced by "
                                            : " damage; crew reduced by ") +
                          std::to_string(c) + "%");
    // Status is set after the message. Crew loss is checked last, so it overrides a destroyed
    // hull.
    if (CurHull <= 0) Status = 2;
    if (Casualties >= 100) Status = 4;
}

void ShipClass::fnDamage_Engineering(int16_t Damage) {
    // Double the superstructure rate on up to 5 points, before the crew roll: Damage 3 at 10 per
    // point gives 60, or 30 on a successful roll.
    int64_t c = static_cast<int64_t>(std::min<int>(Damage, 5)) * DetermineCasualtiesPerSuperstructure() * 2;
    c = afterCrewRoll(*this, c);
    Casualties = num::satI16(Casualties + c);
    OutputDamageToMapForm("[DAMA]Main Engineering damaged: Crew reduced by " + std::to_string(c) + "%");
    if (Casualties >= 100) Status = 4;

    // A second d10 picks which power grids take the full Damage. Results 1–6 hit one grid, 7–9 hit
    // two, and anything else hits all three.
    switch (static_cast<int>(gameOf(*this).fnRandom(9)) + 1) {
        case 1: case 2: fnDamage_ShieldPowerGrid(Damage); break;
        case 3: case 4: fnDamage_WeaponryPowerGrid(Damage); break;
        case 5: case 6: fnDamage_ManeuverPowerConverter(Damage); break;
        case 7: fnDamage_ShieldPowerGrid(Damage); fnDamage_WeaponryPowerGrid(Damage); break;
        case 8: fnDamage_ShieldPowerGrid(Damage); fnDamage_ManeuverPowerConverter(Damage); break;
        case 9: fnDamage_WeaponryPowerGrid(Damage); fnDamage_ManeuverPowerConverter(Damage); break;
        default:
            fnDamage_ShieldPowerGrid(Damage);
            fnDamage_WeaponryPowerGrid(Damage);
            fnDamage_ManeuverPowerConverter(Damage);
            break;
    }
}

// ---- Power grids -----------------------------------------------------------------

void ShipClass::fnDamage_ShieldPowerGrid(int16_t iDamage) {
    // Each shield's points are stored in ShieldPointsBeforeSPGDamage before every facing is
    // emptied, so the old values remain after the grid goes down.
    for (int s = 0; s < 6; ++s) {
        ShieldPointsBeforeSPGDamage[s] = Shield[s];
        Shield[s] = 0;
    }
    // Levels add up across hits and are compared after adding. Hits of 12 and 14 give 2 + 2 = 4
    // (damaged), and one more hit from 0 to 9 brings the total to 5 (inoperative).
    byTimesHit_SPG = addLevels(byTimesHit_SPG, iDamage);
    ConsecutiveTimesSystemRepaired[system(3)] = -1;
    if (byTimesHit_SPG >= 5) {
        byStatus_SPG = 3;
        OutputDamageToMapForm("[DAMA]Shield Power Grid rendered inoperative");
    } else {
        byStatus_SPG = 2;
        OutputDamageToMapForm("[DAMA]Shield Power Grid damaged");
    }
}

void ShipClass::fnDamage_WeaponryPowerGrid(int16_t iDamage) {
    // Same counter rule as the shield grid, but no shield values are touched.
    byTimesHit_WPG = addLevels(byTimesHit_WPG, iDamage);
    ConsecutiveTimesSystemRepaired[system(4)] = -1;
    if (byTimesHit_WPG >= 5) {
        byStatus_WPG = 3;
        OutputDamageToMapForm("[DAMA]Weaponry Power Grid rendered inoperative");
    } else {
        byStatus_WPG = 2;
        OutputDamageToMapForm("[DAMA]Weaponry Power Grid damaged");
    }
}

void ShipClass::fnDamage_ManeuverPowerConverter(int16_t iDamage) {
    byTimesHit_MPC = addLevels(byTimesHit_MPC, iDamage);
    ConsecutiveTimesSystemRepaired[system(5)] = -1;
    if (byTimesHit_MPC >= 5) {
        byStatus_MPC = 3;
        OutputDamageToMapForm("[DAMA]Maneuver Power Converter rendered inoperative");
    } else {
        byStatus_MPC = 2;
        OutputDamageToMapForm("[DAMA]Maneuver Power Converter damaged");
    }
}

// ---- Shield generators -----------------------------------------------------------

void ShipClass::fnDamage_ShieldGenerator(int16_t shld, int16_t iDamage) {
    // An inoperative generator takes no further harm, so the hit goes to the superstructure as
    // half damage instead.
    const int k = shield(shld);
    if (byStatus_ShieldGenerator[k] == 3) {
        fnDamage_Superstructure(halfOf(iDamage), 1.0f);
        return;
    }
    // The hit facing drops to 0 only if it held points. A value at or below 0 is left as it is.
    if (Shield[k] > 0) Shield[k] = 0;
    byTimesHit_ShieldGenerator[k] = addLevels(byTimesHit_ShieldGenerator[k], iDamage);
    ConsecutiveTimesShieldRepaired[k] = -1;
    if (byTimesHit_ShieldGenerator[k] >= 5) {
        byStatus_ShieldGenerator[k] = 3;
        OutputDamageToMapForm("[DAMA]Shield generator " + std::to_string(k + 1) + " inoperative");
    } else {
        byStatus_ShieldGenerator[k] = 2;
        OutputDamageToMapForm("[DAMA]Shield generator " + std::to_string(k + 1) + " damaged");
    }
}

// ---- Sensors and communications -----------------------------------------------------

namespace {

// Clears all seven knowledge tables at (i, j) for every pair of ships whose
// sides are equal (sameSide) or differ (!sameSide).
void forgetKnowledge(Game& g, bool sameSide) {
    // The count is bounded by both byNumShips and the size of Ships, so neither index runs past
    // the table.
    const int n = std::min<int>(g.byNumShips, static_cast<int>(g.Ships.size()));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            // The side test is matched against sameSide. The communications case clears pairs on
            // the same side, including each ship with itself. The sensors case clears pairs on
            // opposing sides. Either way it covers every ship in the game, not only this one.
            if ((g.Ships[i].Side == g.Ships[j].Side) != sameSide) continue;
            g.bKnowsHull[i][j] = g.bKnowsPower[i][j] = g.bKnowsCrew[i][j] = g.bKnowsShields[i][j] =
                g.bKnowsBeams[i][j] = g.bKnowsTorps[i][j] = g.bKnowsSystems[i][j] = false;
        }
}

}  // namespace

void ShipClass::fnDamage_Sensors(int16_t iDamage, bool bLogDamage) {
    // Results 1–4 of this d10 turn the hit into communications damage instead, so sensors are hit
    // only on 5–10.
    if (static_cast<int>(gameOf(*this).fnRandom(9)) + 1 <= 4) {
        fnDamage_Communications(iDamage, bLogDamage);
        return;
    }
    forgetKnowledge(gameOf(*this), false);
    byTimesHit_Sensors = addLevels(byTimesHit_Sensors, iDamage);
    ConsecutiveTimesSystemRepaired[system(1)] = -1;
    if (byTimesHit_Sensors >= 5) {
        byStatus_Sensors = 3;
        OutputDamageToMapForm("[DAMA]Sensors have been severely damaged and are inoperative");
    } else {
        byStatus_Sensors = 2;
        OutputDamageToMapForm("[DAMA]Sensors have been damaged and are now offline");
    }
}

void ShipClass::fnDamage_Communications(int16_t iDamage, bool bLogDamage) {
    forgetKnowledge(gameOf(*this), true);
    byTimesHit_Communications = addLevels(byTimesHit_Communications, iDamage);
    ConsecutiveTimesSystemRepaired[system(2)] = -1;
    if (byTimesHit_Communications >= 5) {
        byStatus_Communications = 3;
        // bLogDamage only silences the messages. The knowledge loss and the status change happen
        // either way.
        if (bLogDamage) OutputDamageToMapForm("[DAMA]Communications systems have been severely damaged and are inoperative");
    } else {
        byStatus_Communications = 2;
        if (bLogDamage) OutputDamageToMapForm("[DAMA]Communications systems have been damaged and are now offline");
    }
}

// ---- Bridge and officers -----------------------------------------------------------

void ShipClass::fnDamage_Bridge(int16_t Damage) {
    // Worked wide and capped, so a large hit cannot overflow into fewer casualties.
    int64_t c = std::min<int64_t>(static_cast<int64_t>(Damage) * DetermineCasualtiesPerSuperstructure() * 2, 20);
    // The cap of 20 applies before the crew roll, so a bridge hit costs at most 20 casualties, or
    // 10 on a successful roll.
    c = afterCrewRoll(*this, c);
    Casualties = num::satI16(Casualties + c);
    if (Casualties >= 100) Status = 4;
    OutputDamageToMapForm("[DAMA]Bridge hit: crew reduced by " + std::to_string(c) + "%");

    // Skills of 10 or less stay unchanged, so this rule never takes a skill below 1.
    auto lose10 = [](uint8_t& skill) {
        if (skill > 10) skill = static_cast<uint8_t>(skill - 10);
    };
    // There are three independent rolls, one per officer, each compared with Damage, so a larger
    // hit raises every officer's chance alike.
    if (static_cast<int>(gameOf(*this).fnRandom(99)) + 1 <= Damage) {
        OutputDamageToMapForm("[OFCR]Captain incapacitated: replacement assigned");
        lose10(CaptSkill);
    }
    if (static_cast<int>(gameOf(*this).fnRandom(99)) + 1 <= Damage) {
        OutputDamageToMapForm("[OFCR]Science Officer incapacitated: replacement assigned");
        lose10(Skill_ScienceSensors);
        lose10(Skill_ScienceShieldTech);
        lose10(Skill_ScienceDamageControl);
        lose10(Skill_ScienceCommunications);
    }
    if (static_cast<int>(gameOf(*this).fnRandom(99)) + 1 <= Damage) {
        OutputDamageToMapForm("[OFCR]Helmsman incapacitated: replacement assigned");
        lose10(Skill_HelmWeaponTech);
        lose10(Skill_HelmStarshipHelmOperation);
    }
}

// ---- Shields and the damage queue ---------------------------------------------------

void ShipClass::ReduceShield(uint8_t i, uint8_t dam) {
    // Shield k is read through shield(i), but the queued entry records the raw i.
    // ApplyInternalDamage later turns that into facing i + 1.
    const int k = shield(i);
    const std::string n = std::to_string(k + 1);
    const std::string d = std::to_string(dam);
    // Status 0 absorbs the hit, while 2 and 3 pass the whole hit inside. Any other status leaves
    // both the shield and the queue untouched.
    switch (byStatus_ShieldGenerator[k]) {
        case 0: {
            Shield[k] = num::wrapI16(Shield[k] - dam);
            if (Shield[k] > 0) {
                OutputDamageToMapForm("[SHLD]Facing " + n + " hit for " + d + " damage: Shield holding");
            } else if (Shield[k] == 0) {
                OutputDamageToMapForm("[SHLD]Facing " + n + " hit for " + d +
                                      " damage: Shield down due to absorption of maximum damage");
            } else {
                // Only the overflow goes inside: a shield of 6 hit for 9 drops to −3, queues 3
                // internal damage and is then reset to 0.
                const int16_t x = num::wrapI16(-Shield[k]);
                OutputDamageToMapForm("[SHLD]Facing " + n + " hit for " + d + " damage: Shield breached (" +
                                      std::to_string(x) + " internal damage)");
                AddDamageScript(x, i);
                Shield[k] = 0;
            }
            break;
        }
        case 2:
            OutputDamageToMapForm("[SHLD]Facing " + n + " was hit: Shield down due to damaged generator (" + d +
                                  " internal damage)");
            AddDamageScript(dam, i);
            break;
        case 3:
            OutputDamageToMapForm("[SHLD]Facing " + n + " was hit: Shield down due to inoperative generator (" + d +
                                  " internal damage)");
            AddDamageScript(dam, i);
            break;
        default:
            break;
    }
}

void ShipClass::AddDamageScript(int16_t amt, uint8_t TargShield) {
    char buf[16];
    // The amount is written with at least two digits, followed by the shield number as the last
    // character. So 7 on shield 3 gives "073", and 123 on shield 2 gives "1232". Decoding reads
    // all but the last character as the amount, so the shield number must be a single digit.
    std::snprintf(buf, sizeof buf, "%02d%d", static_cast<int>(amt), static_cast<int>(TargShield));
    DamageScripts.emplace_back(buf);
}

void ShipClass::PlayAndClearDamageScripts() {
    // Entries are played in queue order, with one internal-damage roll each.
    const size_t count = DamageScripts.size();
    for (size_t u = 0; u < count; ++u) {
        const std::string entry = DamageScripts[u];
        if (entry.empty()) continue;
        int amount = 0;
        // Leading zeros parse fine. If no number parses, amount stays 0.
        std::from_chars(entry.data(), entry.data() + entry.size() - 1, amount);
        const char last = entry.back();
        // A last character that is not a digit falls back to shield 0.
        const int shieldId = (last >= '0' && last <= '9') ? last - '0' : 0;
        ApplyInternalDamage(num::satI16(amount), static_cast<int16_t>(shieldId));
    }
    // The queue ends up holding two empty strings rather than nothing, and the empty check above
    // skips them on the next play.
    DamageScripts.assign(2, std::string());
}

uint8_t ShipClass::ApplyInternalDamage(int16_t Damage, int16_t ShieldID) {
    // The low byte of ShieldID plus one gives the facing, so IDs 0..5 map to facings 1..6. Any low
    // byte above 5 fails the range test below.
    const int facing = (static_cast<uint16_t>(ShieldID) & 0xFF) + 1;
    // An unknown chart returns early, before any random number is drawn.
    if (DamageChart < 1 || DamageChart > 3) return Status;
    const int roll = static_cast<int>(gameOf(*this).fnRandom(9)) + 1;
    if (facing < 1 || facing > 6 || roll < 1 || roll > 10) return Status;

    const int16_t k = static_cast<int16_t>(facing - 1);
    const int16_t D = Damage;
    // Chart, facing and d10 select one letter. Chart A, ShieldID 1 (facing 2) and a roll of 3 read
    // "GBTeEeHENR"[2] = 'T', a torpedo hit on facing 2.
    switch (kDamageCharts[DamageChart - 1][facing - 1][roll - 1]) {
        case 'G': fnDamage_ShieldGenerator(k, D); break;
        case 'B': fnDamage_Beam(D, static_cast<uint8_t>(facing)); break;
        case 'T': fnDamage_Torpedo(D, static_cast<uint8_t>(facing)); break;
        case 'E': fnDamage_Engines(D); break;
        case 'e': fnDamage_Engines(halfOf(D)); break;
        case 'X': fnDamage_EnginesAndSuperstructure(D); break;
        case 'H': fnDamage_Superstructure(D, 2.0f); break;
        case 's': fnDamage_Superstructure(halfOf(D), 1.0f); break;
        case 'N': fnDamage_Sensors(D, true); break;
        case 'R': fnDamage_Bridge(D); break;
        case 'K': fnDamage_Engineering(D); break;
        default: break;
    }
    // Status is read after the hit, so the caller sees any change this hit caused.
    return Status;
}
