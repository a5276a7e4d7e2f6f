// The ship file's byte layout, and reading files that are short, long or garbled.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <random>

#include "files/record_io.h"
#include "files/scenario_file.h"
#include "files/ship_file.h"
#include "files/strategy_file.h"
#include "support/test_support.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Returns an empty vector when the range runs past the end, so a short buffer fails the comparison
// instead of being read beyond its end.
Bytes slice(const Bytes& b, size_t at, size_t n) {
    if (at + n > b.size()) return {};
    return Bytes(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + n));
}

// Every fixed field set to a value of its own, every string empty.
ShipFileRecord distinctFixedFields() {
    // Several one-byte values equal the offset they are expected at, such as MaxPower 0x34 at 52
    // and BeamArc[0] 0x50 at 80, so a misplaced byte points to where it came from. Multi-byte
    // values use distinct bytes so that their byte order shows.
    ShipFileRecord r;
    r.MaxHull = 0x11; r.DamageChart = 3;
    r.ShipLength = 0x1234; r.ShipWidth = -2; r.ShipHeight = 0x0102;
    r.ShipWeight = 0x01020304; r.CargoUnits = 7; r.CargoCapacity = -1; r.LandingCapacity = true;
    r.TransStdCap = 0x21; r.TransStdNum = 0x22; r.TransCmbtCap = 0x23; r.TransCmbtNum = 0x24;
    r.TransEmerCap = 0x25; r.TransEmerNum = 0x26; r.TransLrgCargo = 0x27;
    r.CloakingPowerRequirement = 0x2B;
    r.CrewCount = 0x0430; r.Passengers = 0x0431; r.Troops = 0x0432; r.Shuttlecraft = 0x0433;
    r.MaxPower = 0x34; r.MoveRatioPwr = 0x35; r.MoveRatioMove = 0x36;
    r.WarpEngineNum = 0x39; r.WarpEnginePower = 0x3A; r.StressChart1 = 0x3B; r.StressChart2 = 0x3C;
    r.MaxWarpCruising = 0x3D; r.MaxWarpEmergency = 0x3E; r.ImpulseEnginePower = 0x41;
    r.BeamType1 = {"", 0x44, 0x45, 0x46, 0x47, 0x48};
    r.BeamType2 = {"", 0x4B, 0x4C, 0x4D, 0x4E, 0x4F};
    r.BeamArc[0] = 0x50; r.BeamArc[15] = 0x5F;
    r.BeamMountType[0] = 0x61; r.BeamBank[0] = 0x72;
    r.TorpType1 = {"", 0x85, 0x86, 0x87};
    r.TorpType2 = {"", 0x8A, 0x8B, 0x8C};
    r.TorpArc[0] = 0x8D; r.TorpMountType[0] = 0x9E; r.TorpMountType[15] = 0xAD;
    r.ShieldRatioPwr = 0xB1; r.ShieldRatioPts = 0xB2; r.MaxShieldPwr = 0xB3;
    r.sngDefenseFactor = 1.5f; r.sngWeaponDamageFactor = -2.0f;
    r.BeamColor = 0x0000FF;  // red
    r.TorpColor = 0x00FFFF;  // yellow
    return r;
}

// A full ship with text in every string the builder writes.
ShipFileRecord sampleShip() {
    // Builds on distinctFixedFields and fills the strings, so every later field shifts by the
    // string lengths.
    ShipFileRecord r = distinctFixedFields();
    r.ClassName = "Cruiser"; r.sClassRomanNumeral = "IV"; r.sClassType = "Heavy"; r.OriginRace = "Terran";
    r.ControlComputer = "M-5"; r.CloakingType = "None"; r.WarpEngineType = "Mk II"; r.ImpulseEngineType = "FIB";
    r.BeamType1.Name = "Phaser"; r.BeamType2.Name = "Disruptor"; r.TorpType1.Name = "Photon";
    r.TorpType2.Name = "Plasma"; r.DeflectorShieldType = "Standard"; r.IconName = "cruiser";
    r.BeamSound = "Beam_Default"; r.TorpSound = "Torp_Default"; r.ButtonMainSound = "Button_Default";
    r.PainSound = "Damaged_Default"; r.DeathSound = "Destroyed_Default";
    return r;
}

