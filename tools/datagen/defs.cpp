/*
 * Turns readable key = value text definitions into ship and scenario records. readEntries splits a
 * file into trimmed key/value pairs with their line numbers. parseShipDef and parseScenarioDef
 * then interpret those pairs, sending every conversion through a Context whose line field is set
 * before each value is read, so any error names its file and line. Small helpers (trim, split,
 * words) do all the tokenising, while beamType, torpType and mounts handle the nested comma lists
 * of weapons. blankScenario supplies the default slots that a parsed scenario starts from, and
 * colourFromHex packs #RRGGBB into the records' colour order.
 */
#include "defs.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <stdexcept>

namespace gen {
namespace {

// Returns s without leading and trailing whitespace, so an all-blank string gives "". The cast to
// unsigned char keeps isspace defined for bytes above 127.
std::string trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

// Splits on every sep and trims each piece, so it always returns at least one element: "a, ,b"
// gives "a", "", "b", and "" gives one empty string. Callers rely on those empty pieces to report
// missing names or fields.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : s) {
        if (c == sep) { out.push_back(trim(cur)); cur.clear(); }
        else cur += c;
    }
    out.push_back(trim(cur));
    return out;
}

// Splits on runs of whitespace and drops the empty pieces, so "  FC   L " gives "FC", "L" and a
// blank string gives no words at all.
std::vector<std::string> words(const std::string& s) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : s) {
        if (std::isspace(static_cast<unsigned char>(c))) { if (!cur.empty()) out.push_back(cur); cur.clear(); }
        else cur += c;
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

// One accepted line: the trimmed key and value, plus its 1-based line number for error messages.
struct Entry { std::string key, value; int line; };

// "key = value" lines; blank lines and comments are skipped.
std::vector<Entry> readEntries(const std::filesystem::path& p) {
    std::ifstream in(p);
    if (!in) throw std::runtime_error("cannot open " + p.string());
    std::vector<Entry> out;
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        // Drops a trailing carriage return so that files with CRLF endings parse like LF ones.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // '#' starts a comment at the start of a line or after a blank ("#RRGGBB" is a value).
        for (size_t i = 0; i < line.size(); ++i)
            if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1]))) &&
                (i + 1 == line.size() || std::isspace(static_cast<unsigned char>(line[i + 1])) || trim(line.substr(0, i)).empty())) {
                // Cuts the comment and everything after it, and only the first qualifying '#'
                // counts. For example, "beam_color = #FF0000" keeps its '#' because a letter
                // follows it and text comes before it, while "hull = 12 # note" loses " # note".
                line.erase(i);
                break;
            }
        // Lines left empty after the comment is removed are skipped, so they never need '='.
        if (trim(line).empty()) continue;
        // Only the first '=' separates key from value, so a value may itself contain '='.
        const auto eq = line.find('=');
        if (eq == std::string::npos) throw std::runtime_error(p.string() + ":" + std::to_string(n) + ": expected key = value");
        out.push_back({trim(line.substr(0, eq)), trim(line.substr(eq + 1)), n});
    }
    return out;
}

