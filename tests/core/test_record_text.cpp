// Every byte value in every text of the record files survives writing and
// reading back, and the bytes where Windows-1252 differs from Latin-1 are
// their own characters. The strategy file has no text field.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "files/record_io.h"
#include "files/scenario_file.h"
#include "files/ship_file.h"
#include "support/test_support.h"

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

namespace {

// Finds text number `want` of a record and where it starts in the file when
// every text before it is empty; counts the record's texts.
struct TextAt {
    // Index of the text to find; left at -1, no call of str matches, since count starts at 0, so
    // describe only counts the texts.
    int want = -1;
    std::string* text = nullptr;
    // pos is the running byte offset into the file image, and at is the offset where the wanted
    // text's two-byte length begins.
    size_t at = 0, pos = 0;
    int count = 0;
    void u8(uint8_t&) { pos += 1; }
    void i16(int16_t&) { pos += 2; }
    void i32(int32_t&) { pos += 4; }
    void f32(float&) { pos += 4; }
    void colour(int32_t&) { pos += 4; }
    // A boolean takes two bytes in the file, not one.
    void boolean(bool&) { pos += 2; }
    // Each text is stored as a two-byte length followed by its bytes, so it advances pos by 2 plus
    // its size; at is taken before that advance.
    void str(std::string& s) {
        if (count++ == want) {
            text = &s;
            at = pos;
        }
        pos += 2 + s.size();
    }
    // A fixed array adds N bytes whatever its element type T, so only byte-sized elements keep the
    // offsets right.
    template <class T, size_t N> void u8arr(T (&)[N]) { pos += N; }
};

// Returns a reference into rec, so assigning to the result sets that field of the record; at is
// exact only while the texts before i are empty.
template <class Rec> std::string& textOf(Rec& rec, int i, size_t* at = nullptr) {
    TextAt t;
    t.want = i;
    describe(t, rec);
    if (at) *at = t.at;
    return *t.text;
}

// Counts the texts by describing a value-initialised record; count grows once per str call.
template <class Rec> int textCount() {
    Rec rec{};
    TextAt t;
    describe(t, rec);
    return t.count;
}

Bytes fileBytes(const fs::path& p) {
    Bytes b;
    EXPECT_TRUE(recio::readFileBytes(p, b)) << p;
    return b;
}

std::string hex(int v) {
    std::ostringstream out;
    out << "0x" << std::hex << std::uppercase << v;
    return out.str();
}

// The byte values that were written as other bytes, e.g. " 0x81 as 0x3F".
std::string changedBytes(const Bytes& want, const Bytes& got) {
    std::string out;
    // Only the length of want is compared, so extra bytes in got are ignored; e.g. want {0x81} and
    // got {0x3F} give " 0x81 as 0x3F".
    for (size_t i = 0; i < want.size(); ++i) {
        if (i >= got.size()) return out + " and the rest is missing";
        if (got[i] != want[i]) out += " " + hex(want[i]) + " as " + hex(got[i]);
    }
    return out;
}

// Bundles a label, a file name and the write and read functions of one record type, so the same
// check runs on the ship and scenario files.
template <class Rec> struct Format {
    const char* what;
    const char* file;
    std::function<bool(const fs::path&, const Rec&, std::string*)> write;
    std::function<bool(const fs::path&, Rec&)> read;
};

// Each text in turn holds all 256 byte values, the others stay empty: the file
// holds exactly those bytes behind the count 256, reading it gives the text
// back, and writing what was read gives the same file again.
template <class Rec> void expectEveryByteInEveryText(const Format<Rec>& f) {
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    // The 256 bytes decoded as Windows-1252 into UTF-8, the form the record holds in memory.
    const std::string inMemory = recio::cp1252ToUtf8(all);
    // 0x00 0x01 is the length 256 stored low byte first, as in the length 0x01 0x00 for one byte
    // in the last test.
    Bytes stored = {0x00, 0x01};
    stored.insert(stored.end(), all.begin(), all.end());

    TempDataFolder tmp;
    const int texts = textCount<Rec>();
    for (int i = 0; i < texts; ++i) {
        SCOPED_TRACE(::testing::Message() << f.what << " text " << i << " of " << texts);
        Rec rec{};
        size_t at = 0;
        // at was found while every text was still empty, so it stays right after the assignment.
        textOf(rec, i, &at) = inMemory;
        const fs::path p = tmp.path() / f.file, again = tmp.path() / (std::string("again-") + f.file);
        std::string error;
        ASSERT_TRUE(f.write(p, rec, &error)) << error;
        const Bytes written = fileBytes(p);
        // Both ends are clamped to the file size, so a short file gives a short field and
        // changedBytes reports the missing rest instead of reading past the end.
        const Bytes field(written.begin() + static_cast<std::ptrdiff_t>(std::min(at, written.size())),
                          written.begin() + static_cast<std::ptrdiff_t>(std::min(at + stored.size(), written.size())));
        EXPECT_EQ(changedBytes(stored, field), "") << "bytes written as other bytes";

        Rec back{};
        ASSERT_TRUE(f.read(p, back));
        EXPECT_TRUE(textOf(back, i) == inMemory) << "read back as other characters";
        ASSERT_TRUE(f.write(again, back, &error)) << error;
        // The record read back must write exactly the bytes of the first file.
        EXPECT_TRUE(fileBytes(again) == written) << "what was read writes other bytes";
        fs::remove(p);
        fs::remove(again);
        // Stops after the first text that fails, so one fault does not repeat for every text.
        if (::testing::Test::HasFailure()) return;  // one text tells
    }
}

}  // namespace

