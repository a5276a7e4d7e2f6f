#pragma once
// Shared test helpers: a scripted dice double, recording services and a ship
// fixture builder that sets class values without a ship file.
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "rules/dice.h"
#include "rules/ship.h"
#include "game/game.h"

// The folder of the running test program, where the build writes the game's data.
inline std::filesystem::path programFolder() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : exe.parent_path();
}

// The value fnRandom(n) gives farthest from 0 (its largest for n >= 0).
double farthestDraw(double n);

// A scripted answer to fnRandom(n) that the real dice could give: a whole
// number in the draw's range. Otherwise the test fails with a message naming
// the draw (`script` and the value's index in it) and an answer in the range
// is returned instead, so the run goes on without an out-of-range fault.
double checkedScriptedDraw(double n, double value, size_t index, const char* script = "ScriptedRandom");

// Returns scripted results in order and records every n asked for.
// Running out of scripted values is a test failure (throws); so is a value
// outside the draw's range (see checkedScriptedDraw).
class ScriptedRandom : public IRandomScript {
public:
    ScriptedRandom() = default;
    ScriptedRandom(std::initializer_list<double> values) : values_(values) {}
    void push(double v) { values_.push_back(v); }
    double next(double n) override {
        asked.push_back(n);
        if (values_.empty()) throw std::runtime_error("ScriptedRandom: no scripted value left for fnRandom(" + std::to_string(n) + ")");
        const double v = values_.front();
        values_.pop_front();
        return checkedScriptedDraw(n, v, used_++);
    }
    size_t left() const { return values_.size(); }
    std::vector<double> asked;

private:
    std::deque<double> values_;
    size_t used_ = 0;
};

// Installs a script on a game's dice for the lifetime of the object.
struct ScriptGuard {
    ScriptGuard(Game& g, ScriptedRandom& s) : g_(g) { g_.dice.setScript(&s); }
    ~ScriptGuard() { g_.dice.setScript(nullptr); }
    Game& g_;
};

// Direct access to a ship's private arrays, for fixtures.
struct ShipTestAccess {
#define KORVAN_SHIP_ARRAY(name) \
    static auto& name(ShipClass& s) { return s.name; }
    KORVAN_SHIP_ARRAY(TempXpos) KORVAN_SHIP_ARRAY(TempYpos) KORVAN_SHIP_ARRAY(TempFacing)
    KORVAN_SHIP_ARRAY(ConsecutiveTimesSystemRepaired) KORVAN_SHIP_ARRAY(ConsecutiveTimesBeamRepaired)
    KORVAN_SHIP_ARRAY(ConsecutiveTimesTorpRepaired) KORVAN_SHIP_ARRAY(ConsecutiveTimesShieldRepaired)
    KORVAN_SHIP_ARRAY(LogEntries) KORVAN_SHIP_ARRAY(DamageScripts) KORVAN_SHIP_ARRAY(ShieldPointsBeforeSPGDamage)
    KORVAN_SHIP_ARRAY(MaxShieldPwr) KORVAN_SHIP_ARRAY(BeamTypeName) KORVAN_SHIP_ARRAY(BeamArc)
    KORVAN_SHIP_ARRAY(BeamAcc) KORVAN_SHIP_ARRAY(BeamMaxPwr) KORVAN_SHIP_ARRAY(BeamOpt)
    KORVAN_SHIP_ARRAY(BeamPlus2Range) KORVAN_SHIP_ARRAY(BeamPlus3Range) KORVAN_SHIP_ARRAY(TorpTypeName)
    KORVAN_SHIP_ARRAY(TorpArc) KORVAN_SHIP_ARRAY(TorpAcc) KORVAN_SHIP_ARRAY(TorpArmPwr) KORVAN_SHIP_ARRAY(TorpDam)
    KORVAN_SHIP_ARRAY(Shield) KORVAN_SHIP_ARRAY(ShieldAllocatedPower) KORVAN_SHIP_ARRAY(MovesForPhase)
    KORVAN_SHIP_ARRAY(CurBeamPwr) KORVAN_SHIP_ARRAY(CurTorpPwr) KORVAN_SHIP_ARRAY(byStatus_ShieldGenerator)
    KORVAN_SHIP_ARRAY(byTimesHit_ShieldGenerator) KORVAN_SHIP_ARRAY(byStatus_Beam) KORVAN_SHIP_ARRAY(byStatus_Torp)
    KORVAN_SHIP_ARRAY(BeamToFire) KORVAN_SHIP_ARRAY(TorpToFire) KORVAN_SHIP_ARRAY(ShieldRePowerAmount)
    KORVAN_SHIP_ARRAY(MountedBeamType_Name) KORVAN_SHIP_ARRAY(MountedBeamType_MaxPower)
    KORVAN_SHIP_ARRAY(MountedTorpType_Damage) KORVAN_SHIP_ARRAY(MountedBeamType_FiringChart)
    KORVAN_SHIP_ARRAY(MountedBeamType_BeamPlus1Range) KORVAN_SHIP_ARRAY(MountedBeamType_BeamPlus2Range)
    KORVAN_SHIP_ARRAY(MountedBeamType_BeamPlus3Range) KORVAN_SHIP_ARRAY(MountedTorpType_Name)
    KORVAN_SHIP_ARRAY(MountedTorpType_FiringChart) KORVAN_SHIP_ARRAY(MountedTorpType_ArmPower)
#undef KORVAN_SHIP_ARRAY
};