// Carries the current file and line so that every parse error reads "file:line: what". Callers
// update line before reading each value, and fail never returns.
struct Context {
    std::filesystem::path file;
    int line = 0;
    [[noreturn]] void fail(const std::string& what) const {
        throw std::runtime_error(file.string() + ":" + std::to_string(line) + ": " + what);
    }
    // Parses a whole decimal integer and checks that it lies in lo..hi inclusive. stol throws on
    // text with no leading digits, and the used check rejects trailing junk, so "12x" fails. For
    // example, number("300", 0, 255) fails as outside 0..255.
    long number(const std::string& s, long lo, long hi) const {
        size_t used = 0;
        long v = 0;
        try { v = std::stol(s, &used); } catch (...) { fail("not a number: '" + s + "'"); }
        if (used != s.size()) fail("not a number: '" + s + "'");
        if (v < lo || v > hi) fail("'" + s + "' is outside " + std::to_string(lo) + ".." + std::to_string(hi));
        return v;
    }
    // The range check in number keeps each value within its target type, so these casts lose no
    // bits.
    uint8_t u8(const std::string& s) const { return static_cast<uint8_t>(number(s, 0, 255)); }
    int16_t i16(const std::string& s) const { return static_cast<int16_t>(number(s, -32768, 32767)); }
    // The lower bound is written as -2147483647L - 1 because the literal 2147483648 does not fit
    // in a 32-bit long.
    int32_t i32(const std::string& s) const { return static_cast<int32_t>(number(s, -2147483647L - 1, 2147483647L)); }
    // Works like number but for floats and has no range check; callers check ranges where they
    // need them.
    float f32(const std::string& s) const {
        size_t used = 0;
        float v = 0;
        try { v = std::stof(s, &used); } catch (...) { fail("not a number: '" + s + "'"); }
        if (used != s.size()) fail("not a number: '" + s + "'");
        return v;
    }
    // "a/b" as two bytes.
    std::pair<uint8_t, uint8_t> ratio(const std::string& s) const {
        // The text needs exactly one '/', and each side must be 0..255: "6/4" gives {6, 4}.
        auto parts = split(s, '/');
        if (parts.size() != 2) fail("expected a/b: '" + s + "'");
        return {u8(parts[0]), u8(parts[1])};
    }
    uint8_t letter(const std::string& s) const {
        if (s.size() != 1 || !std::isalpha(static_cast<unsigned char>(s[0]))) fail("expected one letter: '" + s + "'");
        // Maps a letter to its place in the alphabet, ignoring case: with ASCII 'a' = 97, both "A"
        // and "a" give 1 and "C" gives 3.
        return static_cast<uint8_t>(std::tolower(static_cast<unsigned char>(s[0])) - 96);
    }
    uint8_t firingChart(const std::string& s) const {
        const uint8_t v = letter(s);
        // letter already guarantees 1..26, so this only rejects Z.
        if (v < 1 || v > 25) fail("firing charts are A..Y: '" + s + "'");
        return v;
    }
    // Each letter sets one bit (P 1, F 2, S 4, A 8), ignoring case, and repeated letters do no
    // harm: "FP" gives 3 and "pfa" gives 11. An empty string sets no bit and fails.
    uint8_t arcs(const std::string& s) const {
        uint8_t bits = 0;
        for (char c : s) {
            switch (std::toupper(static_cast<unsigned char>(c))) {
                case 'P': bits |= 1; break;
                case 'F': bits |= 2; break;
                case 'S': bits |= 4; break;
                case 'A': bits |= 8; break;
                default: fail(std::string("arc letters are F, P, S, A: '") + s + "'");
            }
        }
        if (bits == 0) fail("a mount needs at least one arc");
        return bits;
    }
    // Accepts exactly lowercase "yes" or "no"; because fail never returns, no value is needed
    // after it.
    bool yesNo(const std::string& s) const {
        if (s == "yes") return true;
        if (s == "no") return false;
        fail("expected yes or no: '" + s + "'");
    }
};

// "Name, FC L, max 4, +1 4, +2 2, +3 1"
BeamTypeData beamType(const Context& c, const std::string& v) {
    // A default-constructed record has an empty Name, and mounts later reads that as an undefined
    // type.
    BeamTypeData b;
    // "-" declares the beam slot empty.
    if (v == "-") return b;
    auto parts = split(v, ',');
    b.Name = parts[0];
    if (b.Name.empty()) c.fail("a beam type needs a name");
    std::set<std::string> seen;
    // Each comma piece after the name must be exactly two words, in any order; a repeated field
    // overwrites the earlier value.
    for (size_t i = 1; i < parts.size(); ++i) {
        auto w = words(parts[i]);
        if (w.size() != 2) c.fail("expected 'field value' in '" + parts[i] + "'");
        seen.insert(w[0]);
        if (w[0] == "FC") b.FiringChart = c.firingChart(w[1]);
        else if (w[0] == "max") b.MaxPower = c.u8(w[1]);
        else if (w[0] == "+1") b.BeamPlus1Range = c.u8(w[1]);
        else if (w[0] == "+2") b.BeamPlus2Range = c.u8(w[1]);
        else if (w[0] == "+3") b.BeamPlus3Range = c.u8(w[1]);
        else c.fail("unknown beam field '" + w[0] + "'");
    }
    // All five fields are required. They are checked after the loop, so their order within the
    // list is free.
    for (const char* k : {"FC", "max", "+1", "+2", "+3"})
        if (!seen.count(k)) c.fail(std::string("beam type lacks '") + k + "'");
    return b;
}