TEST(RecordText, EveryByteValueInEveryShipFileText) {
    const Format<ShipFileRecord> ship{
        "ship file", "Text.shp",
        [](const fs::path& p, const ShipFileRecord& r, std::string* e) { return recio::writeRecordFile(p, r, e); },
        [](const fs::path& p, ShipFileRecord& r) { return bool(recio::readRecordFile(p, r)); }};
    EXPECT_EQ(textCount<ShipFileRecord>(), 26);
    expectEveryByteInEveryText(ship);
}

TEST(RecordText, EveryByteValueInEveryScenarioFileText) {
    const Format<ScenarioRecord> scenario{
        "scenario file", "Text.scn",
        [](const fs::path& p, const ScenarioRecord& r, std::string* e) { return writeScenarioFile(p, r, e); },
        [](const fs::path& p, ScenarioRecord& r) { return bool(readScenarioFile(p, r)); }};
    // 2 texts, plus 3 for each of 20 slots, plus 10 gives 72, the count maxRecordSize uses for the
    // scenario record.
    EXPECT_EQ(textCount<ScenarioRecord>(), 2 + 20 * 3 + 10);
    expectEveryByteInEveryText(scenario);
}

// The bytes where Windows-1252 differs from Latin-1 read as their own
// characters, and each character writes as its byte again.
TEST(RecordText, TheBytesOutsideLatin1ReadAndWriteAsTheirCharacters) {
    struct Case {
        uint8_t byte;
        const char* text;  // UTF-8
        const char* name;
    };
    // Windows-1252 maps 27 of the 32 bytes 0x80 to 0x9F; 0x81, 0x8D, 0x8F, 0x90 and 0x9D have no
    // character and are absent here.
    const Case cases[] = {
        {0x80, "\u20AC", "U+20AC euro sign"},
        {0x82, "\u201A", "U+201A single low-9 quotation mark"},
        {0x83, "\u0192", "U+0192 small f with hook"},
        {0x84, "\u201E", "U+201E double low-9 quotation mark"},
        {0x85, "\u2026", "U+2026 horizontal ellipsis"},
        {0x86, "\u2020", "U+2020 dagger"},
        {0x87, "\u2021", "U+2021 double dagger"},
        {0x88, "\u02C6", "U+02C6 modifier circumflex accent"},
        {0x89, "\u2030", "U+2030 per mille sign"},
        {0x8A, "\u0160", "U+0160 capital S with caron"},
        {0x8B, "\u2039", "U+2039 single left-pointing angle quotation mark"},
        {0x8C, "\u0152", "U+0152 capital ligature OE"},
        {0x8E, "\u017D", "U+017D capital Z with caron"},
        {0x91, "\u2018", "U+2018 left single quotation mark"},
        {0x92, "\u2019", "U+2019 right single quotation mark"},
        {0x93, "\u201C", "U+201C left double quotation mark"},
        {0x94, "\u201D", "U+201D right double quotation mark"},
        {0x95, "\u2022", "U+2022 bullet"},
        {0x96, "\u2013", "U+2013 en dash"},
        {0x97, "\u2014", "U+2014 em dash"},
        {0x98, "\u02DC", "U+02DC small tilde"},
        {0x99, "\u2122", "U+2122 trade mark sign"},
        {0x9A, "\u0161", "U+0161 small s with caron"},
        {0x9B, "\u203A", "U+203A single right-pointing angle quotation mark"},
        {0x9C, "\u0153", "U+0153 small ligature oe"},
        {0x9E, "\u017E", "U+017E small z with caron"},
        {0x9F, "\u0178", "U+0178 capital Y with diaeresis"},
    };
    // Fails if an entry is dropped from or added to the table.
    EXPECT_EQ(std::size(cases), 27u);
    // Prints each byte as two upper-case hex digits separated by spaces, e.g. "E2 82 AC" for the
    // euro sign, or "nothing" when empty.
    auto hexBytes = [](const auto& bytes) {
        std::string out;
        for (unsigned char c : bytes) {
            char two[3];
            std::snprintf(two, sizeof two, "%02X", c);
            out += (out.empty() ? "" : " ") + std::string(two);
        }
        return out.empty() ? std::string("nothing") : out;
    };
    for (const Case& c : cases) {
        // A field holding the length 1, low byte first, then the one byte.
        const Bytes stored = {0x01, 0x00, c.byte};
        // The reader and writer work on bytes in memory, so each byte is checked without a file.
        recio::RecordReader reader(stored);
        std::string read;
        reader.str(read);
        EXPECT_EQ(read, c.text) << "byte " << hex(c.byte) << " reads as UTF-8 " << hexBytes(read) << ", not as "
                                << c.name << " (" << hexBytes(std::string(c.text)) << ")";

        recio::RecordWriter writer;
        writer.str(c.text);
        EXPECT_EQ(writer.bytes(), stored) << c.name << " writes as the field " << hexBytes(writer.bytes())
                                          << ", not as " << hexBytes(stored);
    }
}