// Reads a record from exactly `b.size()` heap bytes, so a sanitizer build
// catches any read past the end.
template <class Rec> Rec readExact(const Bytes& b) {
    // The reader is given exactly b.size() bytes of heap; an empty input still gets a one-byte
    // allocation but a length of 0.
    std::unique_ptr<uint8_t[]> buf(new uint8_t[b.size() ? b.size() : 1]);
    std::copy(b.begin(), b.end(), buf.get());
    Rec rec{};
    recio::RecordReader r(buf.get(), b.size());
    describe(r, rec);
    return rec;
}

void writeRaw(const std::filesystem::path& p, const Bytes& b) {
    // trunc drops any earlier content, so the file holds exactly b.
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

}  // namespace

// With every string empty the record is 218 bytes. Strings are a 2-byte little-endian length
// followed by their bytes, so an empty one is two zero bytes. Integers are little-endian, so -2 is
// FE FF. Booleans take two bytes, 0xFFFF or 0. Floats are IEEE little-endian, 1.5 being
// 0x3FC00000.
TEST(ShipFileBytes, EmptyStringsPutEveryFieldAtItsOffset) {
    const Bytes b = recio::toBytes(distinctFixedFields());
    ASSERT_EQ(b.size(), 218u);
    struct Field { const char* name; size_t at; Bytes bytes; };
    const Field fields[] = {
        {"ClassName..ReservedString2", 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"MaxHull", 12, {0x11}}, {"DamageChart", 13, {3}},
        {"ShipLength", 14, {0x34, 0x12}}, {"ShipWidth", 16, {0xFE, 0xFF}}, {"ShipHeight", 18, {0x02, 0x01}},
        {"ShipWeight", 20, {4, 3, 2, 1}}, {"CargoUnits", 24, {7, 0}}, {"CargoCapacity", 26, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"LandingCapacity", 30, {0xFF, 0xFF}}, {"ControlComputer", 32, {0, 0}},
        {"Transporters", 34, {0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27}},
        {"CloakingType", 41, {0, 0}}, {"CloakingPowerRequirement", 43, {0x2B}},
        {"CrewCount", 44, {0x30, 4}}, {"Passengers", 46, {0x31, 4}}, {"Troops", 48, {0x32, 4}},
        {"Shuttlecraft", 50, {0x33, 4}}, {"MaxPower", 52, {0x34}}, {"MoveRatio", 53, {0x35, 0x36}},
        {"WarpEngineType", 55, {0, 0}}, {"Warp figures", 57, {0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E}},
        {"ImpulseEngineType", 63, {0, 0}}, {"ImpulseEnginePower", 65, {0x41}},
        {"BeamType1", 66, {0, 0, 0x44, 0x45, 0x46, 0x47, 0x48}},
        {"BeamType2", 73, {0, 0, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F}},
        {"BeamArc[0]", 80, {0x50}}, {"BeamArc[15..16]", 95, {0x5F, 0}},
        {"BeamMountType[0]", 97, {0x61}}, {"BeamBank[0]", 114, {0x72}}, {"BeamBank[16]", 130, {0}},
        {"TorpType1", 131, {0, 0, 0x85, 0x86, 0x87}}, {"TorpType2", 136, {0, 0, 0x8A, 0x8B, 0x8C}},
        {"TorpArc[0]", 141, {0x8D}}, {"TorpMountType[0]", 158, {0x9E}}, {"TorpMountType[15..16]", 173, {0xAD, 0}},
        {"DeflectorShieldType", 175, {0, 0}}, {"Shield figures", 177, {0xB1, 0xB2, 0xB3}},
        {"sngDefenseFactor 1.5", 180, {0x00, 0x00, 0xC0, 0x3F}},
        {"sngWeaponDamageFactor -2", 184, {0x00, 0x00, 0x00, 0xC0}},
        {"IconName..DeathSound", 188, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"BeamColor red", 200, {0xFF, 0x00, 0x00, 0x00}}, {"TorpColor yellow", 204, {0xFF, 0xFF, 0x00, 0x00}},
        {"ReservedString3..7", 208, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& f : fields) EXPECT_EQ(slice(b, f.at, f.bytes.size()), f.bytes) << f.name << " at " << f.at;

    // Read back field for field.
    const ShipFileRecord back = recio::fromBytes<ShipFileRecord>(b);
    // Writing the record that was read back must give the same bytes, which checks every field at
    // once.
    EXPECT_EQ(recio::toBytes(back), b);
    EXPECT_EQ(back.ShipWidth, -2);
    EXPECT_EQ(back.CargoCapacity, -1);
    EXPECT_TRUE(back.LandingCapacity);
    EXPECT_EQ(back.sngDefenseFactor, 1.5f);
    EXPECT_EQ(back.TorpType2.Damage, 0x8C);
}

// A 12-byte ClassName adds 12 bytes, making 230, and moves each later offset by 12: MaxHull to 24,
// sngDefenseFactor to 192 and BeamColor to 212.
TEST(ShipFileBytes, AStringShiftsEveryLaterField) {
    ShipFileRecord r = distinctFixedFields();
    r.ClassName = "ABCDEFGHIJKL";
    const Bytes b = recio::toBytes(r);
    ASSERT_EQ(b.size(), 230u);
    // Length 12 is 0x0C 0x00, then the text runs from byte 2 to byte 13, so b[13] is its last
    // letter.
    EXPECT_EQ(slice(b, 0, 3), (Bytes{0x0C, 0x00, 'A'}));
    EXPECT_EQ(b[13], 'L');
    EXPECT_EQ(b[12 + 12], 0x11);                                 // MaxHull
    EXPECT_EQ(slice(b, 180 + 12, 4), (Bytes{0, 0, 0xC0, 0x3F}));  // sngDefenseFactor
    EXPECT_EQ(slice(b, 200 + 12, 4), (Bytes{0xFF, 0, 0, 0}));     // BeamColor
    EXPECT_EQ(recio::fromBytes<ShipFileRecord>(b).ClassName, "ABCDEFGHIJKL");
}

TEST(ShipFileBytes, BooleansAndText) {
    ShipFileRecord r;
    // A default record writes false as two zero bytes.
    EXPECT_EQ(slice(recio::toBytes(r), 30, 2), (Bytes{0, 0}));
    r.LandingCapacity = true;
    EXPECT_EQ(slice(recio::toBytes(r), 30, 2), (Bytes{0xFF, 0xFF}));

    // Any non-zero value reads as true.
    Bytes b = recio::toBytes(ShipFileRecord{});
    // Only the low byte of the flag is set, giving 0x0001.
    b[30] = 0x01;
    EXPECT_TRUE(recio::fromBytes<ShipFileRecord>(b).LandingCapacity);

    // Text is Windows-1252 on disk, UTF-8 in memory; what 1252 cannot hold becomes '?'.
    r.ClassName = "Caf\xC3\xA9 \xE2\x82\xAC \xE2\x9C\x93";  // "Café € ✓"
    b = recio::toBytes(r);
    // Eight characters become eight bytes: é is 0xE9, € is 0x80 and ✓ becomes '?'. Reading back
    // turns 0xE9 and 0x80 into their UTF-8 forms while '?' stays.
    EXPECT_EQ(slice(b, 0, 10), (Bytes{8, 0, 'C', 'a', 'f', 0xE9, ' ', 0x80, ' ', '?'}));
    EXPECT_EQ(recio::fromBytes<ShipFileRecord>(b).ClassName, "Caf\xC3\xA9 \xE2\x82\xAC ?");
}

// A 300-byte file is overwritten by a 218-byte record; the file keeps its length and bytes 218 to
// 299, and the record reads back intact.
TEST(ShipFileIo, WritingOverALongerFileKeepsItsTail) {
    TempDataFolder tmp;
    const auto p = tmp.path() / "Ships" / "Long.shp";
    Bytes old(300);
    // The pattern i*7+3 makes neighbouring bytes differ, so a shifted or lost tail would show.
    for (size_t i = 0; i < old.size(); ++i) old[i] = static_cast<uint8_t>(i * 7 + 3);
    writeRaw(p, old);

    const ShipFileRecord rec = distinctFixedFields();
    std::string error;
    ASSERT_TRUE(recio::writeRecordFile(p, rec, &error)) << error;

    Bytes now;
    ASSERT_TRUE(recio::readFileBytes(p, now));
    ASSERT_EQ(now.size(), 300u);
    EXPECT_EQ(slice(now, 0, 218), recio::toBytes(rec));
    EXPECT_EQ(slice(now, 218, 82), slice(old, 218, 82));

    ShipFileRecord back;
    ASSERT_TRUE(recio::readRecordFile(p, back));
    EXPECT_EQ(recio::toBytes(back), recio::toBytes(rec));
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tmp.path() / "Ships"), {}), 1);
}