// "Name, FC J, arm 3, damage 10" (damage 253..255 selects a plasma table)
TorpTypeData torpType(const Context& c, const std::string& v) {
    TorpTypeData t;
    // "-" returns an unnamed record, which mounts treats as an undefined type.
    if (v == "-") return t;
    auto parts = split(v, ',');
    t.Name = parts[0];
    if (t.Name.empty()) c.fail("a torpedo type needs a name");
    std::set<std::string> seen;
    for (size_t i = 1; i < parts.size(); ++i) {
        auto w = words(parts[i]);
        if (w.size() != 2) c.fail("expected 'field value' in '" + parts[i] + "'");
        seen.insert(w[0]);
        if (w[0] == "FC") t.FiringChart = c.firingChart(w[1]);
        else if (w[0] == "arm") t.ArmPower = c.u8(w[1]);
        else if (w[0] == "damage") t.Damage = c.u8(w[1]);
        else c.fail("unknown torpedo field '" + w[0] + "'");
    }
    // All three torpedo fields must appear, in any order.
    for (const char* k : {"FC", "arm", "damage"})
        if (!seen.count(k)) c.fail(std::string("torpedo type lacks '") + k + "'");
    return t;
}

// "1:FP:1, 1:F:1, 2:PA" -> mounts 0.. in order (type : arcs [: bank]).
template <size_t N>
void mounts(const Context& c, const std::string& v, uint8_t (&arc)[N], uint8_t (&type)[N], uint8_t* bank,
            bool type1Defined, bool type2Defined) {
    // "-" or an empty value leaves the arrays untouched, giving no mounts.
    if (v == "-" || v.empty()) return;
    auto parts = split(v, ',');
    // Mount i fills index i of arc, of type and, for beams, of bank, in the order written.
    if (parts.size() > 16) c.fail("at most 16 mounts");
    for (size_t i = 0; i < parts.size(); ++i) {
        auto f = split(parts[i], ':');
        if (f.size() < 2 || f.size() > 3) c.fail("a mount is type:arcs[:bank]: '" + parts[i] + "'");
        // The type is 1 or 2 and must refer to a named type from beam1/beam2 or torp1/torp2. For
        // example, "2:PA" gives type 2 and arcs 9 (P 1 | A 8).
        const long t = c.number(f[0], 1, 2);
        if ((t == 1 && !type1Defined) || (t == 2 && !type2Defined)) c.fail("mount uses an undefined type: '" + parts[i] + "'");
        type[i] = static_cast<uint8_t>(t);
        arc[i] = c.arcs(f[1]);
        if (f.size() == 3) {
            // Tubes pass a null bank, so a third field on a torpedo mount is an error.
            if (!bank) c.fail("tubes have no bank");
            bank[i] = c.u8(f[2]);
        }
    }
}

}  // namespace

// Packs #RRGGBB with red in the low byte and blue in the third byte, so "#112233" gives 0x332211.
// Its exceptions carry no location, so the parse functions rethrow them through Context::fail.
int32_t colourFromHex(const std::string& hex) {
    if (hex.size() != 7 || hex[0] != '#') throw std::runtime_error("colour must be #RRGGBB: '" + hex + "'");
    const unsigned long v = std::stoul(hex.substr(1), nullptr, 16);
    const int32_t r = static_cast<int32_t>((v >> 16) & 0xFF), g = static_cast<int32_t>((v >> 8) & 0xFF),
                  b = static_cast<int32_t>(v & 0xFF);
    return r | (g << 8) | (b << 16);
}

// Takes only regular files ending in .txt. Sorting makes the processing order, and with it any
// duplicate-name error, the same on every run. directory_iterator throws if the folder cannot be
// read.
std::vector<std::filesystem::path> definitionFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> out;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.is_regular_file() && e.path().extension() == ".txt") out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

