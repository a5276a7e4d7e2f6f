#include "checks.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <vector>

#include "ai/computer_opponent.h"
#include "ai/strategy.h"
#include "files/record_io.h"
#include "files/scenario_file.h"
#include "files/ship_file.h"
#include "files/strategy_file.h"
#include "rules/hex.h"
#include "game/game.h"
#include "shell/headless.h"

namespace fs = std::filesystem;

namespace checks {
namespace {

fs::path& shippedFolder() {
    static fs::path p;
    return p;
}

// One scratch program folder per process, removed at exit. Kept in memory
// (/dev/shm) where there is one: the checks write several files per input.
struct Scratch {
    fs::path root;
    Scratch() {
        std::error_code ec;
        fs::path base = "/dev/shm";
        if (!fs::is_directory(base, ec) || access(base.c_str(), W_OK) != 0) base = fs::temp_directory_path();
        root = base / ("korvan-checks-" + std::to_string(getpid()));
        fs::remove_all(root, ec);
        for (const char* sub : {"Ships", "Scenarios", "Strategies", "Sounds", "Bmps", "System"})
            fs::create_directories(root / sub);
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

const fs::path& scratch() {
    static Scratch s;
    return s.root;
}

bool writeBytes(const fs::path& p, const uint8_t* data, size_t size) {
    std::error_code ec;
    fs::remove(p, ec);
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
}

// A fresh path for the writer: it keeps the tail of a longer file it overwrites.
fs::path freshPath(const fs::path& p) {
    std::error_code ec;
    fs::remove(p, ec);
    return p;
}

uint64_t hashBytes(const uint8_t* data, size_t size) {
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 1099511628211ull;
    return h;
}

// A two-ship duel: slot 0 on side 1 at the top, slot 1 on side 2 below it.
ScenarioRecord duel(const std::string& shipFile) {
    ScenarioRecord r;
    const uint8_t pos[2][3] = {{20, 24, 4}, {22, 34, 1}};
    for (int i = 0; i < 2; ++i) {
        auto& s = r.ShipSlots[i];
        s.ShipFileName = shipFile;
        s.ShipName = i == 0 ? "First" : "Second";
        s.CaptName = "Captain";
        s.SideNumber = static_cast<uint8_t>(i + 1);
        s.Xpos = pos[i][0];
        s.Ypos = pos[i][1];
        s.Facing = pos[i][2];
    }
    for (int i = 2; i < 20; ++i) r.ShipSlots[i].ShipFileName = "NONE";
    return r;
}

// Plays up to two turns with the computer on every side and checks every turn end.
std::string playTwoTurns(const fs::path& program, const std::string& scenario, uint64_t seed,
                         bool requireSetUp) {
    ComputerOpponent ai;
    std::string problem;
    int turn = 0;
    headless::BattleSpec spec;
    spec.dataFolder = program;
    spec.scenarioFile = scenario;
    spec.seed = seed;
    spec.maxTurns = 2;
    spec.opponent = &ai;
    spec.adjust = [seed](Game& g) {
        g.optFivePhases = (seed & 1) != 0;
        g.optEnableSkillPhase = (seed & 2) != 0;
    };
    spec.afterTurn = [&](const Game& g) {
        ++turn;
        if (problem.empty()) {
            const std::string p = turnEndProblem(g);
            if (!p.empty()) problem = "after turn " + std::to_string(turn) + ": " + p;
        }
    };
    const auto result = headless::RunBattle(spec);
    if (requireSetUp && !result.setUp)
        return "the battle was not set up" + (result.messages.empty() ? std::string() : ": " + result.messages.back());
    return problem;
}

void copyShippedFolder(const char* sub, const fs::path& to) {
    std::error_code ec;
    const fs::path from = shippedFolder() / sub;
    if (!fs::is_directory(from, ec)) return;
    fs::create_directories(to / sub, ec);
    for (const auto& e : fs::directory_iterator(from, ec))
        if (e.is_regular_file()) fs::copy_file(e.path(), to / sub / e.path().filename(), fs::copy_options::skip_existing, ec);
}

// A program folder with the shipped ships and strategies, for the battles.
const fs::path& battleFolder() {
    static const fs::path p = [] {
        const fs::path root = scratch() / "battle";
        std::error_code ec;
        for (const char* sub : {"Ships", "Scenarios", "Strategies", "Sounds", "Bmps", "System"})
            fs::create_directories(root / sub, ec);
        copyShippedFolder("Ships", root);
        copyShippedFolder("Strategies", root);
        return root;
    }();
    return p;
}

// The first shipped ship class other than the placeholder, for the strategy duel.
std::string shippedShip() {
    std::error_code ec;
    std::string best;
    for (const auto& e : fs::directory_iterator(battleFolder() / "Ships", ec)) {
        const std::string stem = e.path().stem().string();
        if (e.path().extension() != ".shp" || stem == "PlaceholderForMissing") continue;
        if (best.empty() || stem < best) best = stem;
    }
    return best;
}

}  // namespace

void setShippedData(const fs::path& programFolder) { shippedFolder() = programFolder; }
const fs::path& shippedData() { return shippedFolder(); }

namespace {

// One record format: its readers and writers in memory and on disk.
template <class Rec> struct Format {
    const char* what;
    const char* fileName;  // in the scratch folder
    bool (*read)(const uint8_t*, size_t, Rec&);
    bool (*write)(std::vector<uint8_t>&, const Rec&, std::string*);
    bool (*readFile)(const fs::path&, Rec&);
    bool (*writeFile)(const fs::path&, const Rec&, std::string*);
    // A field the writer sets whatever the file held (`field` is a member of
    // `layout`): the value it writes, or -1 for a field written as read.
    int (*writtenValue)(const Rec& layout, const void* field);
};

// Where each field of a record lies in the bytes of a file that holds the whole
// record: a visitor that walks the bytes as the reader does, noting each field.
struct Field {
    enum Kind { Number, Boolean, Text } kind;
    size_t at, size;
    const void* member;
    int text;  // which text of the record, counted from 0 (-1 for the others)
};

class FieldMap {
public:
    FieldMap(const uint8_t* data, size_t size) : p_(data), n_(size) {}
    void u8(uint8_t& v) { add(Field::Number, 1, &v); }
    void i16(int16_t& v) { add(Field::Number, 2, &v); }
    void i32(int32_t& v) { add(Field::Number, 4, &v); }
    void f32(float& v) { add(Field::Number, 4, &v); }
    void colour(int32_t& v) { add(Field::Number, 4, &v); }
    void boolean(bool& v) { add(Field::Boolean, 2, &v); }
    void str(std::string& s) {
        const size_t count = pos_ + 1 < n_ ? size_t(p_[pos_]) | size_t(p_[pos_ + 1]) << 8 : 0;
        add(Field::Text, 2 + count, &s, texts_++);
    }
    template <class T, size_t N> void u8arr(T (&a)[N]) {
        for (auto& e : a) u8(e);
    }
    const std::vector<Field>& fields() const { return fields_; }
    size_t end() const { return pos_; }

private:
    void add(Field::Kind k, size_t size, const void* member, int text = -1) {
        fields_.push_back({k, pos_, size, member, text});
        pos_ += size;
    }
    const uint8_t* p_;
    size_t n_;
    size_t pos_ = 0;
    int texts_ = 0;
    std::vector<Field> fields_;
};

std::string hex2(unsigned v) {
    const char* digits = "0123456789ABCDEF";
    return std::string("0x") + digits[(v >> 4) & 15] + digits[v & 15];
}

// The record the writer wrote must be the one the file holds, byte for byte:
// every text and number as it was, a Boolean as 0 or -1 for a zero or non-zero
// value, and the fields the writer sets with their values.
template <class Rec>
std::string writtenAsTheFileHolds(const Format<Rec>& f, const uint8_t* data, size_t size, const std::vector<uint8_t>& image) {
    Rec layout{};
    FieldMap map(data, size);
    describe(map, layout);
    if (map.end() > size) return "the reader took a record that the file does not hold whole";
    for (const Field& field : map.fields()) {
        const std::string which = field.kind == Field::Text ? "text " + std::to_string(field.text) + " (at byte " +
                                                                  std::to_string(field.at) + ")"
                                                            : "the field at byte " + std::to_string(field.at);
        if (field.at + field.size > image.size())
            return which + " is not written whole: the record written has " + std::to_string(image.size()) +
                   " bytes, the file's " + std::to_string(map.end());
        for (size_t i = 0; i < field.size; ++i) {
            const size_t at = field.at + i;
            unsigned want = data[at];
            if (field.kind == Field::Boolean) want = (data[field.at] | data[field.at + 1]) ? 0xFF : 0x00;
            if (const int v = f.writtenValue ? f.writtenValue(layout, field.member) : -1; v >= 0)
                want = static_cast<unsigned>(v >> (8 * i)) & 0xFF;
            if (image[at] == want) continue;
            if (field.kind == Field::Text && i >= 2)
                return which + " is written as other bytes than the file holds: its byte " + hex2(data[at]) +
                       " (character " + std::to_string(i - 2) + ") became " + hex2(image[at]);
            return which + " is written as " + hex2(image[at]) + " at byte " + std::to_string(at) + " where the file holds " +
                   hex2(data[at]) + (want != data[at] ? " (the writer must write " + hex2(want) + ")" : std::string());
        }
    }
    if (image.size() != map.end())
        return "the record written has " + std::to_string(image.size()) + " bytes, the file's " + std::to_string(map.end());
    return {};
}

template <class Rec> std::vector<uint8_t> imageOf(const Format<Rec>& f, const Rec& rec, std::string* error) {
    std::vector<uint8_t> image;
    if (!f.write(image, rec, error)) image.clear();
    return image;
}

template <class Rec> std::string roundTrip(const Format<Rec>& f, const uint8_t* data, size_t size) {
    const std::string what = f.what;
    Rec read;
    if (!f.read(data, size, read)) return {};  // a refused file is an answer too

    std::string error;
    const std::vector<uint8_t> image = imageOf(f, read, &error);
    if (!error.empty() || image.empty()) return what + ": the record read cannot be written: " + error;
    // Compared with the input itself: a reader and writer that change a byte
    // the same way each time would agree with each other.
    if (const std::string p = writtenAsTheFileHolds(f, data, size, image); !p.empty()) return what + ": " + p;

    // Written over a longer file (the input itself, made longer than the record),
    // then read back: the reader ignores the end, so a record that reads more or
    // less than the writer wrote shows in the bytes written again.
    std::vector<uint8_t> old(data, data + size);
    while (old.size() <= image.size()) old.push_back(static_cast<uint8_t>(old.size() * 131 + 7));
    std::vector<uint8_t> file = old;
    if (!f.write(file, read, &error)) return what + ": the record cannot be written over a longer file: " + error;
    const auto end = static_cast<std::ptrdiff_t>(image.size());
    if (file.size() != old.size() || !std::equal(image.begin(), image.end(), file.begin()) ||
        !std::equal(old.begin() + end, old.end(), file.begin() + end))
        return what + ": writing over a longer file did not write the record or did not keep the file's end";
    Rec again;
    if (!f.read(file.data(), file.size(), again)) return what + ": the written record is refused";
    if (imageOf(f, again, &error) != image) return what + ": the record read back differs from the one written";

    // Now and then the same through the files.
    if (hashBytes(data, size) % 64 != 0) return {};
    const fs::path p = scratch() / f.fileName;
    if (!writeBytes(p, old.data(), old.size())) return "cannot write the input file";
    if (!f.writeFile(p, read, &error)) return what + ": the record cannot be written over a longer file: " + error;
    std::vector<uint8_t> disk;
    if (!recio::readFileBytes(p, disk) || disk != file)
        return what + ": the file written over a longer one holds other bytes than the same write in memory";
    Rec fromFile;
    if (!f.readFile(p, fromFile) || imageOf(f, fromFile, &error) != image)
        return what + ": the file written reads back differently";
    return {};
}

bool readStrategyBytes(const uint8_t* data, size_t size, StrategyRecord& rec) {
    return bool(recio::readRecordBytes(data, size, rec));
}

// The game's reader of a strategy file.
bool readStrategyFile(const fs::path& p, StrategyRecord& rec) {
    static Game g;
    g.sStrategiesPath = p.parent_path();
    if (!modMainModule::subReadStrategyFile(g, 0, p.stem().string())) return false;
    rec = g.Strategies[0];
    return true;
}

// Each reader and writer is called as its callers call it, so further
// defaulted arguments do not matter; a reader refuses a file by its false result.
const Format<ShipFileRecord> kShip{
    "ship file", "Ships/Fuzzed.shp",
    [](const uint8_t* d, size_t n, ShipFileRecord& r) { return bool(recio::readRecordBytes(d, n, r)); },
    [](std::vector<uint8_t>& f, const ShipFileRecord& r, std::string* e) { return recio::writeRecordBytes(f, r, e); },
    [](const fs::path& p, ShipFileRecord& r) { return bool(recio::readRecordFile(p, r)); },
    [](const fs::path& p, const ShipFileRecord& r, std::string* e) { return recio::writeRecordFile(p, r, e); },
    nullptr};
const Format<ScenarioRecord> kScenario{
    "scenario file", "Scenarios/Fuzzed.scn",
    [](const uint8_t* d, size_t n, ScenarioRecord& r) { return bool(readScenarioBytes(d, n, r)); },
    [](std::vector<uint8_t>& f, const ScenarioRecord& r, std::string* e) { return writeScenarioBytes(f, r, e); },
    [](const fs::path& p, ScenarioRecord& r) { return bool(readScenarioFile(p, r)); },
    [](const fs::path& p, const ScenarioRecord& r, std::string* e) { return writeScenarioFile(p, r, e); },
    // Each map-element slot is written with its index as its ID.
    [](const ScenarioRecord& r, const void* field) {
        for (int k = 0; k < 10; ++k)
            if (field == &r.MapElementSlots[k].ID) return k;
        return -1;
    }};
const Format<StrategyRecord> kStrategy{
    "strategy file", "Strategies/Fuzzed.str", readStrategyBytes,
    [](std::vector<uint8_t>& f, const StrategyRecord& r, std::string* e) { return recio::writeRecordBytes(f, r, e); },
    readStrategyFile,
    [](const fs::path& p, const StrategyRecord& r, std::string* e) { return recio::writeRecordFile(p, r, e); },
    nullptr};

}  // namespace

std::string shipFile(const uint8_t* data, size_t size) { return roundTrip(kShip, data, size); }
std::string scenarioFile(const uint8_t* data, size_t size) { return roundTrip(kScenario, data, size); }
std::string strategyFile(const uint8_t* data, size_t size) { return roundTrip(kStrategy, data, size); }

std::string shipBattle(const uint8_t* data, size_t size) {
    const fs::path& root = scratch();
    const fs::path in = root / "Ships" / "Fuzzed.shp";
    if (!writeBytes(in, data, size)) return "cannot write the input file";
    ShipFileRecord read;
    const recio::ReadStatus st = recio::readRecordFile(in, read);
    if (st.damaged()) {
        // A file that ends inside its record is refused, never set up as a crippled ship.
        Game g;
        g.SetProgramFolder(root);
        std::string name = "Fuzzed";
        try {
            g.Ships[0].SetupShip(0, name, 0, 0, 20, 24, 4);
        } catch (const std::runtime_error&) {
            return {};
        }
        return "a damaged ship file was set up";
    }
    if (!st) return {};  // refused: nothing to play

    // The game's own reader: a ship set up from the file, then a duel of two of them.
    {
        Game g;
        g.SetProgramFolder(root);
        std::string name = "Fuzzed";
        g.Ships[0].SetupShip(0, name, 0, 0, 20, 24, 4);
        if (name != "Fuzzed") return "a readable ship file was taken for a missing one";
    }
    std::string error;
    if (!writeScenarioFile(freshPath(root / "Scenarios" / "ShipDuel.scn"), duel("Fuzzed"), &error))
        return "cannot write the duel scenario: " + error;
    return playTwoTurns(root, "ShipDuel.scn", hashBytes(data, size), true);
}

std::string strategyBattle(const uint8_t* data, size_t size) {
    // Every ship of a shipped duel reads this file as its strategy.
    if (shippedFolder().empty()) return {};
    const fs::path& program = battleFolder();
    const std::string ship = shippedShip();
    if (ship.empty()) return {};
    if (!writeBytes(program / "Strategies" / "default.str", data, size)) return "cannot write the strategy file";
    std::string error;
    if (!writeScenarioFile(freshPath(program / "Scenarios" / "StrategyDuel.scn"), duel(ship), &error))
        return "cannot write the duel scenario: " + error;
    return playTwoTurns(program, "StrategyDuel.scn", hashBytes(data, size), true);
}

std::string battle(const uint8_t* data, size_t size) {
    const fs::path& program = battleFolder();
    // The shipped default strategy (the strategy check may have replaced it).
    {
        std::error_code ec;
        const fs::path shipped = shippedFolder() / "Strategies" / "default.str";
        if (!shippedFolder().empty() && fs::exists(shipped, ec))
            fs::copy_file(shipped, program / "Strategies" / "default.str", fs::copy_options::overwrite_existing, ec);
    }
    if (!writeBytes(program / "Scenarios" / "Fuzzed.scn", data, size)) return "cannot write the input file";
    return playTwoTurns(program, "Fuzzed.scn", hashBytes(data, size), false);
}

namespace {

// Sets the fields of a record: every number to one of its limits, and the
// texts (all, or only the one numbered `only`) to `text`.
struct Filler {
    enum Limit { Zero, Low, High, Ones } limit = Zero;
    std::string text;
    int only = -1;
    int seen = 0;