// A 65536-byte string cannot fit a 2-byte length, so the write fails with an error text and the
// old file is left byte for byte.
TEST(ShipFileIo, TooLongAStringIsRefusedAndTheFileKept) {
    TempDataFolder tmp;
    const auto p = tmp.path() / "Ships" / "Keep.shp";
    const Bytes original = recio::toBytes(sampleShip());
    writeRaw(p, original);

    ShipFileRecord rec = sampleShip();
    rec.PainSound = std::string(65536, 'x');
    std::string error;
    EXPECT_FALSE(recio::writeRecordFile(p, rec, &error));
    EXPECT_FALSE(error.empty());
    Bytes now;
    ASSERT_TRUE(recio::readFileBytes(p, now));
    EXPECT_EQ(now, original);

    // 65535 bytes is the most a string holds.
    rec.PainSound = std::string(65535, 'x');
    ASSERT_TRUE(recio::writeRecordFile(p, rec, &error)) << error;
    ShipFileRecord back;
    ASSERT_TRUE(recio::readRecordFile(p, back));
    EXPECT_EQ(back.PainSound.size(), 65535u);
    // DeathSound follows PainSound, so reading it intact shows that the long string's length was
    // read correctly.
    EXPECT_EQ(back.DeathSound, "Destroyed_Default");
}