ShipDef parseShipDef(const std::filesystem::path& p) {
    ShipDef d;
    d.source = p;
    ShipFileRecord& r = d.rec;
    // The line stays 0 until a key is read.
    Context c{p, 0};
    std::map<std::string, std::string> values;
    std::map<std::string, int> lines;
    // This first pass stores each key once; a second occurrence of a key fails at its own line.
    for (const auto& e : readEntries(p)) {
        c.line = e.line;
        if (values.count(e.key)) c.fail("'" + e.key + "' given twice");
        values[e.key] = e.value;
        lines[e.key] = e.line;
    }
    static const std::set<std::string> required = {
        "file", "name", "class", "type", "race", "hull", "damage_chart", "power", "move_ratio", "shield_ratio",
        "max_shield", "beam1", "beam2", "beams", "torp1", "torp2", "tubes", "icon", "art", "sounds",
        "beam_color", "torp_color", "defense_factor", "weapon_factor"};
    for (const auto& k : required)
        if (!values.count(k)) { c.line = 0; c.fail("missing '" + k + "'"); }

    auto get = [&](const std::string& k) -> std::string {
        c.line = lines.count(k) ? lines[k] : 0;
        return values.count(k) ? values[k] : std::string();
    };
    auto has = [&](const std::string& k) { return values.count(k) > 0; };
    // Any key outside this list is rejected, which catches misspelled optional keys.
    static const std::set<std::string> known = {
        "file", "name", "class", "type", "race", "hull", "damage_chart", "length", "width", "height", "weight",
        "cargo_units", "cargo_capacity", "landing", "computer", "transporters", "cloak", "cloak_power", "crew",
        "passengers", "troops", "shuttles", "power", "move_ratio", "warp_type", "warp_engines", "warp_power",
        "stress_charts", "max_warp", "impulse_type", "impulse_power", "beam1", "beam2", "beams", "torp1", "torp2",
        "tubes", "shield_type", "shield_ratio", "max_shield", "defense_factor", "weapon_factor", "icon", "art",
        "sounds", "beam_color", "torp_color"};
    for (const auto& [k, v] : values)
        if (!known.count(k)) { c.line = lines[k]; c.fail("unknown key '" + k + "'"); }

    d.file = get("file");
    r.ClassName = get("name");
    r.sClassRomanNumeral = get("class");
    r.sClassType = get("type");
    r.OriginRace = get("race");
    r.MaxHull = c.u8(get("hull"));
    r.DamageChart = c.letter(get("damage_chart"));
    // letter gives 1..26, and only A (1) to C (3) are allowed here.
    if (r.DamageChart < 1 || r.DamageChart > 3) c.fail("damage charts are A, B and C");
    if (has("length")) r.ShipLength = c.i16(get("length"));
    if (has("width")) r.ShipWidth = c.i16(get("width"));
    if (has("height")) r.ShipHeight = c.i16(get("height"));
    if (has("weight")) r.ShipWeight = c.i32(get("weight"));
    if (has("cargo_units")) r.CargoUnits = c.i16(get("cargo_units"));
    if (has("cargo_capacity")) r.CargoCapacity = c.i32(get("cargo_capacity"));
    if (has("landing")) r.LandingCapacity = c.yesNo(get("landing"));
    // Optional text keys read through get come out empty when they are absent.
    r.ControlComputer = get("computer");
    if (has("transporters")) {
        // "std 6/4, combat 12/2, emergency 20/4, cargo 2"
        for (const auto& part : split(get("transporters"), ',')) {
            auto w = words(part);
            if (w.size() != 2) c.fail("transporters: expected 'kind value' in '" + part + "'");
            // cargo takes a plain number, and every other kind takes cap/num: "std 6/4" sets
            // TransStdCap to 6 and TransStdNum to 4.
            if (w[0] == "cargo") { r.TransLrgCargo = c.u8(w[1]); continue; }
            auto [cap, num] = c.ratio(w[1]);
            if (w[0] == "std") { r.TransStdCap = cap; r.TransStdNum = num; }
            else if (w[0] == "combat") { r.TransCmbtCap = cap; r.TransCmbtNum = num; }
            else if (w[0] == "emergency") { r.TransEmerCap = cap; r.TransEmerNum = num; }
            else c.fail("transporters: unknown kind '" + w[0] + "'");
        }
    }
    // Without a cloak key, the cloak type text becomes "(none)".
    r.CloakingType = has("cloak") ? get("cloak") : "(none)";
    if (has("cloak_power")) r.CloakingPowerRequirement = c.u8(get("cloak_power"));
    if (has("crew")) r.CrewCount = c.i16(get("crew"));
    if (has("passengers")) r.Passengers = c.i16(get("passengers"));
    if (has("troops")) r.Troops = c.i16(get("troops"));
    if (has("shuttles")) r.Shuttlecraft = c.i16(get("shuttles"));
    r.MaxPower = c.u8(get("power"));
    // std::tie assigns both halves of the pair, so "3/2" gives MoveRatioPwr 3 and MoveRatioMove 2.
    // A zero part is refused on the next line.
    std::tie(r.MoveRatioPwr, r.MoveRatioMove) = c.ratio(get("move_ratio"));
    if (r.MoveRatioPwr == 0 || r.MoveRatioMove == 0) c.fail("movement ratio parts must be at least 1");
    r.WarpEngineType = get("warp_type");
    if (has("warp_engines")) r.WarpEngineNum = c.u8(get("warp_engines"));
    if (has("warp_power")) r.WarpEnginePower = c.u8(get("warp_power"));
    // "X/Y" gives two letter positions; for example, "B/C" gives 2 and 3.
    if (has("stress_charts")) {
        auto parts = split(get("stress_charts"), '/');
        if (parts.size() != 2) c.fail("stress_charts: expected X/Y");
        r.StressChart1 = c.letter(parts[0]);
        r.StressChart2 = c.letter(parts[1]);
    }
    if (has("max_warp")) std::tie(r.MaxWarpCruising, r.MaxWarpEmergency) = c.ratio(get("max_warp"));
    r.ImpulseEngineType = get("impulse_type");
    if (has("impulse_power")) r.ImpulseEnginePower = c.u8(get("impulse_power"));

    // The weapon types are parsed before the mounts because mounts only accept types that have a
    // name.
    r.BeamType1 = beamType(c, get("beam1"));
    r.BeamType2 = beamType(c, get("beam2"));
    get("beams");
    // The bare get("beams") just before this call only sets c.line, so mount errors cite the beams
    // line; the value itself is read straight from the map.
    mounts(c, values["beams"], r.BeamArc, r.BeamMountType, r.BeamBank, !r.BeamType1.Name.empty(),
           !r.BeamType2.Name.empty());
    r.TorpType1 = torpType(c, get("torp1"));
    r.TorpType2 = torpType(c, get("torp2"));
    get("tubes");
    // Tubes follow the same pattern, and passing nullptr for the bank makes a third mount field an
    // error.
    mounts(c, values["tubes"], r.TorpArc, r.TorpMountType, nullptr, !r.TorpType1.Name.empty(),
           !r.TorpType2.Name.empty());
    for (const TorpTypeData* t : {&r.TorpType1, &r.TorpType2})
        if (!t->Name.empty() && t->Damage > 252 && t->FiringChart == 0) c.fail("a plasma torpedo needs a chart");

    r.DeflectorShieldType = get("shield_type");
    // Works like move_ratio: "2/3" gives ShieldRatioPwr 2 and ShieldRatioPts 3, and neither part
    // may be zero.
    std::tie(r.ShieldRatioPwr, r.ShieldRatioPts) = c.ratio(get("shield_ratio"));
    if (r.ShieldRatioPwr == 0 || r.ShieldRatioPts == 0) c.fail("shield ratio parts must be at least 1");
    r.MaxShieldPwr = c.u8(get("max_shield"));
    r.sngDefenseFactor = c.f32(get("defense_factor"));
    r.sngWeaponDamageFactor = c.f32(get("weapon_factor"));
    r.IconName = get("icon");
    {
        // art is "style size [variant]", and it fills the ShipLook rather than the record.
        auto w = words(get("art"));
        if (w.size() < 2 || w.size() > 3) c.fail("art: expected 'style size [variant]'");
        d.art.style = w[0];
        d.art.size = c.f32(w[1]);
        // Rejects sizes at or below 0.2 and sizes above 1.0; a variant, when given, must be 0..9.
        if (d.art.size <= 0.2 || d.art.size > 1.0) c.fail("art size must lie in 0.2..1.0");
        if (w.size() == 3) d.art.variant = static_cast<int>(c.number(w[2], 0, 9));
    }
    {
        // Needs exactly five comma-separated names in the order beam, torpedo, button, damaged,
        // destroyed.
        auto s = split(get("sounds"), ',');
        if (s.size() != 5) c.fail("sounds: beam, torpedo, button, damaged, destroyed");
        r.BeamSound = s[0]; r.TorpSound = s[1]; r.ButtonMainSound = s[2]; r.PainSound = s[3]; r.DeathSound = s[4];
    }
    // colourFromHex throws without a location, so its error is rethrown through c.fail; it then
    // cites the line of whichever colour key get read last.
    try {
        r.BeamColor = colourFromHex(get("beam_color"));
        r.TorpColor = colourFromHex(get("torp_color"));
    } catch (const std::exception& e) { c.fail(e.what()); }
    return d;
}