    void u8(uint8_t& v) { v = limit == Zero ? 0 : limit == Low ? 0x80 : limit == High ? 0x7F : 0xFF; }
    void i16(int16_t& v) { v = limit == Zero ? 0 : limit == Low ? INT16_MIN : limit == High ? INT16_MAX : -1; }
    void i32(int32_t& v) { v = limit == Zero ? 0 : limit == Low ? INT32_MIN : limit == High ? INT32_MAX : -1; }
    void f32(float& v) {
        const uint32_t bits[] = {0, 0x00000001u, 0x7F800000u, 0xFFC00001u};  // 0, smallest, infinity, a NaN
        std::memcpy(&v, &bits[limit], 4);
    }
    void boolean(bool& v) { v = limit != Zero; }
    void colour(int32_t& v) { i32(v); }
    void str(std::string& s) {
        if (only < 0 || seen == only) s = text;
        ++seen;
    }
    template <class T, size_t N> void u8arr(T (&a)[N]) {
        for (auto& e : a) u8(e);
    }
};

template <class Rec> int textCount() {
    Filler f;
    Rec rec{};
    describe(f, rec);
    return f.seen;
}

// The record's bytes with every number at the filler's limit and its texts
// holding f.text as raw bytes, whatever the writer would make of them.
template <class Rec> std::vector<uint8_t> filled(Filler f) {
    const std::string raw = f.text;
    f.text.assign(raw.size(), 'A');
    Rec rec{};
    describe(f, rec);
    std::vector<uint8_t> image = recio::toBytes(rec);
    Rec layout{};
    FieldMap map(image.data(), image.size());
    describe(map, layout);
    for (const Field& field : map.fields())
        if (field.kind == Field::Text && (f.only < 0 || field.text == f.only))
            std::copy(raw.begin(), raw.end(), image.begin() + static_cast<std::ptrdiff_t>(field.at + 2));
    return image;
}

template <class Rec> std::vector<std::vector<uint8_t>> seedsOf() {
    std::vector<std::vector<uint8_t>> out;
    // Every byte value, as text: the longest a record holds, and a few bytes
    // (the euro sign and the five bytes Windows-1252 leaves undefined).
    std::string longest(65535, '\0');
    for (size_t i = 0; i < longest.size(); ++i) longest[i] = static_cast<char>(i * 7 + 1);

    for (auto limit : {Filler::Zero, Filler::Low, Filler::High, Filler::Ones}) {
        out.push_back(filled<Rec>({limit, "", -1, 0}));
        out.push_back(filled<Rec>({limit, "\x80\x81\x8D\x8F\x90\x9D", -1, 0}));
    }
    for (int i = 0; i < textCount<Rec>(); ++i) {
        auto image = filled<Rec>({Filler::Ones, longest, i, 0});
        out.push_back(image);
        image.resize(image.size() / 2);  // the long text runs past the end
        out.push_back(std::move(image));
    }
    // The empty record cut at every length, and one whose first count runs past the end.
    const auto empty = filled<Rec>({});
    for (size_t n = 0; n < empty.size(); ++n) out.emplace_back(empty.begin(), empty.begin() + static_cast<std::ptrdiff_t>(n));
    if (textCount<Rec>() > 0) out.push_back({0xFF, 0xFF, 'x'});
    return out;
}

}  // namespace

std::vector<std::vector<uint8_t>> readerSeeds(const std::string& check) {
    if (check == "shipFile") return seedsOf<ShipFileRecord>();
    if (check == "scenarioFile") return seedsOf<ScenarioRecord>();
    if (check == "strategyFile") return seedsOf<StrategyRecord>();
    return {};
}

std::string turnEndProblem(const Game& g) {
    const int ships = g.byNumShips, sides = g.byNumSides;
    if (ships > 20 || sides > 4) return "more ships or sides than a scenario holds";

    int inPlay[4] = {};
    for (int i = 0; i < ships; ++i) {
        const ShipClass& s = g.Ships[i];
        const std::string who = "ship " + std::to_string(i) + " (" + s.ShipName + ")";
        if (s.Status != 0 && s.Status != 8) return who + " has status " + std::to_string(s.Status) + " at a turn end";
        if (s.Side >= sides) return who + " is on side " + std::to_string(s.Side) + " of " + std::to_string(sides);
        if (s.HasEscapedFlag && s.Status != 8) return who + " escaped but is still in play";
        if (s.CurHull > s.MaxHull) return who + " has hull " + std::to_string(s.CurHull) + " above " + std::to_string(s.MaxHull);
        if (s.CurPower > s.MaxPower)
            return who + " has power " + std::to_string(s.CurPower) + " above " + std::to_string(s.MaxPower);
        if (s.Status != 0) continue;
        ++inPlay[s.Side];
        // A class built without hull or power has none from the start.
        if ((s.CurHull < 1 && s.MaxHull > 0) || (s.CurPower < 1 && s.MaxPower > 0) || s.Casualties < 0 ||
            s.Casualties > 99)
            return who + " is in play with hull " + std::to_string(s.CurHull) + ", power " + std::to_string(s.CurPower) +
                   ", casualties " + std::to_string(s.Casualties);
        if (s.AllocPwr < 0) return who + " has negative power left to allocate";
        if (s.Xpos < 0 || s.Xpos > hex::kMaxX || s.Ypos < 0 || s.Ypos > hex::kMaxY)
            return who + " is in play off the map at (" + std::to_string(s.Xpos) + ", " + std::to_string(s.Ypos) + ")";
        if (s.Facing < 1 || s.Facing > 6) return who + " has facing " + std::to_string(s.Facing);
        for (uint8_t sh = 0; sh < 6; ++sh)
            if (s.GetShield(sh) < 0 || s.GetShield(sh) > s.GetMaxShieldPwr(sh) + 2)
                return who + " has shield " + std::to_string(sh + 1) + " at " + std::to_string(s.GetShield(sh));
    }
    for (int i = 0; i < ships; ++i) {
        const ShipClass& s = g.Ships[i];
        if (s.Status == 8 && !s.HasEscapedFlag &&
            (s.Xpos < 0 || s.Xpos > hex::kMaxX || s.Ypos < 0 || s.Ypos > hex::kMaxY))
            return "ship " + std::to_string(i) + " left the map without escaping";
    }

    int sidesLeft = 0;
    for (int side = 0; side < sides; ++side) {
        const uint8_t left = g.bySideShipsLeft[side];
        if (left != 255 && left != inPlay[side])
            return "side " + std::to_string(side + 1) + " counts " + std::to_string(left) + " ships left but has " +
                   std::to_string(inPlay[side]) + " in play";
        if (left != 255 && left != 0) ++sidesLeft;
        if (g.bSideEscaped[side] && !g.bGameOver) return "a side escaped but the game goes on";
    }
    if (!g.bGameOver && sidesLeft < 2) return "the game goes on with fewer than two sides";
    if (g.bGameOver) {
        const auto [winner, text] = headless::fnDetermineWinner(g);
        if (winner >= sides) return "the winner is side " + std::to_string(winner + 1) + " of " + std::to_string(sides);
        if (winner >= 0 && inPlay[winner] == 0 && !g.bSideEscaped[winner])
            return "side " + std::to_string(winner + 1) + " wins without a ship left";
        if (text.empty()) return "the game is over without a winner's text";
    }
    return {};
}

}  // namespace checks