// Writing into a folder that does not exist fails with an error text, and reading a missing file
// returns false.
TEST(ShipFileIo, AFailedWriteIsReported) {
    TempDataFolder tmp;
    std::string error;
    EXPECT_FALSE(recio::writeRecordFile(tmp.path() / "NoSuchFolder" / "x.shp", sampleShip(), &error));
    EXPECT_FALSE(error.empty());
    ShipFileRecord rec;
    EXPECT_FALSE(recio::readRecordFile(tmp.path() / "Ships" / "missing.shp", rec));
}

TEST(ShipFileRead, ShortFilesLeaveTheRestZero) {
    const Bytes full = recio::toBytes(sampleShip());
    // Every prefix of a full record reads without fault; what lies behind the
    // cut stays zero and empty.
    for (size_t cut = 0; cut <= full.size(); ++cut) {
        const Bytes part = slice(full, 0, cut);
        const auto rec = readExact<ShipFileRecord>(part);
        // ClassName needs its 2-byte count plus the 7 bytes of Cruiser, so no cut under 9 can
        // yield the full name.
        if (cut < 2 + 7) {
            EXPECT_NE(rec.ClassName, "Cruiser") << cut;
        }
        // DeathSound is followed by BeamColor (4 bytes), TorpColor (4) and five empty strings
        // (10), 18 bytes in all, so its text is complete exactly when the cut reaches full.size()
        // - 18.
        EXPECT_EQ(rec.DeathSound == "Destroyed_Default", cut >= full.size() - 18) << cut;
        // TorpColor takes the 4 bytes starting 14 from the end, so at a cut up to that point none
        // of it is read and it stays 0.
        if (cut <= full.size() - 14) {
            EXPECT_EQ(rec.TorpColor, 0) << cut;
        }
    }
    EXPECT_EQ(readExact<ShipFileRecord>(full).DeathSound, "Destroyed_Default");

    // A cut in the middle of a string keeps the bytes that are there.
    Bytes cutName = slice(full, 0, 5);
    // The five bytes are the count and "Cru".
    EXPECT_EQ(readExact<ShipFileRecord>(cutName).ClassName, "Cru");

    // Extra bytes behind the record are ignored.
    Bytes longer = full;
    longer.insert(longer.end(), 50, 0xEE);
    // The 50 extra bytes do not change the record: writing it out gives exactly the original
    // bytes.
    EXPECT_EQ(recio::toBytes(readExact<ShipFileRecord>(longer)), full);
}

