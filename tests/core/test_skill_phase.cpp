/*
 * Tests the skill phase, in which each ship's officers roll d100 against their skills and the
 * results change power, hull, casualties and per-turn bonuses and add "[OFCR]" log entries. The
 * main test is table-driven. Each case queues its rolls in a ScriptedRandom, installs it with
 * ScriptGuard and calls subSkillPhase once. It then checks that every queued roll was drawn, each
 * with 99 as the bound, and checks the changed fields and the log text. Two more tests cover the
 * shield roll at a lower skill and the order in which ships are visited.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/skill_phase.h"
#include "support/test_support.h"

namespace {

// Expected report texts with their time stamp removed. The pairs ending in 2 and 1 are the larger
// and smaller results of the same officer.
const std::string A2 = "[OFCR]Chief Engineer reports: 'Engines repaired' (2 power restored)";
const std::string A1 = "[OFCR]Chief Engineer reports: 'Engines repaired' (1 power restored)";
const std::string B2 = "[OFCR]Chief Engineer reports: 'Engines nursed for extra power' (2 extra units)";
const std::string B1 = "[OFCR]Chief Engineer reports: 'Engines nursed for extra power' (1 extra unit)";
const std::string C = "[OFCR]Helmsman reports: 'I have re-calibrated the targeting computers' (weapon accuracy +10%)";
const std::string D2 = "[OFCR]Science Officer reports: 'Damage control teams deployed' (2 superstructure restored)";
const std::string D1 = "[OFCR]Science Officer reports: 'Damage control teams deployed' (1 superstructure restored)";
const std::string E2 = "[OFCR]Science Officer reports: 'I have re-modulated the shields' (powered shields +2)";
const std::string E1 = "[OFCR]Science Officer reports: 'I have re-modulated the shields' (powered shields +1)";
const std::string F = "[OFCR]Chief Medical Officer reports: 'Triage teams deployed' (casualties reduced by 5%)";

std::vector<std::string> logTexts(const ShipClass& s) {
    std::vector<std::string> out;
    const auto& lines = s.LogLines();
    for (size_t i = 2; i < lines.size(); ++i) out.push_back(lines[i].substr(lines[i].find("  ") + 2));
    return out;
}

}  // namespace

// Roll order, as the cases show: engineer first, then helm. Third comes damage control when the
// hull is below full, otherwise shield tech. The medical roll is drawn only when there are
// casualties, so those cases script four rolls instead of three. A roll of 100 is the filler that
// fails any of these skills.
TEST(SkillPhase, OfficersRollInOrderAgainstTheirSkills) {
    // Skills: engineering 60, warp-drive tech 60, helm 50, damage control 40, shield tech 55, medical 70.
    struct Case {
        const char* name;
        int curPower, maxPower, curHull, maxHull, casualties;
        std::vector<int> rolls;  // d100 results, in the order drawn
        int wantPower, wantHull, wantCasualties;
        int wantBonusPower, wantHelm, wantBonusShield;
        std::vector<std::string> wantLog;
    };
    // Worked examples. Power 19 of 20 with roll 3 earns +2, which is cut to 20. At full power 253,
    // roll 5 gives two extra units. At 254 the same top result gives nothing, while roll 40 gives
    // one. Shield tech 55 gives +2 at roll 5, +1 from 6 to 45, and nothing at 46. Triage cuts
    // casualties 12 to 7 and 3 to 0.
    const Case cases[] = {
        {"one below full engines, roll 3: +2 cut to full", 19, 20, 30, 30, 0, {3, 51, 100}, 20, 30, 0, 0, 0, 0, {A2}},
        {"engines below full, skill roll", 10, 20, 30, 30, 0, {60, 50, 100}, 11, 30, 0, 0, 10, 0, {A1, C}},
        {"engines below full, failed roll", 10, 20, 30, 30, 0, {61, 51, 100}, 10, 30, 0, 0, 0, 0, {}},
        {"full engines 253, roll 5: two extra units", 253, 253, 30, 30, 0, {5, 51, 100}, 253, 30, 0, 2, 0, 0, {B2}},
        {"full engines 254, roll 3: no bonus, no skill test", 254, 254, 30, 30, 0, {3, 51, 100}, 254, 30, 0, 0, 0, 0, {}},
        {"full engines 254, roll 40: one extra unit", 254, 254, 30, 30, 0, {40, 51, 100}, 254, 30, 0, 1, 0, 0, {B1}},
        {"full engines 255, roll 40: nothing", 255, 255, 30, 30, 0, {40, 51, 100}, 255, 30, 0, 0, 0, 0, {}},
        {"full engines, failed warp roll", 20, 20, 30, 30, 0, {61, 51, 100}, 20, 30, 0, 0, 0, 0, {}},
        {"hull one below full, roll 5: +2 cut to full", 20, 20, 29, 30, 0, {100, 100, 5}, 20, 30, 0, 0, 0, 0, {D2}},
        {"hull below full, skill roll", 20, 20, 10, 30, 0, {100, 100, 40}, 20, 11, 0, 0, 0, 0, {D1}},
        {"hull below full, failed roll: no shield bonus", 20, 20, 10, 30, 0, {100, 100, 41}, 20, 10, 0, 0, 0, 0, {}},
        {"shield tech 55, roll 5: +2", 20, 20, 30, 30, 0, {100, 100, 5}, 20, 30, 0, 0, 0, 2, {E2}},
        {"shield tech 55, roll 6: +1", 20, 20, 30, 30, 0, {100, 100, 6}, 20, 30, 0, 0, 0, 1, {E1}},
        {"shield tech 55, roll 45: +1", 20, 20, 30, 30, 0, {100, 100, 45}, 20, 30, 0, 0, 0, 1, {E1}},
        {"shield tech 55, roll 46: nothing", 20, 20, 30, 30, 0, {100, 100, 46}, 20, 30, 0, 0, 0, 0, {}},
        {"3% casualties treated: 0", 20, 20, 30, 30, 3, {100, 100, 100, 70}, 20, 30, 0, 0, 0, 0, {F}},
        {"casualties, failed triage", 20, 20, 30, 30, 12, {100, 100, 100, 71}, 20, 30, 12, 0, 0, 0, {}},
        {"every officer succeeds, in order", 10, 20, 10, 30, 12, {60, 1, 40, 1}, 11, 11, 7, 0, 10, 0, {A1, C, D1, F}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Game g;
        g.iTurnNumber = 3;
        g.iCurPhase = -1;
        ShipFixture f(g, 0);
        ShipClass& s = f;
        s.MaxPower = static_cast<uint8_t>(c.maxPower);
        s.CurPower = static_cast<int16_t>(c.curPower);
        s.MaxHull = static_cast<uint8_t>(c.maxHull);
        s.CurHull = static_cast<int16_t>(c.curHull);
        s.Casualties = static_cast<int16_t>(c.casualties);
        s.Skill_EngineerEngineering = 60;
        s.Skill_EngineerWarpDriveTech = 60;
        s.Skill_HelmWeaponTech = 50;
        s.Skill_ScienceDamageControl = 40;
        s.Skill_ScienceShieldTech = 55;
        s.Skill_MedicalOfficer = 70;
        g.bOfficerReportPending[0] = true;
        ScriptedRandom rnd;
        // Each d100 result is queued one lower, so the code under test is expected to draw 0..99
        // and add one.
        for (int r : c.rolls) rnd.push(r - 1);
        ScriptGuard guard(g, rnd);

        modGameSequence::subSkillPhase(g);

        // Every draw must use the bound 99, and no queued roll may be left over. A skipped or
        // extra roll breaks the order of all later ones.
        EXPECT_EQ(rnd.asked, std::vector<double>(c.rolls.size(), 99));
        EXPECT_EQ(rnd.left(), 0u);
        EXPECT_EQ(s.CurPower, c.wantPower);
        EXPECT_EQ(s.CurHull, c.wantHull);
        EXPECT_EQ(s.Casualties, c.wantCasualties);
        EXPECT_EQ(s.SkillBonus_Power, c.wantBonusPower);
        EXPECT_EQ(s.SkillBonus_HelmMod, c.wantHelm);
        EXPECT_EQ(s.SkillBonus_Shield, c.wantBonusShield);
        EXPECT_EQ(logTexts(s), c.wantLog);
        // The pending-report flag starts true for slot 0. It stays true only when the phase wrote
        // at least one report.
        EXPECT_EQ(g.bOfficerReportPending[0], !c.wantLog.empty());
        if (!c.wantLog.empty()) {
            // The stamp comes from iTurnNumber 3 and iCurPhase -1, which are set at the top of the
            // loop.
            EXPECT_EQ(s.LogLines()[2].substr(0, 10), "03.0.001  ");
        }
    }
}

// With shield tech 50, rolls 1 and 40 give +1 and 41 gives nothing. No roll gives +2, whereas
// skill 55 gives +2 at roll 5. The first two 100s fail the engineer and the helm.
TEST(SkillPhase, LowShieldTechNeverGivesTwo) {
    for (int roll : {1, 40, 41}) {
        SCOPED_TRACE(roll);
        Game g;
        ShipFixture(g, 0).power(20).hull(30);
        g.Ships[0].Skill_ScienceShieldTech = 50;
        ScriptedRandom rnd{99, 99, double(roll - 1)};
        ScriptGuard guard(g, rnd);
        modGameSequence::subSkillPhase(g);
        EXPECT_EQ(g.Ships[0].SkillBonus_Shield, roll <= 40 ? 1 : 0);
    }
}

// Ship 0 draws three failing rolls and ship 1, with Status 2, draws none. Ship 2 fails three
// rolls, then its triage roll of 1 clears 4 casualties. That makes seven draws in all. The flag is
// cleared for a ship with no report and kept for one with a report.
TEST(SkillPhase, ShipsInSlotOrderAndShipsOutOfPlayDrawNothing) {
    Game g;
    ShipFixture(g, 0).power(20).hull(30);
    ShipFixture(g, 1).power(20).hull(30);
    ShipFixture(g, 2).power(20).hull(30);
    g.Ships[1].Status = 2;
    g.Ships[2].Casualties = 4;
    g.Ships[2].Skill_MedicalOfficer = 50;
    // Every slot starts pending so the test can see which flags the phase clears and which it
    // leaves alone.
    for (bool& b : g.bOfficerReportPending) b = true;
    // Ship 0: three failed rolls; ship 1: nothing; ship 2: three failed rolls and a triage.
    ScriptedRandom rnd{99, 99, 99, 99, 99, 99, 0};
    ScriptGuard guard(g, rnd);

    modGameSequence::subSkillPhase(g);

    EXPECT_EQ(rnd.asked.size(), 7u);
    EXPECT_FALSE(g.bOfficerReportPending[0]);
    EXPECT_FALSE(g.bOfficerReportPending[1]);
    EXPECT_TRUE(g.bOfficerReportPending[2]);
    EXPECT_TRUE(g.bOfficerReportPending[3]);  // beyond the used slots: untouched
    EXPECT_EQ(g.Ships[2].Casualties, 0);
    EXPECT_EQ(logTexts(g.Ships[2]), std::vector<std::string>{F});
    EXPECT_TRUE(logTexts(g.Ships[1]).empty());
}
