/*
 * Exercises the ship damage rules: a shield hit logs a line and may queue an internal-damage
 * script, replaying the queue rolls a damage chart per entry, and each chart cell calls a routine
 * for generators, weapons, engines, superstructure, engineering grids, sensors, communications or
 * the bridge. Tests build ships in a fresh Game through ShipFixture, fix every die with a scripted
 * source, then check log lines, the queue, statuses, counters and the die sizes asked for. A
 * scripted value v stands for a die result of v+1, and the recorded size is the highest draw: 9
 * for a d10, 99 for a d100, the mount count minus one for a weapon pick.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "rules/log_line.h"
#include "support/test_support.h"

namespace {

// The texts (tag included) of the log lines a ship wrote from index `from` on.
std::vector<std::string> linesFrom(const ShipClass& s, size_t from) {
    std::vector<std::string> out;
    const auto& all = s.LogLines();
    // A fresh fixture ship already holds two lines, as the size checks of 3 after a single logged
    // line show, so most tests start at 2; a start past the end yields an empty list.
    for (size_t u = from; u < all.size(); ++u) {
        // Each line is split into tag and text and joined again, so expectations read like
        // "[DAMA]Engines take 7 damage".
        const auto p = SplitLogLine(all[u]);
        out.push_back(std::string(p.tag) + std::string(p.text));
    }
    return out;
}

using Lines = std::vector<std::string>;
using Draws = std::vector<double>;

// Scripted first draw; afterwards every d100 gives 100 and every other draw 0.
class FirstThenFiller : public IRandomScript {
public:
    explicit FirstThenFiller(double first) : first_(first) {}
    double next(double n) override {
        // Every requested size is kept in order, so a test can check which dice a routine rolled
        // and how many.
        asked.push_back(n);
        if (asked.size() == 1) return checkedScriptedDraw(n, first_, 0, "FirstThenFiller");
        // Later draws return 99 for a d100 (a result of 100) and 0 for any other die (a result of
        // 1); in the chart walk this keeps the crew roll from halving and sends sensor hits to
        // communications and engineering hits to the shield grid.
        return n == 99 ? 99 : 0;
    }
    Draws asked;

private:
    // Handed back on the first draw only.
    double first_;
};

}  // namespace

// ---- Shields and the queue ---------------------------------------------------------------

TEST(ReduceShield, GeneratorCasesLinesAndQueue) {
    // One shield hit: the hit facing's generator status and zero-based index, shield strength
    // before and after, the damage, the single expected log line and the queued script.
    struct Case {
        uint8_t generator;
        uint8_t index;
        int16_t shield;
        uint8_t dam;
        int16_t shieldAfter;
        const char* line;
        const char* script;  // "" when nothing is queued
    } cases[] = {
        {0, 3, 8, 3, 5, "[SHLD]Facing 4 hit for 3 damage: Shield holding", ""},
        {0, 3, 8, 8, 0, "[SHLD]Facing 4 hit for 8 damage: Shield down due to absorption of maximum damage", ""},
        {0, 3, 8, 12, 0, "[SHLD]Facing 4 hit for 12 damage: Shield breached (4 internal damage)", "043"},
        {0, 3, 0, 5, 0, "[SHLD]Facing 4 hit for 5 damage: Shield breached (5 internal damage)", "053"},
        {0, 3, 0, 0, 0, "[SHLD]Facing 4 hit for 0 damage: Shield down due to absorption of maximum damage", ""},
        {0, 3, 3, 255, 0, "[SHLD]Facing 4 hit for 255 damage: Shield breached (252 internal damage)", "2523"},
        {0, 0, 5, 7, 0, "[SHLD]Facing 1 hit for 7 damage: Shield breached (2 internal damage)", "020"},
        {2, 3, 6, 4, 6, "[SHLD]Facing 4 was hit: Shield down due to damaged generator (4 internal damage)", "043"},
        {2, 5, 0, 0, 0, "[SHLD]Facing 6 was hit: Shield down due to damaged generator (0 internal damage)", "005"},
        {3, 3, 6, 120, 6, "[SHLD]Facing 4 was hit: Shield down due to inoperative generator (120 internal damage)",
         "1203"},
    };
    // Worked rows: strength 8 hit for 3 keeps 5; hit for 8 drops to 0 with nothing inside; hit for
    // 12 drops to 0 and queues the 4-point excess as "043", amount then index 3. With generator
    // status 2 or 3 the shield value stays as it was (6 stays 6) and the whole hit, even 0, is
    // queued, as "005" shows.
    for (const auto& c : cases) {
        Game g;
        ShipClass& s = ShipFixture(g, 0).ship();
        s.byStatus_SPG = 3;  // the grid plays no part
        // Only the facing under test gets the case's generator status; the other five are set to
        // 3.
        for (uint8_t k = 0; k < 6; ++k) s.LetbyStatus_ShieldGenerator(k, k == c.index ? c.generator : 3);
        s.LetShield(c.index, c.shield);
        // An empty script: the last check requires that ReduceShield draws nothing at all.
        ScriptedRandom none;
        ScriptGuard guard(g, none);
        s.ReduceShield(c.index, c.dam);
        EXPECT_EQ(s.GetShield(c.index), c.shieldAfter) << c.line;
        // Facing numbers in the text are one more than the index passed in.
        EXPECT_EQ(linesFrom(s, 2), Lines{c.line});
        // Every queue in these tests begins with two empty entries, so expectations are built on
        // top of them.
        Lines queue{"", ""};
        if (*c.script) queue.push_back(c.script);
        EXPECT_EQ(s.DamageScriptList(), queue) << c.line;
        EXPECT_TRUE(none.asked.empty());
    }
}

TEST(DamageQueue, ScriptFormat) {
    Game g;
    ShipClass& s = ShipFixture(g, 0).ship();
    // Each script is the amount written with at least two digits followed by the one-digit shield
    // index: (7,3) gives "073", (0,2) "002", (123,5) "1235"; entries follow the two leading empty
    // ones in call order.
    s.AddDamageScript(7, 3);
    s.AddDamageScript(12, 0);
    s.AddDamageScript(123, 5);
    s.AddDamageScript(0, 2);
    EXPECT_EQ(s.DamageScriptList(), (Lines{"", "", "073", "120", "1235", "002"}));
}

TEST(DamageQueue, ReplaysWholeAmountsInOrderAndEmpties) {
    Game g;
    ShipClass& s = ShipFixture(g, 0).chart(1).power(20).hull(30).ship();
    s.AddDamageScript(123, 5);  // d10 1: shield generator 6, 123 points
    s.AddDamageScript(7, 1);    // d10 5 on the fore row: engines, 7
    s.AddDamageScript(12, 4);   // d10 5 on the aft row: superstructure, half of 12
    // Draw 0 is a d10 of 1 and 4 a d10 of 5; the trailing 99 is the d100 crew roll for the
    // superstructure hit, which then does not halve.
    ScriptedRandom dice{0, 4, 4, 99};
    ScriptGuard guard(g, dice);
    // Entries are replayed first to last, each amount parsed back whole (123, not 12 followed by
    // 3).
    s.PlayAndClearDamageScripts();
    EXPECT_EQ(linesFrom(s, 2), (Lines{"[DAMA]Shield generator 6 inoperative", "[DAMA]Engines take 7 damage",
                                      "[DAMA]Superstructure takes 6 damage; crew reduced by 5%"}));
    // One d10 per entry and one d100 for the only superstructure hit; the engine and generator
    // hits roll no crew die.
    EXPECT_EQ(dice.asked, (Draws{9, 9, 9, 99}));
    // Afterwards the queue is back to its two empty entries.
    EXPECT_EQ(s.DamageScriptList(), (Lines{"", ""}));
    // Generator 6 is index 5; the 123-point hit leaves its times-hit counter at 24.
    EXPECT_EQ(ShipTestAccess::byTimesHit_ShieldGenerator(s)[5], 24);
}

TEST(DamageQueue, SkipsEmptyEntries) {
    Game g;
    ShipClass& s = ShipFixture(g, 0).chart(2).power(20).ship();
    // Empty entries after the two leading ones are passed over without rolling, as the two draws
    // asked below show.
    ShipTestAccess::DamageScripts(s) = {"", "", "", "071", ""};
    ScriptedRandom dice{4};  // chart B, fore row, d10 5: superstructure, half of 7
    ScriptGuard guard(g, dice);
    // A draw appended after the guard is installed is still used.
    dice.push(99);
    s.PlayAndClearDamageScripts();
    EXPECT_EQ(dice.asked, (Draws{9, 99}));
    // Half of 7 is taken as 4, and the crew loss here equals those 4 points.
    EXPECT_EQ(linesFrom(s, 2), Lines{"[DAMA]Superstructure takes 4 damage; crew reduced by 4%"});
}

TEST(DamageQueue, ZeroAmountStillRollsTheChart) {
    Game g;
    ShipClass& s = ShipFixture(g, 0).chart(1).power(10).ship();
    s.LetbyStatus_ShieldGenerator(1, 2);
    // Status 2 makes ReduceShield queue a zero-point entry for index 1 and log one shield line.
    s.ReduceShield(1, 0);
    ScriptedRandom dice{4};  // fore row, d10 5: engines
    ScriptGuard guard(g, dice);
    s.PlayAndClearDamageScripts();
    // Start 3 skips that shield line; the chart still draws its d10 and logs 0 damage, with power
    // and status unchanged.
    EXPECT_EQ(linesFrom(s, 3), Lines{"[DAMA]Engines take 0 damage"});
    EXPECT_EQ(s.CurPower, 10);
    EXPECT_EQ(s.Status, 0);
}

TEST(DamageQueue, ShipWithoutAChartTakesNoInternalDamage) {
    // Charts 0, 4 and 255 name no chart: the 40-point breach is still queued and logged (three
    // lines in all), but replay draws nothing, empties the queue and leaves hull and power alone.
    for (uint8_t chart : {0, 4, 255}) {
        Game g;
        ShipClass& s = ShipFixture(g, 0).chart(chart).power(10).hull(10).ship();
        s.LetbyStatus_ShieldGenerator(2, 3);
        s.ReduceShield(2, 40);
        ScriptedRandom none;
        ScriptGuard guard(g, none);
        s.PlayAndClearDamageScripts();
        EXPECT_TRUE(none.asked.empty());
        EXPECT_EQ(s.LogLines().size(), 3u);
        EXPECT_EQ(s.DamageScriptList(), (Lines{"", ""}));
        EXPECT_EQ(s.CurHull, 10);
        EXPECT_EQ(s.CurPower, 10);
        // Called directly it does nothing either and returns 0, the ship's unchanged Status; the
        // next test shows the return value following Status.
        EXPECT_EQ(s.ApplyInternalDamage(40, 2), 0);
    }
}

TEST(DamageQueue, ShieldIdUsesItsLowByteAndFacingsBeyondSixDoNothing) {
    Game g;
    ShipClass& s = ShipFixture(g, 0).chart(1).power(20).ship();
    {
        ScriptedRandom dice{4};  // shield 0 (256's low byte), d10 5: engines
        ScriptGuard guard(g, dice);
        // The index argument is 16 bits but only its low byte counts, so 256 acts as index 0.
        EXPECT_EQ(s.ApplyInternalDamage(7, 256), 0);
        EXPECT_EQ(linesFrom(s, 2), Lines{"[DAMA]Engines take 7 damage"});
    }
    {
        ScriptedRandom dice{4};  // no row for facing 7: the die is still rolled
        ScriptGuard guard(g, dice);
        // A distinctive status shows the call hands Status back untouched when the facing has no
        // row.
        s.Status = 8;
        EXPECT_EQ(s.ApplyInternalDamage(7, 6), 8);
        EXPECT_EQ(dice.asked, Draws{9});
        // No line is added: the two fixture lines plus the engines line above.
        EXPECT_EQ(s.LogLines().size(), 3u);
    }
}

// ---- The damage charts, walked cell by cell -------------------------------------------------

TEST(DamageCharts, EveryCellCallsItsRoutineWithItsArguments) {
    // Charts A, B, C; rows are the hit shield numbers 1..6, columns the d10 results 1..10.
    const char* charts[3][6] = {
        {"G B e e E X H s N R", "G B T e E e H E N R", "G B e e E X H s N R", "G B e e X e H s s s",
         "G B T s s E H s E K", "G B e e X e H s s s"},
        {"G B e e E X H s N R", "G B T s s s H E N R", "G B e e E X H s N R", "G B e e E e H s s X",
         "G B T E E E H s s K", "G B e e E e H s s X"},
        {"G B e E s s H X N R", "G B T s s s H E N R", "G B e E s s H X N R", "G B e e E e H s s X",
         "G B T e E E H s E K", "G B e e E e H s s X"},
    };
    // Arc bit per shield number 1..6, index 0 unused: 1 port, 2 forward, 4 starboard, 8 aft, as
    // the beam comments further down show; fore-port and aft-port map to port, the two starboard
    // facings to starboard, so the single beam and tube lie in the hit facing's reach.
    const uint8_t arcOfShield[7] = {0, 1, 2, 4, 4, 8, 1};
    // A hit of 7 (half 7 is 4), rate 1, a crew that never halves, every later d100 100
    // and every later d10 a 1 (so sensors pass to communications, engineering to the shield grid).
    auto expectedFor = [](char code, int shieldNumber) -> std::pair<Lines, Draws> {
        switch (code) {
            case 'G': return {{"[DAMA]Shield generator " + std::to_string(shieldNumber) + " damaged"}, {9}};
            case 'B': return {{"[DAMA]Beam 1 damaged"}, {9, 0}};
            case 'T': return {{"[DAMA]Torpedo 1 damaged"}, {9, 0}};
            case 'E': return {{"[DAMA]Engines take 7 damage"}, {9}};
            case 'e': return {{"[DAMA]Engines take 4 damage"}, {9}};
            case 'X':
                return {{"[DAMA]Engines and superstructure hit: Engines take 4 damage, superstructure takes 3 "
                         "damage, crew reduced by 3%"},
                        {9}};
            case 'H': return {{"[DAMA]Superstructure takes 7 damage in a heavily manned area; crew reduced by 10%"}, {9, 99}};
            case 's': return {{"[DAMA]Superstructure takes 4 damage; crew reduced by 4%"}, {9, 99}};
            case 'N': return {{"[DAMA]Communications systems have been damaged and are now offline"}, {9, 9}};
            case 'R': return {{"[DAMA]Bridge hit: crew reduced by 14%"}, {9, 99, 99, 99, 99}};
            case 'K':
                return {{"[DAMA]Main Engineering damaged: Crew reduced by 10%", "[DAMA]Shield Power Grid damaged"},
                        {9, 99, 9}};
        }
        // An unknown code yields no lines and no draws, so the comparison fails for that cell.
        return {};
    };
    for (int chart = 1; chart <= 3; ++chart)
        for (int shieldNumber = 1; shieldNumber <= 6; ++shieldNumber)
            for (int roll = 1; roll <= 10; ++roll) {
                // Codes sit at every second character of a row string, so roll r is at 2*(r-1).
                const char code = charts[chart - 1][shieldNumber - 1][2 * (roll - 1)];
                Game g;
                // One beam and one tube, each covering only the hit shield's arc.
                ShipClass& s = ShipFixture(g, 0)
                                   .chart(static_cast<uint8_t>(chart))
                                   .power(50)
                                   .hull(50)
                                   .shields({9, 9, 9, 9, 9, 9})
                                   .beam(arcOfShield[shieldNumber], 8, 5)
                                   .torp(arcOfShield[shieldNumber], 8, 2, 8)
                                   .ship();
                // The first draw picks the chart column; all later draws come from the filler.
                FirstThenFiller dice(roll - 1);
                // Installed by hand rather than through ScriptGuard, so it must be detached right
                // after the call.
                g.dice.setScript(&dice);
                // The chart is addressed by the zero-based shield index.
                s.ApplyInternalDamage(7, static_cast<int16_t>(shieldNumber - 1));
                g.dice.setScript(nullptr);
                const auto [lines, draws] = expectedFor(code, shieldNumber);
                const std::string where = "chart " + std::to_string(chart) + " shield " + std::to_string(shieldNumber) +
                                          " d10 " + std::to_string(roll) + " code " + code;
                EXPECT_EQ(linesFrom(s, 2), lines) << where;
                EXPECT_EQ(dice.asked, draws) << where;
            }
}

// ---- Casualties and statuses ----------------------------------------------------------------

TEST(Casualties, RateTable) {
    Game g;
    g.optCasualtiesProportionalToSuperstructure = true;
    ShipClass& s = ShipFixture(g, 0).ship();
    // Rate by maximum hull with the proportional option on: 0 gives 1, 1 gives 100, 2 gives 50, 3
    // gives 30, 4 gives 25, 5 gives 20, 6 gives 18, 7-8 give 14, 9-11 give 10, 12-14 give 8, 15-19
    // give 6, 20-34 give 4, 35-50 give 2 and 51 up give 1.
    const std::pair<int, int> rows[] = {{0, 1},   {1, 100}, {2, 50}, {3, 30}, {4, 25},  {5, 20},  {6, 18},
                                        {7, 14},  {8, 14},  {9, 10}, {11, 10}, {12, 8}, {14, 8},  {15, 6},
                                        {19, 6},  {20, 4},  {34, 4}, {35, 2}, {50, 2},  {51, 1},  {255, 1}};
    for (auto [hull, rate] : rows) {
        s.MaxHull = static_cast<uint8_t>(hull);
        EXPECT_EQ(s.DetermineCasualtiesPerSuperstructure(), rate) << hull;
    }
    // With the option off the rate is 1 even for a hull of 3, which gives 30 above.
    g.optCasualtiesProportionalToSuperstructure = false;
    s.MaxHull = 3;
    EXPECT_EQ(s.DetermineCasualtiesPerSuperstructure(), 1);
}

TEST(Casualties, HeavyRateExamples) {
    // Rate 30: a heavily manned superstructure hit of 8 and a main-engineering hit of 5.
    for (bool halved : {false, true}) {
        Game g;
        g.optCasualtiesProportionalToSuperstructure = true;
        ShipClass& s = ShipFixture(g, 0).hull(3).ship();
        s.CrewEfficiency = 50;
        // With efficiency 50, draw 49 (a d100 of 50) halves the loss and draw 50 (a d100 of 51)
        // does not.
        ScriptedRandom dice{halved ? 49.0 : 50.0};  // d100 50 halves, 51 does not
        ScriptGuard guard(g, dice);
        s.fnDamage_Superstructure(8, 2.0f);
        // The expected 300 is ten times rate 30 for the 8-point heavy hit, halved to 150; either
        // count puts the ship at status 4.
        EXPECT_EQ(s.Casualties, halved ? 150 : 300);
        EXPECT_EQ(s.Status, 4);
        EXPECT_EQ(linesFrom(s, 2), Lines{std::string("[DAMA]Superstructure takes 8 damage in a heavily manned area; "
                                                     "crew reduced by ") + (halved ? "150%" : "300%")});
        // The hull may fall below zero: 3 minus 8.
        EXPECT_EQ(s.CurHull, -5);
    }
    for (bool halved : {false, true}) {
        Game g;
        g.optCasualtiesProportionalToSuperstructure = true;
        ShipClass& s = ShipFixture(g, 0).hull(3).ship();
        s.CrewEfficiency = 50;
        // The second value is the engineering grid d10, drawn after the crew roll.
        ScriptedRandom dice{halved ? 0.0 : 99.0, 2};
        ScriptGuard guard(g, dice);
        s.fnDamage_Engineering(5);
        // Five engineering points at rate 30 cost 300, the same as the heavy superstructure hit
        // above.
        EXPECT_EQ(s.Casualties, halved ? 150 : 300);
        EXPECT_EQ(s.Status, 4);
        EXPECT_EQ(linesFrom(s, 2)[0], std::string("[DAMA]Main Engineering damaged: Crew reduced by ") +
                                          (halved ? "150%" : "300%"));
    }
}

TEST(Casualties, CrewRollHalvesToEven) {
    // Rows give the amount, the modifier, whether the d100 halves the loss, and the expected
    // casualties.
    struct { int16_t amt; float modifier; bool halved; int c; } cases[] = {
        {1, 1.0f, false, 1}, {1, 1.0f, true, 0},  {3, 1.0f, true, 2},  {5, 1.0f, true, 2},
        {9, 1.0f, false, 5}, {9, 2.0f, false, 10}, {7, 2.0f, true, 5}, {0, 1.0f, true, 0},
    };
    // With efficiency 40, draw 39 (a d100 of 40) halves and 40 does not. The rows expect 9 points
    // to cost 5 at modifier 1 and 10 at modifier 2, and halved hits of 1, 3 and 5 points to cost
    // 0, 2 and 2.
    for (auto c : cases) {
        Game g;
        ShipClass& s = ShipFixture(g, 0).hull(40).ship();
        s.CrewEfficiency = 40;
        ScriptedRandom dice{c.halved ? 39.0 : 40.0};
        ScriptGuard guard(g, dice);
        s.fnDamage_Superstructure(c.amt, c.modifier);
        EXPECT_EQ(s.Casualties, c.c) << c.amt << " x" << c.modifier << (c.halved ? " halved" : "");
        // The hull always loses the full amount, whatever the crew loss.
        EXPECT_EQ(s.CurHull, 40 - c.amt);
        // Exactly one d100, even for a zero hit.
        EXPECT_EQ(dice.asked, Draws{99});
    }
}

TEST(Casualties, NoHalvingOnceTheCrewIsBroken) {
    Game g;
    ShipClass& s = ShipFixture(g, 0).hull(40).ship();
    s.CrewEfficiency = 46;
    s.Casualties = 70;  // penalty 100: modified efficiency -54
    // Even the lowest d100 does not halve at that efficiency, so the full 4 is added.
    ScriptedRandom dice{0};
    ScriptGuard guard(g, dice);
    s.fnDamage_Superstructure(4, 1.0f);
    EXPECT_EQ(s.Casualties, 74);
}

TEST(Statuses, EachRoutineSetsStatusFromItsOwnTests) {
    Game g;
    ShipClass& s = ShipFixture(g, 0).power(5).hull(5).ship();
    // Five engine points against 5 power leave 0 and set status 1.
    s.fnDamage_Engines(5);
    EXPECT_EQ(s.CurPower, 0);
    EXPECT_EQ(s.Status, 1);

    ShipClass& t = ShipFixture(g, 1).power(5).hull(5).ship();
    t.fnDamage_EnginesAndSuperstructure(11);  // 6 to the engines, 5 to the hull
    // 11 splits 6 to the engines and 5 to the superstructure: power 5 becomes -1, hull 5 becomes
    // 0, with 5 casualties and status 2.
    EXPECT_EQ(t.CurPower, -1);
    EXPECT_EQ(t.CurHull, 0);
    EXPECT_EQ(t.Casualties, 5);
    EXPECT_EQ(t.Status, 2);
    EXPECT_EQ(linesFrom(t, 2), Lines{"[DAMA]Engines and superstructure hit: Engines take 6 damage, superstructure "
                                     "takes 5 damage, crew reduced by 5%"});

    ShipClass& u = ShipFixture(g, 2).power(5).hull(5).ship();
    u.Casualties = 95;
    u.fnDamage_EnginesAndSuperstructure(10);
    // 95 casualties plus this hit's loss put the ship at status 4.
    EXPECT_EQ(u.Status, 4);

    // A destroyed ship hit on the engines later in the same replay ends with engines out.
    ShipClass& v = ShipFixture(g, 3).power(5).hull(5).ship();
    v.Status = 2;
    v.fnDamage_Engines(6);
    EXPECT_EQ(v.Status, 1);

    // An engines hit that leaves power keeps the status as it was.
    ShipClass& w = ShipFixture(g, 4).power(5).hull(5).ship();
    w.Status = 2;
    w.fnDamage_Engines(4);
    EXPECT_EQ(w.Status, 2);
}

TEST(Statuses, CasualtiesAndDamageLevelsSaturate) {
    Game g;
    g.optCasualtiesProportionalToSuperstructure = true;
    ShipClass& s = ShipFixture(g, 0).hull(1).ship();  // rate 100
    s.Casualties = 32700;
    ScriptedRandom dice{99};
    ScriptGuard guard(g, dice);
    s.fnDamage_Superstructure(5, 2.0f);  // 1000 more
    // The 1000 added to 32700 stops at 32767 rather than wrapping.
    EXPECT_EQ(s.Casualties, 32767);
    EXPECT_EQ(s.Status, 4);

    ShipClass& t = ShipFixture(g, 1).ship();
    ShipTestAccess::byTimesHit_ShieldGenerator(t)[2] = 254;
    t.LetbyStatus_ShieldGenerator(2, 2);
    t.fnDamage_ShieldGenerator(2, 25);
    // The level stops at 255 and the hit leaves the generator at status 3.
    EXPECT_EQ(ShipTestAccess::byTimesHit_ShieldGenerator(t)[2], 255);
    EXPECT_EQ(t.GetbyStatus_ShieldGenerator(2), 3);
}

TEST(DamageLevels, ShieldGeneratorCounterAndStatus) {
    Game g;
    ShipClass& s = ShipFixture(g, 0).hull(20).shields({0, 7}).ship();
    auto level = [&] { return ShipTestAccess::byTimesHit_ShieldGenerator(s)[1]; };
    // A first hit of 0 leaves the level at 0 yet sets status 2, zeroes the shield (7 before) and
    // sets the repair counter to -1.
    s.fnDamage_ShieldGenerator(1, 0);
    EXPECT_EQ(level(), 0);
    EXPECT_EQ(s.GetbyStatus_ShieldGenerator(1), 2);
    EXPECT_EQ(s.GetShield(1), 0);
    EXPECT_EQ(s.GetConsecutiveTimesShieldRepaired(1), -1);
    // Hits of 4, 9 and 14 raise the level to 1, 2 and 4 while the status stays 2.
    for (auto [hit, after] : {std::pair{4, 1}, {9, 2}, {14, 4}}) {
        s.fnDamage_ShieldGenerator(1, static_cast<int16_t>(hit));
        EXPECT_EQ(level(), after) << hit;
        EXPECT_EQ(s.GetbyStatus_ShieldGenerator(1), 2) << hit;
    }
    // A further 1-point hit turns the damaged generator inoperative.
    s.fnDamage_ShieldGenerator(1, 1);
    EXPECT_EQ(s.GetbyStatus_ShieldGenerator(1), 3);
    EXPECT_EQ(linesFrom(s, 2), (Lines{"[DAMA]Shield generator 2 damaged", "[DAMA]Shield generator 2 damaged",
                                      "[DAMA]Shield generator 2 damaged", "[DAMA]Shield generator 2 damaged",
                                      "[DAMA]Shield generator 2 inoperative"}));
    // Already inoperative: half the hit goes to the superstructure instead.
    ScriptedRandom dice{99};
    ScriptGuard guard(g, dice);
    // Half of 9 is taken as 4 while half of 7 was 4 too, so halves round to even; the hull goes 20
    // to 16 and the level still rises to 5.
    s.fnDamage_ShieldGenerator(1, 9);
    EXPECT_EQ(s.CurHull, 16);
    EXPECT_EQ(level(), 5);
    EXPECT_EQ(linesFrom(s, 7), Lines{"[DAMA]Superstructure takes 4 damage; crew reduced by 4%"});

    ShipClass& t = ShipFixture(g, 1).ship();
    // A 25-point hit on an intact generator goes straight to status 3.
    t.fnDamage_ShieldGenerator(0, 25);
    EXPECT_EQ(t.GetbyStatus_ShieldGenerator(0), 3);
}

// ---- Main engineering and the power grids ---------------------------------------------------

TEST(Engineering, GridRoll) {
    const Lines spg{"[DAMA]Shield Power Grid damaged"}, wpg{"[DAMA]Weaponry Power Grid damaged"},
        mpc{"[DAMA]Maneuver Power Converter damaged"};
    auto join = [](std::initializer_list<Lines> parts) {
        Lines out;
        for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    // Grid hit per d10: 1-2 shield grid, 3-4 weapons grid, 5-6 maneuver converter, 7 shield and
    // weapons, 8 shield and converter, 9 weapons and converter, 10 all three; index 0 is unused.
    const Lines byRoll[11] = {{},
                              spg,
                              spg,
                              wpg,
                              wpg,
                              mpc,
                              mpc,
                              join({spg, wpg}),
                              join({spg, mpc}),
                              join({wpg, mpc}),
                              join({spg, wpg, mpc})};
    for (int roll = 1; roll <= 10; ++roll) {
        Game g;
        ShipClass& s = ShipFixture(g, 0).shields({1, 2, 3, 4, 5, 6}).ship();
        // The d100 comes first (3 points cost 6% here), then the grid d10.
        ScriptedRandom dice{99, static_cast<double>(roll - 1)};
        ScriptGuard guard(g, dice);
        s.fnDamage_Engineering(3);
        Lines want{"[DAMA]Main Engineering damaged: Crew reduced by 6%"};
        want.insert(want.end(), byRoll[roll].begin(), byRoll[roll].end());
        EXPECT_EQ(linesFrom(s, 2), want) << roll;
        EXPECT_EQ(dice.asked, (Draws{99, 9})) << roll;
        const bool hitSpg = s.byStatus_SPG == 2, hitWpg = s.byStatus_WPG == 2, hitMpc = s.byStatus_MPC == 2;
        EXPECT_EQ(s.GetConsecutiveTimesSystemRepaired(3), hitSpg ? -1 : 0) << roll;
        EXPECT_EQ(s.GetConsecutiveTimesSystemRepaired(4), hitWpg ? -1 : 0) << roll;
        EXPECT_EQ(s.GetConsecutiveTimesSystemRepaired(5), hitMpc ? -1 : 0) << roll;
        // Each grid hit adds exactly one to that grid's counter.
        EXPECT_EQ(s.byTimesHit_SPG + s.byTimesHit_WPG + s.byTimesHit_MPC,
                  static_cast<int>(byRoll[roll].size())) << roll;
        for (uint8_t k = 0; k < 6; ++k) {
            // A shield grid hit moves each shield's points into the before-damage store and zeroes
            // the shield; without it the store stays 0.
            EXPECT_EQ(s.GetShield(k), hitSpg ? 0 : k + 1) << roll;
            EXPECT_EQ(s.fnGetShieldPoints_BeforeSPGDamage(k), hitSpg ? k + 1 : 0) << roll;
        }
    }
}

TEST(Engineering, SecondShieldGridHitSavesTheLatestShieldsAndGoesInoperative) {
    Game g;
    ShipClass& s = ShipFixture(g, 0).shields({4, 4, 4, 4, 4, 4}).ship();
    // Both engineering hits roll the shield grid, with d10s of 1 and 2.
    ScriptedRandom dice{99, 0, 99, 1};
    ScriptGuard guard(g, dice);
    s.fnDamage_Engineering(15);  // 3 levels
    for (uint8_t k = 0; k < 6; ++k) s.LetShield(k, 2);
    s.fnDamage_Engineering(10);  // 2 more: 5
    EXPECT_EQ(s.byTimesHit_SPG, 5);
    EXPECT_EQ(s.byStatus_SPG, 3);
    // The store holds the 2 set between the hits, not the original 4.
    EXPECT_EQ(s.fnGetShieldPoints_BeforeSPGDamage(0), 2);
    // Five levels put the grid at status 3.
    EXPECT_EQ(linesFrom(s, 2).back(), "[DAMA]Shield Power Grid rendered inoperative");
}

// ---- Weapons ---------------------------------------------------------------------------------

TEST(WeaponHits, RedrawUntilACoveringWorkingBeam) {
    Game g;
    ShipClass& s = ShipFixture(g, 0)
                       .beam(1, 8, 5)    // port only
                       .beam(15, 8, 5)   // every arc, but inoperative
                       .beam(2, 8, 5)    // forward
                       .beam(8, 8, 5)    // aft only
                       .ship();
    // Beam 2 (index 1) covers every arc but is inoperative.
    s.LetbyStatus_Beam(1, 3);
    // Fore hit: draw 0 picks the port beam, 1 the inoperative one, 3 the aft beam, and 2 the
    // forward beam, which ends the search.
    ScriptedRandom dice{0, 1, 3, 2};
    ScriptGuard guard(g, dice);
    s.fnDamage_Beam(7, 2);  // fore hit
    // Each pick draws with size 3 for four beams.
    EXPECT_EQ(dice.asked, (Draws{3, 3, 3, 3}));
    EXPECT_EQ(linesFrom(s, 2), Lines{"[DAMA]Beam 3 damaged"});
    EXPECT_EQ(s.GetbyStatus_Beam(2), 2);
    EXPECT_EQ(s.GetConsecutiveTimesBeamRepaired(2), -1);
    // Only the beam finally hit has its repair counter reset to -1.
    EXPECT_EQ(s.GetConsecutiveTimesBeamRepaired(0), 0);
}

TEST(WeaponHits, StatusStepsAndLines) {
    Game g;
    ShipClass& s = ShipFixture(g, 0).beam(2, 8, 5).beam(2, 8, 5).torp(2, 8, 2, 8).torp(2, 8, 2, 8).ship();
    s.LetbyStatus_Beam(0, 1);
    s.LetbyStatus_Beam(1, 2);
    s.LetbyStatus_Torp(1, 1);
    // Each pick draws over two mounts; the two shots of each kind land on index 0, then index 1.
    ScriptedRandom dice{0, 1, 0, 1};
    ScriptGuard guard(g, dice);
    s.fnDamage_Beam(1, 2);
    s.fnDamage_Beam(1, 2);
    s.fnDamage_Torpedo(1, 2);
    s.fnDamage_Torpedo(1, 2);
    // Beams at status 1 and 2 both go to inoperative, while a tube at 0 becomes damaged and a tube
    // at 1 inoperable.
    EXPECT_EQ(linesFrom(s, 2), (Lines{"[DAMA]Beam 1 rendered inoperative", "[DAMA]Beam 2 rendered inoperative",
                                      "[DAMA]Torpedo 1 damaged", "[DAMA]Torpedo 2 rendered inoperable"}));
    EXPECT_TRUE(s.DetermineIfAllBeamsDestroyed());
    EXPECT_FALSE(s.DetermineIfAllTorpsDestroyed());
    EXPECT_EQ(s.GetConsecutiveTimesTorpRepaired(1), -1);
}

TEST(WeaponHits, ArcsOfTheHitShield) {
    // Fore-port reaches only port weapons; aft-starboard only starboard weapons.
    Game g;
    ShipClass& s = ShipFixture(g, 0).beam(2, 8, 5).beam(1, 8, 5).beam(4, 8, 5).ship();
    // Facing 1 draws the forward beam, then the starboard one, then the port one, which it hits;
    // facing 4 draws forward, port, then starboard.
    ScriptedRandom dice{0, 2, 1, 0, 1, 2};
    ScriptGuard guard(g, dice);
    s.fnDamage_Beam(7, 1);
    s.fnDamage_Beam(7, 4);
    EXPECT_EQ(linesFrom(s, 2), (Lines{"[DAMA]Beam 2 damaged", "[DAMA]Beam 3 damaged"}));
    // Three draws per hit, each over three beams.
    EXPECT_EQ(dice.asked, (Draws{2, 2, 2, 2, 2, 2}));
}

TEST(WeaponHits, NoCoveringWorkingWeaponGoesToTheSuperstructure) {
    struct Case {
        const char* what;
        std::function<void(ShipFixture&)> build;
        bool torpedo;
        uint8_t facing;
    } cases[] = {
        {"no beams", [](ShipFixture&) {}, false, 2},
        {"no tubes", [](ShipFixture& f) { f.beam(15, 8, 5); }, true, 2},
        {"all beams inoperative", [](ShipFixture& f) { f.beam(15, 8, 5); f.ship().LetbyStatus_Beam(0, 3); }, false, 2},
        {"only cover inoperative",
         [](ShipFixture& f) { f.beam(2, 8, 5).beam(8, 8, 5); f.ship().LetbyStatus_Beam(0, 3); }, false, 2},
        {"side-arc tube, fore hit", [](ShipFixture& f) { f.torp(4, 8, 2, 8); }, true, 2},
        {"side-arc tube, aft hit", [](ShipFixture& f) { f.torp(1 | 4, 8, 2, 8); }, true, 5},
        {"no facing", [](ShipFixture& f) { f.beam(15, 8, 5); }, false, 7},
    };
    // Each case has no working mount reaching the facing: a starboard tube for a fore hit, a
    // port-and-starboard tube for an aft hit, facing 7 for anything. The hit goes to the
    // superstructure as half of 9, that is 4, with one d100 and no weapon draw.
    for (const auto& c : cases) {
        Game g;
        ShipFixture f(g, 0);
        f.hull(20);
        c.build(f);
        ScriptedRandom dice{99};
        ScriptGuard guard(g, dice);
        if (c.torpedo) f.ship().fnDamage_Torpedo(9, c.facing);
        else f.ship().fnDamage_Beam(9, c.facing);
        EXPECT_EQ(linesFrom(f.ship(), 2), Lines{"[DAMA]Superstructure takes 4 damage; crew reduced by 4%"}) << c.what;
        EXPECT_EQ(dice.asked, Draws{99}) << c.what;
    }
}

TEST(WeaponHits, RandomMountsAlwaysEndTheDraw) {
    Game g;
    // A fixed seed makes the random ships the same on every run.
    g.dice.seed(1234);
    for (int trial = 0; trial < 2000; ++trial) {
        g.ResetShips();
        // Ship 0 is rebuilt from nothing in every trial.
        g.byNumShips = 0;
        ShipFixture f(g, 0);
        f.hull(200);
        const int n = static_cast<int>(g.fnRandom(16));
        for (int m = 0; m < n; ++m) {
            f.beam(static_cast<uint8_t>(g.fnRandom(15)), 8, 5);
            f.torp(static_cast<uint8_t>(g.fnRandom(15)), 8, 2, 8);
            // Statuses are drawn at random for each new beam and tube.
            f.ship().LetbyStatus_Beam(static_cast<uint8_t>(m), static_cast<uint8_t>(g.fnRandom(3)));
            f.ship().LetbyStatus_Torp(static_cast<uint8_t>(m), static_cast<uint8_t>(g.fnRandom(3)));
        }
        const uint8_t facing = static_cast<uint8_t>(g.fnRandom(7));
        f.ship().fnDamage_Beam(8, facing);
        f.ship().fnDamage_Torpedo(8, facing);
        // Each trial must add exactly two lines, one per call, so every search stops with either a
        // weapon hit or the superstructure fallback.
        ASSERT_EQ(f.ship().LogLines().size(), 4u) << trial;
    }
}

// ---- Sensors and communications ------------------------------------------------------------------

namespace {

// Three ships, two on side 0 and one on side 1, with every knowledge flag set so a hit shows which
// pairs it clears.
struct KnowledgeGame {
    Game g;
    KnowledgeGame() {
        ShipFixture(g, 0).side(0);
        ShipFixture(g, 1).side(0);
        ShipFixture(g, 2).side(1);
        for (int i = 0; i < 21; ++i)
            for (int j = 0; j < 21; ++j)
                for (auto* t : tables()) t[i][j] = true;
        // A last-known hull value that a sensor hit must leave alone.
        g.iLastKnownHull[0][2] = 33;
    }
    // The seven knowledge tables, each 21 by 21 and indexed by two ship numbers.
    std::vector<bool (*)[21]> tables() {
        return {g.bKnowsHull, g.bKnowsPower, g.bKnowsCrew, g.bKnowsShields, g.bKnowsBeams, g.bKnowsTorps,
                g.bKnowsSystems};
    }
    // True when every table is cleared at (i, j), false when every table still knows; fails on a mix.
    bool cleared(int i, int j) {
        int count = 0;
        for (auto* t : tables()) count += t[i][j] ? 0 : 1;
        EXPECT_TRUE(count == 0 || count == 7) << i << "," << j;
        return count == 7;
    }
};

}  // namespace

TEST(SensorHits, SensorsForgetEnemiesOfEveryShip) {
    KnowledgeGame k;
    ShipClass& s = k.g.Ships[1];
    ScriptedRandom dice{4};  // d10 5
    ScriptGuard guard(k.g, dice);
    s.fnDamage_Sensors(7, true);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_EQ(k.cleared(i, j), (i == 2) != (j == 2)) << i << "," << j;
    // Row 5 has no ship and keeps its flags.
    EXPECT_FALSE(k.cleared(5, 2));  // beyond the ships in the battle
    EXPECT_EQ(k.g.iLastKnownHull[0][2], 33);
    EXPECT_EQ(s.byStatus_Sensors, 2);
    EXPECT_EQ(s.byTimesHit_Sensors, 1);
    EXPECT_EQ(s.GetConsecutiveTimesSystemRepaired(1), -1);
    // At a d10 of 5 communications are not touched.
    EXPECT_EQ(s.byStatus_Communications, 0);
    EXPECT_EQ(linesFrom(s, 2), Lines{"[DAMA]Sensors have been damaged and are now offline"});
}

TEST(SensorHits, LowRollHitsCommunicationsInstead) {
    for (int roll = 1; roll <= 4; ++roll) {
        KnowledgeGame k;
        ShipClass& s = k.g.Ships[2];
        ScriptedRandom dice{static_cast<double>(roll - 1)};
        ScriptGuard guard(k.g, dice);
        // Rolls 1-4 leave sensors alone and hit communications; knowledge is then cleared within
        // each side, each ship's own entry included, and kept across sides.
        s.fnDamage_Sensors(25, true);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) EXPECT_EQ(k.cleared(i, j), (i == 2) == (j == 2)) << i << "," << j;
        EXPECT_EQ(s.byStatus_Sensors, 0);
        EXPECT_EQ(s.byTimesHit_Sensors, 0);
        EXPECT_EQ(s.GetConsecutiveTimesSystemRepaired(1), 0);
        // The 25 points make that communications hit severe, status 3.
        EXPECT_EQ(s.byStatus_Communications, 3);
        EXPECT_EQ(s.GetConsecutiveTimesSystemRepaired(2), -1);
        EXPECT_EQ(linesFrom(s, 2),
                  Lines{"[DAMA]Communications systems have been severely damaged and are inoperative"});
    }
}

TEST(SensorHits, SevereSensorHitAndQuietCommunications) {
    KnowledgeGame k;
    ShipClass& s = k.g.Ships[0];
    ScriptedRandom dice{9};
    ScriptGuard guard(k.g, dice);
    // A 25-point sensor hit at a d10 of 10 gives status 3, against status 2 for 7 points at a d10
    // of 5 above.
    s.fnDamage_Sensors(25, true);
    EXPECT_EQ(s.byStatus_Sensors, 3);
    EXPECT_EQ(linesFrom(s, 2), Lines{"[DAMA]Sensors have been severely damaged and are inoperative"});
    // A direct communications hit sets status 2 without adding a log line.
    s.fnDamage_Communications(3);
    EXPECT_EQ(s.byStatus_Communications, 2);
    EXPECT_EQ(s.LogLines().size(), 3u);
}

// ---- Bridge and officers --------------------------------------------------------------------------

TEST(BridgeHits, CasualtiesAreCappedAfterAWideProduct) {
    // Rows: damage, maximum hull, proportional option, whether the d100 halves, and the expected
    // casualties.
    struct Case { int16_t damage; uint8_t maxHull; bool proportional; bool halved; int casualties; } cases[] = {
        {1, 7, true, false, 20},      // 28 capped
        {1, 7, true, true, 10},
        {3, 1, false, false, 6},
        {3, 1, false, true, 3},
        {20000, 1, false, false, 20},  // 40000 does not fit 16 bits
        {32767, 1, true, false, 20},  // rate 100
        {0, 1, true, false, 0},
    };
    // 1 point at rate 14 gives 28, capped at 20; 3 points at rate 1 give 6, halved 3; 20000 points
    // would give 40000, too large for 16 bits, yet still cap at 20.
    for (auto c : cases) {
        Game g;
        g.optCasualtiesProportionalToSuperstructure = c.proportional;
        ShipClass& s = ShipFixture(g, 0).hull(c.maxHull).ship();
        s.CrewEfficiency = 40;
        // Four d100s per hit, the crew roll then three officer checks, even for zero damage.
        ScriptedRandom dice{c.halved ? 0.0 : 99.0, 99, 99, 99};
        ScriptGuard guard(g, dice);
        s.fnDamage_Bridge(c.damage);
        EXPECT_EQ(s.Casualties, c.casualties) << c.damage;
        EXPECT_EQ(linesFrom(s, 2).front(), "[DAMA]Bridge hit: crew reduced by " + std::to_string(c.casualties) + "%");
        EXPECT_EQ(dice.asked, (Draws{99, 99, 99, 99}));
    }
}

TEST(BridgeHits, OfficerChecksInOrder) {
    Game g;
    ShipClass& s = ShipFixture(g, 0).captain(50).ship();
    // 90 casualties plus the capped 20 give status 4.
    s.Casualties = 90;
    s.Skill_ScienceSensors = 60;
    s.Skill_ScienceShieldTech = 10;
    s.Skill_ScienceDamageControl = 11;
    s.Skill_ScienceCommunications = 5;
    s.Skill_HelmWeaponTech = 20;
    s.Skill_HelmStarshipHelmOperation = 9;
    s.Skill_EngineerEngineering = s.Skill_EngineerWarpDriveTech = s.Skill_MedicalOfficer = 70;
    ScriptedRandom dice{99, 99, 99, 99};  // d100 100 each: D of 100 reaches every officer
    ScriptGuard guard(g, dice);
    s.fnDamage_Bridge(100);
    EXPECT_EQ(s.Status, 4);
    // Officers are checked captain, science officer, then helmsman; engineering and medical skills
    // are untouched.
    EXPECT_EQ(linesFrom(s, 2), (Lines{"[DAMA]Bridge hit: crew reduced by 20%",
                                      "[OFCR]Captain incapacitated: replacement assigned",
                                      "[OFCR]Science Officer incapacitated: replacement assigned",
                                      "[OFCR]Helmsman incapacitated: replacement assigned"}));
    // Each affected skill above 10 drops by 10 (50 to 40, 60 to 50, 11 to 1, 20 to 10); skills of
    // 10 or below stay.
    EXPECT_EQ(s.CaptSkill, 40);
    EXPECT_EQ(s.Skill_ScienceSensors, 50);
    EXPECT_EQ(s.Skill_ScienceShieldTech, 10);
    EXPECT_EQ(s.Skill_ScienceDamageControl, 1);
    EXPECT_EQ(s.Skill_ScienceCommunications, 5);
    EXPECT_EQ(s.Skill_HelmWeaponTech, 10);
    EXPECT_EQ(s.Skill_HelmStarshipHelmOperation, 9);
    EXPECT_EQ(s.Skill_EngineerEngineering, 70);
    EXPECT_EQ(s.Skill_EngineerWarpDriveTech, 70);
    EXPECT_EQ(s.Skill_MedicalOfficer, 70);

    Game h;
    ShipClass& t = ShipFixture(h, 0).captain(50).ship();
    ScriptedRandom rolls{99, 29, 30, 0};  // d100 30 at most D, 31 above it, 1
    ScriptGuard guard2(h, rolls);
    t.fnDamage_Bridge(30);
    // Start 3 skips the bridge line; only the science officer's check misses.
    EXPECT_EQ(linesFrom(t, 3), (Lines{"[OFCR]Captain incapacitated: replacement assigned",
                                      "[OFCR]Helmsman incapacitated: replacement assigned"}));
}
