// Every byte value in every text of the record files survives writing and
// reading back. The strategy file has no text field.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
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
    int want = -1;
    std::string* text = nullptr;
    size_t at = 0, pos = 0;
    int count = 0;
    void u8(uint8_t&) { pos += 1; }
    void i16(int16_t&) { pos += 2; }
    void i32(int32_t&) { pos += 4; }
    void f32(float&) { pos += 4; }
    void colour(int32_t&) { pos += 4; }
    void boolean(bool&) { pos += 2; }
    void str(std::string& s) {
        if (count++ == want) {
            text = &s;
            at = pos;
        }
        pos += 2 + s.size();
    }
    template <class T, size_t N> void u8arr(T (&)[N]) { pos += N; }
};

template <class Rec> std::string& textOf(Rec& rec, int i, size_t* at = nullptr) {
    TextAt t;
    t.want = i;
    describe(t, rec);
    if (at) *at = t.at;
    return *t.text;
}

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
    for (size_t i = 0; i < want.size(); ++i) {
        if (i >= got.size()) return out + " and the rest is missing";
        if (got[i] != want[i]) out += " " + hex(want[i]) + " as " + hex(got[i]);
    }
    return out;
}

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
    const std::string inMemory = recio::cp1252ToUtf8(all);
    Bytes stored = {0x00, 0x01};
    stored.insert(stored.end(), all.begin(), all.end());

    TempDataFolder tmp;
    const int texts = textCount<Rec>();
    for (int i = 0; i < texts; ++i) {
        SCOPED_TRACE(::testing::Message() << f.what << " text " << i << " of " << texts);
        Rec rec{};
        size_t at = 0;
        textOf(rec, i, &at) = inMemory;
        const fs::path p = tmp.path() / f.file, again = tmp.path() / (std::string("again-") + f.file);
        std::string error;
        ASSERT_TRUE(f.write(p, rec, &error)) << error;
        const Bytes written = fileBytes(p);
        const Bytes field(written.begin() + static_cast<std::ptrdiff_t>(std::min(at, written.size())),
                          written.begin() + static_cast<std::ptrdiff_t>(std::min(at + stored.size(), written.size())));
        EXPECT_EQ(changedBytes(stored, field), "") << "bytes written as other bytes";

        Rec back{};
        ASSERT_TRUE(f.read(p, back));
        EXPECT_TRUE(textOf(back, i) == inMemory) << "read back as other characters";
        ASSERT_TRUE(f.write(again, back, &error)) << error;
        EXPECT_TRUE(fileBytes(again) == written) << "what was read writes other bytes";
        fs::remove(p);
        fs::remove(again);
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
    EXPECT_EQ(textCount<ScenarioRecord>(), 2 + 20 * 3 + 10);
    expectEveryByteInEveryText(scenario);
}