// Builds a ship in a game slot without a ship file: a plain in-play ship with
// two empty log entries, then weapons and values added fluently.
class ShipFixture {
public:
    ShipFixture(Game& g, uint8_t id) : s_(g.Ships[id]) {
        s_.IDNumber = id;
        s_.ScannerTargetID = id;
        s_.Crew = 100;
        s_.ShipName = "Ship" + std::to_string(id);
        ShipTestAccess::LogEntries(s_).assign(2, std::string());
        ShipTestAccess::DamageScripts(s_).assign(2, std::string());
        if (g.byNumShips <= id) g.byNumShips = static_cast<uint8_t>(id + 1);
    }
    ShipFixture& at(int16_t x, int16_t y, int16_t facing) { s_.Xpos = x; s_.Ypos = y; s_.Facing = facing; return *this; }
    ShipFixture& side(uint8_t side) { s_.Side = side; return *this; }
    ShipFixture& human() { s_.Controller = 1; return *this; }
    ShipFixture& name(const std::string& n) { s_.ShipName = n; return *this; }
    ShipFixture& hull(uint8_t maxHull) { s_.MaxHull = maxHull; s_.CurHull = maxHull; return *this; }
    ShipFixture& power(uint8_t maxPower) { s_.MaxPower = maxPower; s_.CurPower = maxPower; return *this; }
    ShipFixture& moveRatio(uint8_t pwr, uint8_t moves) { s_.MoveRatioPwr = pwr; s_.MoveRatioMove = moves; return *this; }
    ShipFixture& shieldRatio(uint8_t pwr, uint8_t pts) { s_.ShieldRatioPwr = pwr; s_.ShieldRatioPts = pts; return *this; }
    ShipFixture& maxShield(uint8_t pts) { for (int i = 0; i < 7; ++i) ShipTestAccess::MaxShieldPwr(s_)[i] = i < 6 ? pts : 0; return *this; }
    ShipFixture& shields(std::initializer_list<int16_t> pts) { int i = 0; for (auto p : pts) ShipTestAccess::Shield(s_)[i++] = p; return *this; }
    ShipFixture& chart(uint8_t damageChart) { s_.DamageChart = damageChart; return *this; }
    ShipFixture& captain(uint8_t skill) { s_.CaptSkill = skill; return *this; }
    // Adds a beam in the next mount: arc bits, firing chart, max power, +1/+2/+3 ranges.
    ShipFixture& beam(uint8_t arc, uint8_t chart, uint8_t maxPwr, uint8_t plus1 = 0, uint8_t plus2 = 0, uint8_t plus3 = 0,
                      const std::string& typeName = "Beam") {
        const int m = s_.Beams++;
        ShipTestAccess::BeamArc(s_)[m] = arc; ShipTestAccess::BeamAcc(s_)[m] = chart;
        ShipTestAccess::BeamMaxPwr(s_)[m] = maxPwr; ShipTestAccess::BeamOpt(s_)[m] = plus1;
        ShipTestAccess::BeamPlus2Range(s_)[m] = plus2; ShipTestAccess::BeamPlus3Range(s_)[m] = plus3;
        ShipTestAccess::BeamTypeName(s_)[m] = typeName;
        return *this;
    }
    // Adds a tube in the next mount: arc bits, firing chart, arming power, damage (253..255 plasma).
    ShipFixture& torp(uint8_t arc, uint8_t chart, uint8_t armPwr, uint8_t damage, const std::string& typeName = "Torpedo") {
        const int m = s_.Torps++;
        ShipTestAccess::TorpArc(s_)[m] = arc; ShipTestAccess::TorpAcc(s_)[m] = chart;
        ShipTestAccess::TorpArmPwr(s_)[m] = armPwr; ShipTestAccess::TorpDam(s_)[m] = damage;
        ShipTestAccess::TorpTypeName(s_)[m] = typeName;
        return *this;
    }
    ShipClass& ship() { return s_; }
    operator ShipClass&() { return s_; }

private:
    ShipClass& s_;
};

