/*
 * Tests of the scenario record's byte layout and of its file read and write. Records are built in
 * memory and serialised with recio::toBytes, then compared byte by byte with images assembled by
 * addStr and add. Parsing goes through recio::fromBytes or readScenarioFile. The offset constants
 * locate slot and map element fields in a record whose strings are all empty, so single bytes can
 * be patched. The tests cover flag decoding, map element IDs, truncated and random input,
 * overwriting a longer file and a missing file. TempDataFolder supplies the folder the files go
 * in.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "files/scenario_file.h"
#include "game/game.h"
#include "support/test_support.h"

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

namespace {

// Writes a two-byte little-endian length, low byte first, then the raw bytes. An empty string
// takes two zero bytes.
void addStr(Bytes& b, const std::string& raw) {
    b.push_back(static_cast<uint8_t>(raw.size()));
    b.push_back(static_cast<uint8_t>(raw.size() >> 8));
    b.insert(b.end(), raw.begin(), raw.end());
}
// Keeps only the low byte of each value, so -1 becomes 0xFF.
void add(Bytes& b, std::initializer_list<int> bytes) {
    for (int v : bytes) b.push_back(static_cast<uint8_t>(v));
}

Bytes fileBytes(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    // Reads the whole file. A missing file yields an empty vector.
    return Bytes(std::istreambuf_iterator<char>(f), {});
}
void writeBytes(const fs::path& p, const Bytes& b) {
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// Red goes in the lowest byte. rgb(150, 150, 255) is stored little-endian as 96 96 FF 00.
constexpr int32_t rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

// Offsets in a record whose strings are all empty.
constexpr size_t kSlotSize = 14, kFirstSlot = 4, kFirstMapElement = 4 + 20 * kSlotSize, kMapElementSize = 11;
constexpr size_t kPrimary = 10, kUnique = 11, kEscape = 12;  // within a ship slot

}  // namespace

TEST(ScenarioFile, EmptyRecordIs411BytesWithFieldsAtTheirPlaces) {
    ScenarioRecord r;
    r.ShipSlots[0].EscapeFlag = 1;
    r.ShipSlots[1].SideNumber = 0xAB;
    r.MapElementSlots[0].Xpos = 0x1234;
    r.SideColor[0] = rgb(150, 150, 255);
    r.SideColor[3] = rgb(255, 150, 255);
    const Bytes b = recio::toBytes(r);
    // 411 = 284 + 10 × 11 map bytes + 16 colour bytes + 1 trailing byte.
    ASSERT_EQ(b.size(), 411u);
    // EscapeFlag is two bytes: the next slot's name count and side follow it.
    const Bytes escapeAndNext(b.begin() + kFirstSlot + kEscape, b.begin() + kFirstSlot + kSlotSize + 5);
    EXPECT_EQ(escapeAndNext, (Bytes{0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0xAB}));
    EXPECT_EQ(b[kFirstMapElement + 1], 0x34);
    EXPECT_EQ(b[kFirstMapElement + 2], 0x12);
    // 394 = 284 + 110, the first colour. The fourth colour sits at 394 + 12 = 406.
    EXPECT_EQ(Bytes(b.begin() + 394, b.begin() + 398), (Bytes{0x96, 0x96, 0xFF, 0x00}));
    EXPECT_EQ(Bytes(b.begin() + 406, b.begin() + 410), (Bytes{0xFF, 0x96, 0xFF, 0x00}));
    EXPECT_EQ(b[410], 0x00);
}

TEST(ScenarioFile, WritesTheGoldenImageAndReadsItBack) {
    TempDataFolder data;
    ScenarioRecord r;
    r.ScenarioName = "Duel";
    r.ScenarioDescription = "a\r\nb";
    auto& s0 = r.ShipSlots[0];
    s0.ShipFileName = "Cruiser"; s0.ShipName = "Valiant";
    s0.SideNumber = 2; s0.Xpos = 54; s0.Ypos = 33; s0.Facing = 4;
    s0.CaptName = "Ren\xC3\xA9" "e";  // UTF-8 in memory, one byte on disk
    s0.PrimaryFlag = 1; s0.UniqueFlag = 0; s0.EscapeFlag = 1;
    r.ShipSlots[1].ShipFileName = "NONE";
    auto& m0 = r.MapElementSlots[0];
    m0.Xpos = 10; m0.Ypos = 12; m0.BlocksMovementFlag = true; m0.FileName = "Planet.bmp";
    auto& m1 = r.MapElementSlots[1];
    m1.ID = 9; m1.Xpos = 300; m1.Ypos = -2; m1.BlocksWeaponsFlag = true;
    r.SideColor[0] = rgb(150, 150, 255); r.SideColor[1] = rgb(255, 150, 150);
    r.SideColor[2] = rgb(150, 255, 150); r.SideColor[3] = rgb(255, 150, 255);

    Bytes want;
    addStr(want, "Duel");
    addStr(want, "a\r\nb");
    addStr(want, "Cruiser"); addStr(want, "Valiant");
    // Side, x, y and facing are one byte each.
    add(want, {2, 54, 33, 4});
    addStr(want, "Ren\xE9" "e");
    // Primary, unique, then escape as two little-endian bytes.
    add(want, {1, 0, 0x01, 0x00});
    addStr(want, "NONE"); add(want, {0, 0});
    // The rest of slot 1: side, position and facing, captain count, both one-byte flags and the
    // 2-byte escape, all zero.
    add(want, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    for (int i = 2; i < 20; ++i) want.insert(want.end(), kSlotSize, 0);
    // Element 0: ID 0, x 10 and y 12 little-endian, blocks movement written as FF FF for true,
    // blocks weapons 00 00 for false, then the file name.
    add(want, {0, 0x0A, 0x00, 0x0C, 0x00, 0xFF, 0xFF, 0x00, 0x00});
    addStr(want, "Planet.bmp");
    // Element 1: x 300 is 2C 01, y -2 is FE FF, the movement flag is false, the weapons flag is
    // true, and the file name is empty.
    add(want, {1, 0x2C, 0x01, 0xFE, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00});  // ID written as the slot index
    for (int i = 2; i < 10; ++i) add(want, {i, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    // Four 4-byte colours followed by the trailing zero byte.
    add(want, {0x96, 0x96, 0xFF, 0x00, 0xFF, 0x96, 0x96, 0x00, 0x96, 0xFF, 0x96, 0x00, 0xFF, 0x96, 0xFF, 0x00, 0x00});

    const fs::path file = data.path() / "Scenarios" / "Duel.scn";
    ASSERT_TRUE(writeScenarioFile(file, r));
    EXPECT_EQ(fileBytes(file), want);

    ScenarioRecord back;
    ASSERT_TRUE(readScenarioFile(file, back));
    EXPECT_EQ(back.ScenarioName, "Duel");
    EXPECT_EQ(back.ScenarioDescription, "a\r\nb");
    EXPECT_EQ(back.ShipSlots[0].CaptName, s0.CaptName);
    EXPECT_EQ(back.ShipSlots[0].Xpos, 54);
    EXPECT_EQ(back.ShipSlots[0].EscapeFlag, 1);
    EXPECT_EQ(back.ShipSlots[1].ShipFileName, "NONE");
    EXPECT_EQ(back.MapElementSlots[1].Ypos, -2);
    EXPECT_TRUE(back.MapElementSlots[1].BlocksWeaponsFlag);
    EXPECT_EQ(back.SideColor[1], rgb(255, 150, 150));
    // Reading back and reserialising reproduces the file image exactly.
    EXPECT_EQ(recio::toBytes(back), want);
}

TEST(ScenarioFile, ObjectiveFlagIsSetOnlyByTheValueOne) {
    const Bytes empty = recio::toBytes(ScenarioRecord{});
    struct Case { size_t at; Bytes bytes; bool primary, unique, escape; };
    // The primary and unique bytes count only when equal to 1. The escape flag counts only when
    // both bytes read as the 16-bit value 1, so 01 01 and 00 01 are rejected.
    const Case cases[] = {
        {kPrimary, {1}, true, false, false}, {kPrimary, {2}, false, false, false}, {kPrimary, {255}, false, false, false},
        {kUnique, {1}, false, true, false}, {kUnique, {0}, false, false, false}, {kUnique, {255}, false, false, false},
        {kEscape, {0x01, 0x00}, false, false, true}, {kEscape, {0x02, 0x00}, false, false, false},
        {kEscape, {0xFF, 0xFF}, false, false, false}, {kEscape, {0x01, 0x01}, false, false, false},
        {kEscape, {0x00, 0x01}, false, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("offset " + std::to_string(c.at) + " value " + std::to_string(c.bytes[0]));
        // Slots 0 and 19 check both ends of the slot array. The other slot must stay false,
        // proving that the patch lands in one slot only.
        for (int slot : {0, 19}) {
            Bytes b = empty;
            std::copy(c.bytes.begin(), c.bytes.end(), b.begin() + kFirstSlot + slot * kSlotSize + c.at);
            const auto r = recio::fromBytes<ScenarioRecord>(b);
            EXPECT_EQ(r.isPrimary(slot), c.primary);
            EXPECT_EQ(r.isUnique(slot), c.unique);
            EXPECT_EQ(r.hasEscape(slot), c.escape);
            EXPECT_FALSE(r.isPrimary(slot == 0 ? 19 : 0));
            EXPECT_FALSE(r.hasEscape(slot == 0 ? 19 : 0));
        }
    }
    ScenarioRecord r;
    r.ShipSlots[0].PrimaryFlag = 1;
    // Indices outside 0..19 answer false instead of reading past the array.
    EXPECT_FALSE(r.isPrimary(-1));
    EXPECT_FALSE(r.isPrimary(20));
}

TEST(ScenarioFile, MapElementIdsInTheFileAreIgnored) {
    TempDataFolder data;
    Bytes b = recio::toBytes(ScenarioRecord{});
    for (size_t i = 0; i < 10; ++i) {
        const size_t at = kFirstMapElement + i * kMapElementSize;
        // Every ID in the file is 0, while each element gets a distinct x in its low byte, 1, 3, 5
        // and so on.
        b[at] = 0;                                   // every ID 0
        b[at + 1] = static_cast<uint8_t>(2 * i + 1); // distinct positions
    }
    const fs::path file = data.path() / "Scenarios" / "Ids.scn";
    writeBytes(file, b);
    ScenarioRecord r;
    ASSERT_TRUE(readScenarioFile(file, r));
    for (int i = 0; i < 10; ++i) {
        // The reader assigns each ID from the slot index and ignores the stored byte.
        EXPECT_EQ(r.MapElementSlots[i].ID, i);
        EXPECT_EQ(r.MapElementSlots[i].Xpos, 2 * i + 1);
    }
}

TEST(ScenarioFile, OutOfRangeValuesPassThroughUnchecked) {
    Bytes b = recio::toBytes(ScenarioRecord{});
    const size_t s = kFirstSlot + 19 * kSlotSize;
    // Offsets 4..7 of slot 19 are side, x, y and facing. The read copies them unchanged.
    b[s + 4] = 9;    // side
    b[s + 5] = 255;  // Xpos
    b[s + 6] = 200;  // Ypos
    b[s + 7] = 7;    // facing
    const auto r = recio::fromBytes<ScenarioRecord>(b);
    EXPECT_EQ(r.ShipSlots[19].SideNumber, 9);
    EXPECT_EQ(r.ShipSlots[19].Xpos, 255);
    EXPECT_EQ(r.ShipSlots[19].Ypos, 200);
    EXPECT_EQ(r.ShipSlots[19].Facing, 7);
}

TEST(ScenarioFile, ShortLongAndRandomFilesReadWithoutFault) {
    // A file cut inside slot 1: what lies behind the end stays zero and empty.
    ScenarioRecord full;
    full.ScenarioName = "Cut";
    full.ShipSlots[0].ShipFileName = "Frigate";
    full.ShipSlots[0].SideNumber = 3;
    full.ShipSlots[1].ShipFileName = "Destroyer";
    full.ShipSlots[1].SideNumber = 4;
    full.SideColor[2] = 77;
    Bytes b = recio::toBytes(full);
    // 34 bytes: name 2+3, description 2, then slot 0 at 2+7, 2, 4, 2 and 4, then slot 1's count
    // and 4 of the 9 bytes of its file name.
    b.resize(2 + 3 + 2 + 2 + 7 + 2 + 4 + 2 + 4 + 2 + 4);  // up to the name of slot 1, in part
    const auto cut = recio::fromBytes<ScenarioRecord>(b);
    EXPECT_EQ(cut.ShipSlots[0].ShipFileName, "Frigate");
    EXPECT_EQ(cut.ShipSlots[0].SideNumber, 3);
    // Fields beyond the cut keep their defaults, so side 0 and colour 0.
    EXPECT_EQ(cut.ShipSlots[1].SideNumber, 0);
    EXPECT_EQ(cut.SideColor[2], 0);

    // A string count that runs past the end.
    const auto runaway = recio::fromBytes<ScenarioRecord>(Bytes{0xFF, 0xFF, 'a', 'b'});
    EXPECT_EQ(runaway.ScenarioName, "ab");

    std::mt19937 rng(1234);
    for (int i = 0; i < 300; ++i) {
        // The fixed seed makes the 300 junk buffers, of 0 to 1199 bytes, the same on every run.
        Bytes junk(rng() % 1200);
        for (auto& x : junk) x = static_cast<uint8_t>(rng());
        // Zeroing the first count makes an empty name and sends the parse into the random bytes
        // behind it.
        if (i % 3 == 0 && junk.size() > 2) junk[0] = junk[1] = 0;  // valid first string, garbage behind
        const auto r = recio::fromBytes<ScenarioRecord>(junk);
        EXPECT_LE(r.ScenarioName.size(), 3 * junk.size());  // one byte becomes at most 3 in UTF-8
    }
}

TEST(ScenarioFile, WritingOverALongerFileKeepsItsTail) {
    TempDataFolder data;
    const fs::path file = data.path() / "Scenarios" / "Old.scn";
    // A 500-byte file of 0xAB stands in for an older, longer scenario.
    writeBytes(file, Bytes(500, 0xAB));
    ScenarioRecord r;
    r.MapElementSlots[4].ID = 0;  // written as its index all the same
    ASSERT_TRUE(writeScenarioFile(file, r));
    const Bytes b = fileBytes(file);
    // Writing replaces the first 411 bytes and does not shorten the file, so the last 89 bytes
    // keep 0xAB.
    ASSERT_EQ(b.size(), 500u);
    EXPECT_EQ(b[kFirstMapElement + 4 * kMapElementSize], 4);
    ScenarioRecord numbered = r;
    for (int i = 0; i < 10; ++i) numbered.MapElementSlots[i].ID = static_cast<uint8_t>(i);
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 411), recio::toBytes(numbered));
    EXPECT_EQ(Bytes(b.begin() + 411, b.end()), Bytes(89, 0xAB));
    ScenarioRecord back;
    back.ScenarioName = "stale";
    ASSERT_TRUE(readScenarioFile(file, back));
    // The read replaces the stale name with the empty one stored in the file.
    EXPECT_EQ(back.ScenarioName, "");
}

TEST(ScenarioFile, MissingFileLeavesTheRecordAlone) {
    TempDataFolder data;
    ScenarioRecord r;
    r.ScenarioName = "kept";
    // A missing file returns false and leaves every field as it was.
    EXPECT_FALSE(readScenarioFile(data.path() / "Scenarios" / "Nope.scn", r));
    EXPECT_EQ(r.ScenarioName, "kept");
}

TEST(ScenarioFile, TheGameHoldsAnEmptyScenarioAtStart) {
    Game g;
    // A new Game serialises its ScenarioData exactly like a default record.
    EXPECT_EQ(recio::toBytes(g.ScenarioData), recio::toBytes(ScenarioRecord{}));
}