// Each input is read as a ship, a scenario and a strategy record. Only the ship results are
// checked; the other two reads need only finish.
TEST(ShipFileRead, GarbledFilesReadWithoutFault) {
    // Counts that run past the end take what is there.
    const Bytes table[] = {
        {},
        {0x05},
        {0xFF, 0xFF},
        {0x05, 0x00, 'A', 'B'},
        {0xFF, 0xFF, 'x', 'y', 'z'},
        Bytes(218, 0xFF),
        Bytes(1000, 0x80),
    };
    for (const auto& b : table) {
        const auto ship = readExact<ShipFileRecord>(b);
        (void)readExact<ScenarioRecord>(b);
        (void)readExact<StrategyRecord>(b);
        EXPECT_EQ(ship.MaxHull, 0) << b.size();  // every case ends inside the first string
    }
    EXPECT_EQ(readExact<ShipFileRecord>(table[3]).ClassName, "AB");
    EXPECT_EQ(readExact<ShipFileRecord>(table[4]).ClassName, "xyz");
    // 218 bytes of 0xFF give a count of 65535 with 216 bytes left, so the name takes all 216 of
    // them.
    EXPECT_EQ(readExact<ShipFileRecord>(table[5]).ClassName.size(), 216u * 2);  // 0xFF is 'ÿ', two UTF-8 bytes

    // A fixed seed makes the 2000 random inputs, each under 600 bytes, the same on every run.
    std::mt19937 rng(12345);
    for (int i = 0; i < 2000; ++i) {
        Bytes b(rng() % 600);
        for (auto& x : b) x = static_cast<uint8_t>(rng());
        // Small counts now and then so that later fields are reached too.
        for (size_t k = 0; k + 1 < b.size(); k += 2 + rng() % 40)
            if (rng() % 2) {
                // b[k] % 8 with a zero high byte puts a string count of 0 to 7 at a random place.
                b[k] = static_cast<uint8_t>(b[k] % 8);
                b[k + 1] = 0;
            }
        (void)readExact<ShipFileRecord>(b);
        (void)readExact<ScenarioRecord>(b);
        (void)readExact<StrategyRecord>(b);
    }

    // On disk, a file that ends inside its record is damaged and leaves the record as it was.
    TempDataFolder tmp;
    const auto p = tmp.path() / "Ships" / "Empty.shp";
    writeRaw(p, {});
    ShipFileRecord rec = sampleShip();
    // Unlike readExact, which leaves missing fields zero, reading from disk reports damage: the
    // empty file has 0 bytes where the first count needs 2, and rec keeps the sampleShip values it
    // had.
    const recio::ReadStatus st = recio::readRecordFile(p, rec);
    EXPECT_TRUE(st.damaged());
    EXPECT_EQ(st.have, 0u);
    EXPECT_EQ(st.need, 2u);
    EXPECT_EQ(recio::toBytes(rec), recio::toBytes(sampleShip()));
}

