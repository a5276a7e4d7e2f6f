/*
 * Checks the building blocks the other tests lean on: the fixed byte lengths of the three record
 * types, the rounding and wrapping helpers, the range of the dice and how scripted dice police it,
 * the ship log's numbering and own-name rule, and joining a file name onto a folder without
 * leaving it. Tests that need a Game or a temporary folder make their own. The gtest-spi header
 * supplies EXPECT_NONFATAL_FAILURE, which lets a test expect the failure a bad scripted value
 * raises instead of failing itself.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <fstream>

#include "files/paths.h"
#include "files/record_io.h"
#include "files/scenario_file.h"
#include "files/ship_file.h"
#include "files/strategy_file.h"
#include "rules/log_line.h"
#include "rules/numeric.h"
#include "support/test_support.h"

// A default record turned into bytes has a fixed length, so any change to a record's fields that
// alters how many bytes it writes fails here.
TEST(RecordSizes, EmptyRecordsHaveTheirFixedSizes) {
    EXPECT_EQ(recio::toBytes(ShipFileRecord{}).size(), 218u);
    EXPECT_EQ(recio::toBytes(ScenarioRecord{}).size(), 411u);
    EXPECT_EQ(recio::toBytes(StrategyRecord{}).size(), 86u);
}

TEST(Numeric, RoundsHalvesToEven) {
    const std::pair<double, double> cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {2.49, 2}};
    for (auto [in, out] : cases) EXPECT_EQ(num::roundHalfEven(in), out) << in;
    // Wrapping keeps the low bits: 263 is 256 + 7 and gives 7, and 32768 is one past the largest
    // int16 and wraps to -32768; modNonNeg(-1, 6) gives 5 where the % operator gives -1.
    EXPECT_EQ(num::wrapU8(256 + 7), 7);
    EXPECT_EQ(num::wrapI16(32768), -32768);
    EXPECT_EQ(num::modNonNeg(-1, 6), 5);
}

TEST(Dice, StaysWithinBounds) {
    Dice d(42);
    for (int i = 0; i < 200000; ++i) {
        const double v = d.fnRandom(9);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 9);
    }
    EXPECT_EQ(d.fnRandom(0), 0);
}

// The tests' scripted dice answer only what the real dice could: a value
// outside the draw's range fails the test, naming the draw, and an answer in
// the range is given instead.
TEST(Dice, AScriptedValueOutsideTheDrawFailsTheTestAndIsKeptInRange) {
    struct Case {
        double n, value, given;
        const char* message;
    };
    // A fractional range such as 0.8 still allows 0 to 1, so 2 is kept at 1, and 2.5 out of
    // fnRandom(99) becomes the whole number 2.
    const Case cases[] = {
        {9, 10, 9, "value 1 of the script is 10, but the draw fnRandom(9) gives a whole number from 0 to 9"},
        {1, -1, 0, "value 1 of the script is -1, but the draw fnRandom(1) gives a whole number from 0 to 1"},
        {99, 2.5, 2, "value 1 of the script is 2.5, but the draw fnRandom(99) gives a whole number from 0 to 99"},
        {0.8, 2, 1, "value 1 of the script is 2, but the draw fnRandom(0.8) gives a whole number from 0 to 1"},
    };
    for (const auto& c : cases) {
        Game g;
        // The first scripted value, 0, is valid for every n, so the first draw passes and the
        // second meets the bad value; the messages number values from 0, which is why they name
        // value 1.
        ScriptedRandom dice{0, c.value};
        ScriptGuard guard(g, dice);
        EXPECT_EQ(g.fnRandom(c.n), 0);
        // Starting from -99, which no case expects, shows that the assignment inside the failure
        // check ran and returned the kept-in-range answer.
        double given = -99;
        EXPECT_NONFATAL_FAILURE(given = g.fnRandom(c.n), c.message);
        EXPECT_EQ(given, c.given) << c.message;
    }
    // The edges of a range are answers the dice can give.
    Game g;
    // Each value is the lowest or highest answer of its draw (0 and 9, 0 and 99, 0 and 1 for 0.8);
    // left() of 0 shows all six were taken.
    ScriptedRandom dice{0, 9, 0, 99, 0, 1};
    ScriptGuard guard(g, dice);
    for (double n : {9.0, 9.0, 99.0, 99.0, 0.8, 0.8}) g.fnRandom(n);
    EXPECT_EQ(dice.left(), 0u);
}

TEST(ShipLog, PrefixAndNameRule) {
    Game g;
    ShipFixture(g, 0).name("Valor");
    g.iTurnNumber = 4;
    g.iCurPhase = 1;
    auto& s = g.Ships[0];
    // The string_view entries are stored as given; only the std::string overload at the third call
    // rewrites its argument, dropping the ship's own name, the colon and the space after it.
    s.AddEntryToLog(std::string_view("[FIRE]one"));
    s.AddEntryToLog(std::string_view("[FIRE]two"));
    std::string t = "Valor: [DAMA]three";
    s.AddEntryToLog(t);
    EXPECT_EQ(t, "[DAMA]three");
    // Turn 4 shows as 04 and phase 1 as 2, one higher than iCurPhase; the third entry is read back
    // at index 4, one above its count, and the upper bound is that index as text.
    EXPECT_EQ(s.GetLogEntry(4), "04.2.003  [DAMA]three");
    EXPECT_EQ(s.GetLogEntryUpperBound(), "4");
    auto parts = SplitLogLine("100.1.1000  [SENS]x");
    EXPECT_EQ(parts.prefix, "100.1.1000");
    EXPECT_EQ(parts.tag, "[SENS]");
    EXPECT_EQ(parts.text, "x");
}

TEST(Paths, SafeJoinStaysInsideItsFolder) {
    TempDataFolder tmp;
    const auto ships = tmp.path() / "Ships";
    EXPECT_FALSE(paths::safeJoin(ships, "../secret"));
    EXPECT_FALSE(paths::safeJoin(ships, "/etc/passwd"));
    EXPECT_FALSE(paths::safeJoin(ships, "a/b"));
    EXPECT_FALSE(paths::safeJoin(ships, ""));
    EXPECT_FALSE(paths::safeJoin(ships, "..\\x"));
    EXPECT_TRUE(paths::safeJoin(ships, "Cruiser.shp"));
}

TEST(Paths, NamesChosenForWritingAreUsedExactlyAsChosen) {
    TempDataFolder tmp;
    const auto ships = tmp.path() / "Ships";
    std::ofstream(ships / "foo.shp") << "x";
    // Names read from files find their file whatever its case; a chosen name stays as chosen.
    EXPECT_EQ(paths::safeJoin(ships, "Foo.shp"), ships / "foo.shp");
    EXPECT_EQ(paths::safeJoinExact(ships, "Foo.shp"), ships / "Foo.shp");
    // Any name the platform allows; only separators, ".." and names that leave the folder are refused.
    EXPECT_EQ(paths::safeJoinExact(ships, "Duel: Round 2.scn"), ships / "Duel: Round 2.scn");
    EXPECT_EQ(paths::safeJoin(ships, "Duel: Round 2.scn"), ships / "Duel: Round 2.scn");
    // Besides separators and parent steps, the bare "." and ".." names and the empty name are
    // refused too.
    for (const char* bad : {"../x.shp", "..", ".", "a/b.shp", "a\\b.shp", "/tmp/x.shp", ""})
        EXPECT_FALSE(paths::safeJoinExact(ships, bad)) << bad;
}

TEST(ShipLog, PrefixGrowsFromTurn100AndThe1000thEntry) {
    struct Case { int16_t turn, phase; int before; const char* line; const char* prefix; };
    // The turn is padded to two digits and grows to three at 100, the phase is shown plus one so
    // -1 shows 0, and the sequence is padded to three digits and grows to four at 1000.
    const Case cases[] = {
        {1, -1, 0, "01.0.001  [POWR]x", "01.0.001"},       // power allocation shows phase 0
        {4, 1, 2, "04.2.003  [POWR]x", "04.2.003"},
        {12, 4, 0, "12.5.001  [POWR]x", "12.5.001"},
        {100, 0, 0, "100.1.001  [POWR]x", "100.1.001"},
        {3, 2, 999, "03.3.1000  [POWR]x", "03.3.1000"},
    };
    for (const auto& c : cases) {
        Game g;
        ShipClass& s = ShipFixture(g, 0).ship();
        for (int i = 0; i < c.before; ++i) s.AddEntryToLog(std::string_view("[SENS]filler"));
        g.iTurnNumber = c.turn;
        g.iCurPhase = c.phase;
        s.AddEntryToLog(std::string_view("[POWR]x"));
        // The new entry is the (before + 1)th, and entries sit one index above their count, so it
        // is at index before + 2; 999 fillers push its sequence to 1000.
        const int16_t u = static_cast<int16_t>(c.before + 2);
        EXPECT_EQ(s.GetLogEntryUpperBound(), std::to_string(u));
        const std::string line = s.GetLogEntry(u);
        EXPECT_EQ(line, c.line);
        const auto parts = SplitLogLine(line);
        EXPECT_EQ(parts.prefix, c.prefix);
        EXPECT_EQ(parts.tag, "[POWR]");
        EXPECT_EQ(parts.text, "x");
    }
}

TEST(ShipLog, OwnNameRule) {
    struct Case { const char* name; const char* text; const char* stored; };
    // A line starting with the ship's exact name and a colon loses the name, the colon and one
    // character after it, whatever that character is; any other start is kept whole, including
    // another case, another name, no colon or a line shorter than the name.
    const Case cases[] = {
        {"Valor", "Valor: [DAMA]hit", "[DAMA]hit"},
        {"Valor", "Valor:[DAMA]hit", "DAMA]hit"},           // one character after the colon goes
        {"Valor", "Valor:", ""},
        {"Valor", "Valor:\xC3\xA9[FIRE]x", "[FIRE]x"},       // a whole character, not one byte
        {"", ": [FIRE]x", "[FIRE]x"},                          // no name: the colon and one more
        {"", "[FIRE]x", "[FIRE]x"},
        {"Valor", "valor: [FIRE]x", "valor: [FIRE]x"},         // case counts
        {"Valor", "Vigil: [FIRE]x", "Vigil: [FIRE]x"},         // another ship's name
        {"Valor", "Valor [FIRE]x", "Valor [FIRE]x"},
        {"Valor", "Val", "Val"},
    };
    for (const auto& c : cases) {
        Game g;
        ShipClass& s = ShipFixture(g, 0).name(c.name).ship();
        std::string text = c.text;
        s.AddEntryToLog(text);
        EXPECT_EQ(text, c.stored) << c.text;
        // The first entry on a new Game is index 2 with prefix 00.1.001, turn 0 and phase shown as
        // 1.
        EXPECT_EQ(s.GetLogEntry(2), std::string("00.1.001  ") + c.stored) << c.text;
        std::string viaDamage = c.text;
        // OutputDamageToMapForm applies the same own-name rule to the string it is given.
        s.OutputDamageToMapForm(viaDamage);
        EXPECT_EQ(viaDamage, c.stored) << c.text;
    }
}
