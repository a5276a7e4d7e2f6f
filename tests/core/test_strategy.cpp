/*
 * Tests the 86-byte strategy record and its files: the byte layout and round trip through recio,
 * the timestamped bred file name, and case-insensitive reading. It also covers the fall back to
 * the default strategy when a file or folder is missing or a file is short, out-of-limit bytes
 * kept as read, and failed writes reported through the screens service. Helpers build a record
 * with a distinct value in every field and one within the play limits, compare records by their
 * bytes, build std::tm values, and list or write files.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <vector>

#include "ai/default_strategy.h"
#include "ai/strategy.h"
#include "files/record_io.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

// A record in which every field holds a value of its own.
StrategyRecord distinctRecord() {
    // The byte fields get 1 through 52 in declaration order: InitMoveLower 1, InitMoveUpper 2,
    // FavShield 3..23, then 24..31, then FavActions 32..52. The 17 int16 fields follow, which
    // makes 52 + 34 = 86 bytes.
    StrategyRecord r;
    r.InitMoveLower = 1;
    r.InitMoveUpper = 2;
    for (int i = 0; i < 21; ++i) r.FavShield[i] = static_cast<uint8_t>(3 + i);
    r.FavShieldUnits = 24;
    r.FavForeOrAft = 25;
    r.FavPoweredShieldInWpnArc = 26;
    r.FavPoweredShield = 27;
    r.TorpOptLower = 28;
    r.TorpOptUpper = 29;
    r.FavBeamArc = 30;
    r.FavBeamAmt = 31;
    for (int i = 0; i < 21; ++i) r.FavActions[i] = static_cast<uint8_t>(32 + i);
    int16_t w = -1000;
    for (int16_t* p : {&r.BeamMult, &r.BeamAdd, &r.TorpMult, &r.TorpAdd, &r.MainShieldMult, &r.MainShieldAdd,
                       &r.AdjShieldMult, &r.AdjShieldAdd, &r.FarShieldMult, &r.FarShieldAdd, &r.FavorTargAftMult,
                       &r.FavorTargAftAdd, &r.AvoidEnemyFrontMult, &r.AvoidEnemyFrontAdd, &r.RetreatMult,
                       &r.RetreatAdd, &r.FinalRndMult}) {
        *p = w;
        // Adding 257 raises both bytes of the value by one, so low and high bytes differ from
        // field to field. The sequence runs -1000, -743, up to 3112 for FinalRndMult.
        w = static_cast<int16_t>(w + 257);
    }
    return r;
}

// Compares the full serialized bytes, so every field counts, the int16 fields included.
bool sameRecord(const StrategyRecord& a, const StrategyRecord& b) { return recio::toBytes(a) == recio::toBytes(b); }

// A record that already keeps every limit, with distinct values where the limits allow.
StrategyRecord validRecord() {
    // Starts from distinctRecord and overrides only the fields with limits. InitMoveLower stays
    // below InitMoveUpper, FavShield cycles 0..5 and FavActions takes values in 1..5.
    StrategyRecord r = distinctRecord();
    r.InitMoveLower = 3;
    r.InitMoveUpper = 11;
    for (int i = 0; i < 21; ++i) r.FavShield[i] = static_cast<uint8_t>(i % 6);
    for (int i = 0; i < 21; ++i) r.FavActions[i] = static_cast<uint8_t>(1 + (i * 3) % 5);
    r.FavForeOrAft = 7;
    r.FavPoweredShieldInWpnArc = 2;
    r.FavPoweredShield = 9;
    r.FavBeamArc = 13;
    return r;
}

// std::tm counts years from 1900 and months from zero; all other fields stay zero.
std::tm at(int y, int mo, int d, int h, int mi, int s) {
    std::tm t{};
    t.tm_year = y - 1900;
    t.tm_mon = mo - 1;
    t.tm_mday = d;
    t.tm_hour = h;
    t.tm_min = mi;
    t.tm_sec = s;
    return t;
}

// Uses the error_code overloads, so a missing folder gives an empty list instead of throwing.
std::vector<fs::path> filesIn(const fs::path& folder) {
    std::vector<fs::path> out;
    std::error_code ec;
    // The ec check guards the first iteration too: a failed open leaves it set, and the loop body
    // never runs.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) out.push_back(it->path());
    return out;
}

void writeBytes(const fs::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream f(p, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

TEST(StrategyRecord, EightySixBytesFieldByFieldAndBack) {
    const StrategyRecord r = distinctRecord();
    const std::vector<uint8_t> b = recio::toBytes(r);
    ASSERT_EQ(b.size(), 86u);
    // The first 52 bytes must be exactly 1..52, which proves the byte fields are laid out in order
    // with no gaps. The int16 fields are read little-endian.
    for (int i = 0; i < 52; ++i) EXPECT_EQ(b[i], i + 1) << "offset " << i;  // the Byte fields lie in order
    EXPECT_EQ(b[52] | (b[53] << 8), static_cast<uint16_t>(r.BeamMult));
    EXPECT_EQ(b[84] | (b[85] << 8), static_cast<uint16_t>(r.FinalRndMult));
    EXPECT_TRUE(sameRecord(recio::fromBytes<StrategyRecord>(b), r));
}

TEST(StrategyFile, WrittenAndReadBackUnchanged) {
    TempDataFolder dir;
    Game g;
    g.SetProgramFolder(dir.path());
    g.Strategies[4] = validRecord();
    // The name is the base name, "_Bred", the date as yyyymmdd, "_", and the time as hhmmss. It is
    // read back into a different slot by its name without the extension.
    ASSERT_TRUE(modMainModule::subWriteStrategyFile(g, 4, "Hawk", at(2024, 3, 7, 21, 5, 9)));
    const fs::path written = g.sStrategiesPath / "Hawk_Bred20240307_210509.str";
    ASSERT_TRUE(fs::exists(written));
    EXPECT_EQ(fs::file_size(written), 86u);

    modMainModule::subReadStrategyFile(g, 9, "Hawk_Bred20240307_210509");
    EXPECT_TRUE(sameRecord(g.Strategies[9], validRecord()));
}

TEST(StrategyFile, BredNameCarriesDateAndTwentyFourHourTime) {
    // Hours are on the 24-hour clock and every part is zero-padded: 9:05:02 becomes 090502.
    EXPECT_EQ(modMainModule::fnBredStrategyFileName("Hawk", at(2024, 3, 7, 9, 5, 2)), "Hawk_Bred20240307_090502.str");
    EXPECT_EQ(modMainModule::fnBredStrategyFileName("X", at(1999, 12, 31, 23, 59, 58)), "X_Bred19991231_235958.str");
}

// Three cases all give the default record and create nothing: a missing file, a removed strategies
// folder, and a Game whose program folder was never set.
TEST(StrategyFile, MissingFileOrFolderGivesTheDefaultAndCreatesNothing) {
    TempDataFolder dir;
    Game g;
    g.SetProgramFolder(dir.path());
    g.Strategies[0] = distinctRecord();
    modMainModule::subReadStrategyFile(g, 0, "default");
    EXPECT_TRUE(sameRecord(g.Strategies[0], modAI_Strategy::fnDefaultStrategy()));
    EXPECT_TRUE(filesIn(g.sStrategiesPath).empty());

    fs::remove_all(g.sStrategiesPath);
    g.Strategies[1] = distinctRecord();
    modMainModule::subReadStrategyFile(g, 1, "default");
    EXPECT_TRUE(sameRecord(g.Strategies[1], modAI_Strategy::fnDefaultStrategy()));
    EXPECT_FALSE(fs::exists(g.sStrategiesPath));

    Game noFolders;  // program folder never set: nothing is read from the current folder
    modMainModule::subReadStrategyFile(noFolders, 2, "default");
    EXPECT_TRUE(sameRecord(noFolders.Strategies[2], modAI_Strategy::fnDefaultStrategy()));
}

TEST(StrategyFile, AShortFileIsDamagedAndGivesTheDefaultStrategy) {
    TempDataFolder dir;
    Game g;
    g.SetProgramFolder(dir.path());
    const std::vector<uint8_t> full = recio::toBytes(validRecord());
    // Every length from 0 to 85 bytes is reported as damaged, with have equal to the byte count,
    // and the slot gets the default strategy. An 87-byte file succeeds, and its extra byte is
    // ignored.
    for (size_t n : {size_t{0}, size_t{1}, size_t{10}, size_t{40}, size_t{85}}) {
        writeBytes(g.sStrategiesPath / "short.str", std::vector<uint8_t>(full.begin(), full.begin() + n));
        g.Strategies[3] = distinctRecord();
        const recio::ReadStatus st = modMainModule::subReadStrategyFile(g, 3, "short");
        EXPECT_TRUE(st.damaged()) << n;
        EXPECT_EQ(st.have, n);
        EXPECT_TRUE(sameRecord(g.Strategies[3], modAI_Strategy::fnDefaultStrategy())) << n << " bytes";
    }
    // A longer file is read as far as its record goes.
    std::vector<uint8_t> longer = full;
    longer.push_back(9);
    writeBytes(g.sStrategiesPath / "long.str", longer);
    EXPECT_TRUE(bool(modMainModule::subReadStrategyFile(g, 3, "long")));
    EXPECT_TRUE(sameRecord(g.Strategies[3], validRecord()));
}

TEST(StrategyFile, NameIsLookedUpWithoutRegardToCase) {
    TempDataFolder dir;
    Game g;
    g.SetProgramFolder(dir.path());
    // Both the stem and the extension differ in case from the requested name.
    writeBytes(g.sStrategiesPath / "Default.STR", recio::toBytes(validRecord()));
    modMainModule::subReadStrategyFile(g, 0, "default");
    EXPECT_TRUE(sameRecord(g.Strategies[0], validRecord()));
}

// FavShield 255, FavActions 200, InitMoveLower above InitMoveUpper and an all-zero file are all
// read back byte for byte; reading does not clamp them.
TEST(StrategyFile, EveryByteIsKeptAsWritten) {
    TempDataFolder dir;
    Game g;
    g.SetProgramFolder(dir.path());
    StrategyRecord r = validRecord();
    r.FavShield[0] = 6;
    r.FavShield[19] = 255;
    r.FavActions[0] = 0;
    r.FavActions[7] = 6;
    r.FavActions[20] = 200;
    r.FavForeOrAft = 11;
    r.FavPoweredShieldInWpnArc = 250;
    r.FavBeamArc = 16;
    r.InitMoveLower = 9;
    r.InitMoveUpper = 4;
    writeBytes(g.sStrategiesPath / "wild.str", recio::toBytes(r));
    modMainModule::subReadStrategyFile(g, 0, "wild");
    EXPECT_EQ(recio::toBytes(g.Strategies[0]), recio::toBytes(r));

    writeBytes(g.sStrategiesPath / "zero.str", std::vector<uint8_t>(86, 0));
    modMainModule::subReadStrategyFile(g, 1, "zero");
    EXPECT_EQ(recio::toBytes(g.Strategies[1]), std::vector<uint8_t>(86, 0));
}

// Three writes fail, each with one message: one into a removed folder, and two with names holding
// "../" or "/". No regular file may appear anywhere in the temporary tree. A later valid write
// succeeds and adds no message.
TEST(StrategyFile, FailedWriteIsReported) {
    TempDataFolder dir;
    Game g;
    RecordingScreens screens;
    g.svc.screens = &screens;
    g.SetProgramFolder(dir.path());
    fs::remove_all(g.sStrategiesPath);
    EXPECT_FALSE(modMainModule::subWriteStrategyFile(g, 0, "Hawk", at(2024, 1, 2, 3, 4, 5)));
    EXPECT_EQ(screens.messages.size(), 1u);

    fs::create_directories(g.sStrategiesPath);
    EXPECT_FALSE(modMainModule::subWriteStrategyFile(g, 0, "../Hawk", at(2024, 1, 2, 3, 4, 5)));
    EXPECT_FALSE(modMainModule::subWriteStrategyFile(g, 0, "a/b", at(2024, 1, 2, 3, 4, 5)));
    EXPECT_EQ(screens.messages.size(), 3u);
    EXPECT_TRUE(filesIn(g.sStrategiesPath).empty());
    for (const auto& e : fs::recursive_directory_iterator(dir.path()))  // nothing written anywhere else
        EXPECT_FALSE(e.is_regular_file()) << e.path();

    EXPECT_TRUE(modMainModule::subWriteStrategyFile(g, 0, "Hawk", at(2024, 1, 2, 3, 4, 5)));
    EXPECT_EQ(screens.messages.size(), 3u);
}

// The test expects fnClampStrategy to return false for the default record, keeps InitMoveLower at
// or below InitMoveUpper, needs InitMoveUpper at least 1, and needs FinalRndMult nonzero.
TEST(DefaultStrategy, KeepsTheLimitsOfPlay) {
    StrategyRecord r = modAI_Strategy::fnDefaultStrategy();
    EXPECT_FALSE(modAI_Strategy::fnClampStrategy(r));
    EXPECT_LE(r.InitMoveLower, r.InitMoveUpper);
    EXPECT_GE(r.InitMoveUpper, 1);
    EXPECT_NE(r.FinalRndMult, 0);
}
