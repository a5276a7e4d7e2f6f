#include <gtest/gtest.h>

#include "files/paths.h"
#include "files/record_io.h"
#include "files/scenario_file.h"
#include "files/ship_file.h"
#include "files/strategy_file.h"
#include "rules/log_line.h"
#include "rules/numeric.h"
#include "support/test_support.h"

TEST(RecordSizes, EmptyRecordsHaveTheirFixedSizes) {
    EXPECT_EQ(recio::toBytes(ShipFileRecord{}).size(), 218u);
    EXPECT_EQ(recio::toBytes(ScenarioRecord{}).size(), 411u);
    EXPECT_EQ(recio::toBytes(StrategyRecord{}).size(), 86u);
}

TEST(Numeric, RoundsHalvesToEven) {
    const std::pair<double, double> cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {2.49, 2}};
    for (auto [in, out] : cases) EXPECT_EQ(num::roundHalfEven(in), out) << in;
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

TEST(ShipLog, PrefixAndNameRule) {
    Game g;
    ShipFixture(g, 0).name("Valor");
    g.iTurnNumber = 4;
    g.iCurPhase = 1;
    auto& s = g.Ships[0];
    s.AddEntryToLog(std::string_view("[FIRE]one"));
    s.AddEntryToLog(std::string_view("[FIRE]two"));
    std::string t = "Valor: [DAMA]three";
    s.AddEntryToLog(t);
    EXPECT_EQ(t, "[DAMA]three");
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