namespace {

// Column and row must share parity: (3, 5) and (4, 2) are hexes, but (3, 4) is not.
bool onHex(int col, int row) { return (col % 2) == (row % 2); }

}  // namespace

ScenarioDef parseScenarioDef(const std::filesystem::path& p, const std::set<std::string>& shipFiles,
                             const std::set<std::string>& featurePictures) {
    ScenarioDef d;
    d.source = p;
    ScenarioRecord& r = d.rec;
    Context c{p, 0};
    // The ship, feature and colour slots start from the blank scenario, so any unused slot keeps
    // its defaults.
    ScenarioRecord blank = blankScenario();
    for (int i = 0; i < 20; ++i) r.ShipSlots[i] = blank.ShipSlots[i];
    for (int i = 0; i < 10; ++i) r.MapElementSlots[i] = blank.MapElementSlots[i];
    for (int i = 0; i < 4; ++i) r.SideColor[i] = blank.SideColor[i];
    // ships and features count the filled slots; used holds the hexes taken by ships, and blocked
    // holds the hexes of features that block movement.
    int ships = 0, features = 0;
    std::set<std::pair<int, int>> used;
    std::set<std::pair<int, int>> blocked;
    struct PendingShip { ScenarioShipSlot slot; int line; };
    // Ships are held back until the whole file is read, because a blocking feature may appear
    // after the ship it covers.
    std::vector<PendingShip> pending;
    for (const auto& e : readEntries(p)) {
        c.line = e.line;
        if (e.key == "file") d.file = e.value;
        else if (e.key == "name") r.ScenarioName = e.value;
        else if (e.key == "description") {
            // Each description key adds one line, and the lines are joined with CRLF.
            if (!r.ScenarioDescription.empty()) r.ScenarioDescription += "\r\n";
            r.ScenarioDescription += e.value;
        } else if (e.key == "side_colors") {
            auto parts = split(e.value, ',');
            if (parts.size() != 4) c.fail("side_colors: four colours");
            // All four side colours must parse; a failure gains this line through c.fail.
            try { for (int i = 0; i < 4; ++i) r.SideColor[i] = colourFromHex(parts[i]); }
            catch (const std::exception& ex) { c.fail(ex.what()); }
        } else if (e.key == "ship") {
            // "<ship file>, <ship name>, side N, at COL ROW, facing F, captain NAME[, primary][, unique][, escape]"
            if (ships >= 20) c.fail("at most 20 ships");
            auto parts = split(e.value, ',');
            if (parts.size() < 6) c.fail("ship: file, name, side, at, facing, captain");
            ScenarioShipSlot s;
            s.ShipFileName = parts[0];
            // The ship file must be one of the names in shipFiles.
            if (!shipFiles.count(s.ShipFileName)) c.fail("unknown ship file '" + s.ShipFileName + "'");
            s.ShipName = parts[1];
            // Fields after the file and name may come in any order and are matched on their first
            // word and word count. captain takes the rest of the piece after the word, so names
            // containing spaces survive.
            for (size_t i = 2; i < parts.size(); ++i) {
                auto w = words(parts[i]);
                if (w.empty()) c.fail("empty field");
                if (w[0] == "side" && w.size() == 2) s.SideNumber = static_cast<uint8_t>(c.number(w[1], 1, 4));
                else if (w[0] == "at" && w.size() == 3) {
                    // For example, "at 3 5" passes, stores Xpos 6 and Ypos 5, and reserves hex (3,
                    // 5) against other ships.
                    const int col = static_cast<int>(c.number(w[1], 0, 27));
                    const int row = static_cast<int>(c.number(w[2], 0, 66));
                    if (!onHex(col, row)) c.fail("column and row must have the same parity");
                    if (!used.insert({col, row}).second) c.fail("two ships on one hex");
                    s.Xpos = static_cast<uint8_t>(2 * col);
                    s.Ypos = static_cast<uint8_t>(row);
                } else if (w[0] == "facing" && w.size() == 2) s.Facing = static_cast<uint8_t>(c.number(w[1], 1, 6));
                else if (w[0] == "captain" && w.size() >= 2) s.CaptName = trim(parts[i].substr(parts[i].find("captain") + 7));
                else if (parts[i] == "primary") s.PrimaryFlag = 1;
                else if (parts[i] == "unique") s.UniqueFlag = 1;
                else if (parts[i] == "escape") s.EscapeFlag = 1;
                else c.fail("unknown ship field '" + parts[i] + "'");
            }
            // Side, facing and captain are required, while primary, unique and escape are
            // optional.
            if (s.SideNumber == 0 || s.Facing == 0 || s.CaptName.empty()) c.fail("ship needs side, facing and captain");
            pending.push_back({s, e.line});
            ++ships;
        } else if (e.key == "feature") {
            // "<picture>, at COL ROW, blocks movement|blocks weapons|blocks both|open"
            if (features >= 10) c.fail("at most 10 map features");
            auto parts = split(e.value, ',');
            if (parts.size() != 3) c.fail("feature: picture, at COL ROW, blocking");
            ScenarioMapElementSlot m;
            // A feature's ID is the index of its slot.
            m.ID = static_cast<uint8_t>(features);
            m.FileName = parts[0];
            if (!featurePictures.count(m.FileName)) c.fail("unknown map-feature picture '" + m.FileName + "'");
            auto w = words(parts[1]);
            // The position uses the same ranges and parity rule as ships.
            if (w.size() != 3 || w[0] != "at") c.fail("feature position: at COL ROW");
            const int col = static_cast<int>(c.number(w[1], 0, 27));
            const int row = static_cast<int>(c.number(w[2], 0, 66));
            if (!onHex(col, row)) c.fail("column and row must have the same parity");
            m.Xpos = static_cast<int16_t>(2 * col);
            m.Ypos = static_cast<int16_t>(row);
            // The blocking text must match one of the four phrases exactly, after trimming.
            if (parts[2] == "blocks movement") m.BlocksMovementFlag = true;
            else if (parts[2] == "blocks weapons") m.BlocksWeaponsFlag = true;
            else if (parts[2] == "blocks both") m.BlocksMovementFlag = m.BlocksWeaponsFlag = true;
            else if (parts[2] != "open") c.fail("blocking: blocks movement, blocks weapons, blocks both or open");
            // Only features that block movement keep ships off their hex.
            if (m.BlocksMovementFlag) blocked.insert({col, row});
            r.MapElementSlots[features++] = m;
        } else {
            c.fail("unknown key '" + e.key + "'");
        }
    }
    // The whole-file checks below belong to no single line.
    c.line = 0;
    if (d.file.empty()) c.fail("missing 'file'");
    if (r.ScenarioName.empty()) c.fail("missing 'name'");
    if (r.ScenarioDescription.empty()) c.fail("missing 'description'");
    if (ships == 0) c.fail("no ships");
    std::set<int> sides;
    for (size_t i = 0; i < pending.size(); ++i) {
        const auto& s = pending[i].slot;
        c.line = pending[i].line;
        // Xpos / 2 turns the stored value back into the hex column used as the key in blocked.
        if (blocked.count({s.Xpos / 2, s.Ypos})) c.fail("ship stands on a blocking map feature");
        sides.insert(s.SideNumber);
        // Ships fill slots 0 onward in file order.
        r.ShipSlots[i] = s;
    }
    // At least two distinct side numbers are needed.
    if (sides.size() < 2) { c.line = 0; c.fail("a battle needs two sides"); }
    return d;
}

// Every ship slot points at "NONE" on side 0 with facing 1, the feature slots get IDs 0..9, and
// the four sides get fixed colours.
ScenarioRecord blankScenario() {
    ScenarioRecord r;
    for (auto& s : r.ShipSlots) {
        s.ShipFileName = "NONE";
        s.SideNumber = 0;
        s.Xpos = 0;
        s.Ypos = 0;
        s.Facing = 1;
    }
    for (int i = 0; i < 10; ++i) r.MapElementSlots[i].ID = static_cast<uint8_t>(i);
    r.SideColor[0] = colourFromHex("#9696FF");
    r.SideColor[1] = colourFromHex("#FF9696");
    r.SideColor[2] = colourFromHex("#96FF96");
    r.SideColor[3] = colourFromHex("#FF96FF");
    return r;
}

}  // namespace gen