// What `body` returns when run as an ordinary user, or nothing when that cannot
// be tried (`skipped` says why). Root ignores file modes, so as root the body
// runs in a child process that has given up its rights; otherwise it runs here.
// A child that ends without an answer gives a text that says so.
std::optional<std::string> runAsOrdinaryUser(const std::function<std::string()>& body, std::string& skipped);

// A temporary data folder with the program's folder layout; removed at the end.
class TempDataFolder {
public:
    TempDataFolder();
    ~TempDataFolder();
    const std::filesystem::path& path() const { return root_; }

private:
    std::filesystem::path root_;
};

// Services that record what the core asked of them.
struct RecordingSound : ISoundPlayer {
    void Play(const std::string& path) override { played.push_back(path); }
    std::vector<std::string> played;
};

struct RecordingPacer : IPacer {
    void Wait(int ms) override { waits.push_back(ms); }
    std::vector<int> waits;
};

struct MemorySettings : ISettingsStore {
    std::string GetSetting(const std::string& app, const std::string& section, const std::string& key,
                           const std::string& def) override {
        for (const auto& e : entries)
            if (e.app == app && e.section == section && e.key == key) return e.value;
        return def;
    }
    bool SaveSetting(const std::string& app, const std::string& section, const std::string& key,
                     const std::string& value, std::string* why = nullptr) override {
        if (failSaves) {
            if (why) *why = "the store is read-only";
            return false;
        }
        for (auto& e : entries)
            if (e.app == app && e.section == section && e.key == key) { e.value = value; writes.push_back(key); return true; }
        entries.push_back({app, section, key, value});
        writes.push_back(key);
        return true;
    }
    bool failSaves = false;  // every save fails and stores nothing
    struct Entry { std::string app, section, key, value; };
    std::vector<Entry> entries;
    std::vector<std::string> writes;  // keys in the order they were saved
};

// Screens that record the message boxes shown.
struct RecordingScreens : IScreens {
    void MessageBox(const std::string& text) override { messages.push_back(text); }
    std::vector<std::string> messages;
};

// A map display with a chosen ship picture size that counts redraws.
struct RecordingMap : IMapDisplay {
    int ShipPicWidth(uint8_t /*ship*/) override { return picWidth; }
    int ShipPicHeight(uint8_t /*ship*/) override { return picHeight; }
    void CustomRefresh() override { ++refreshes; }
    void FlipBuffer() override { ++flips; }
    int picWidth = 71, picHeight = 71;
    int refreshes = 0, flips = 0;
};