// Where a file ends decides what its record needs up to that point.
TEST(ShipFileRead, ADamagedFileSaysWhatItHasAndWhatItsRecordNeeds) {
    const Bytes full = recio::toBytes(sampleShip());  // "Cruiser" first
    // need is what the record requires up to where the file ends: 2 for the first count at cuts 0
    // and 1, 9 once the count asks for the 7 bytes of Cruiser, and the whole size when only the
    // last byte is missing.
    const struct { size_t cut; size_t need; } table[] = {
        {0, 2}, {1, 2}, {2, 9}, {5, 9}, {full.size() - 1, full.size()}};
    for (const auto& c : table) {
        ShipFileRecord rec;
        const recio::ReadStatus st = recio::readRecord(slice(full, 0, c.cut), rec);
        EXPECT_TRUE(st.damaged()) << c.cut;
        EXPECT_EQ(st.have, c.cut);
        EXPECT_EQ(st.need, c.need) << c.cut;
    }
    ShipFileRecord rec;
    // A full record, and one with a trailing extra byte, both read as undamaged.
    EXPECT_TRUE(bool(recio::readRecord(full, rec)));
    Bytes longer = full;
    longer.push_back(7);
    EXPECT_TRUE(bool(recio::readRecord(longer, rec)));
}

// The damage message names the file, says its size once, and says that it ends
// before its record does, with the record's size where every record has the same.
TEST(DamageMessage, SaysTheFileItsSizeAndThatItEndsBeforeItsRecord) {
    const Bytes ship = recio::toBytes(sampleShip());
    // A default StrategyRecord is 86 bytes, the size the strategy messages state.
    const Bytes strategy = recio::toBytes(StrategyRecord{});
    ASSERT_EQ(strategy.size(), 86u);
    struct Case {
        const Bytes* full;
        size_t cut;
        const char* what;
        std::string said;
    };
    // Ship messages give only the file's size, while strategy messages add the fixed 86. Rows
    // cover the empty file, a single byte, which is worded in the singular, and cuts further in.
    const Case table[] = {
        {&ship, 0, "ship file", "it is empty."},
        {&ship, 1, "ship file", "it is 1 byte long and ends before its record does."},
        {&ship, 216, "ship file", "it is 216 bytes long and ends before its record does."},
        {&strategy, 0, "strategy file", "it is empty; its record has 86 bytes."},
        {&strategy, 1, "strategy file", "it is 1 byte long and ends before its record of 86 bytes does."},
        {&strategy, 40, "strategy file", "it is 40 bytes long and ends before its record of 86 bytes does."},
        {&strategy, 85, "strategy file", "it is 85 bytes long and ends before its record of 86 bytes does."},
    };
    for (const Case& c : table) {
        const Bytes cut(c.full->begin(), c.full->begin() + static_cast<std::ptrdiff_t>(c.cut));
        recio::ReadStatus st;
        // The pointer to the full record decides which record type the cut bytes are read into.
        if (c.full == &ship) {
            ShipFileRecord rec;
            st = recio::readRecord(cut, rec);
        } else {
            StrategyRecord rec;
            st = recio::readRecord(cut, rec);
        }
        ASSERT_TRUE(st.damaged()) << c.cut;
        EXPECT_EQ(recio::damageMessage(c.what, "F.x", st), std::string("the ") + c.what + " \"F.x\" is damaged: " + c.said)
            << c.what << " cut at " << c.cut;
    }
}
