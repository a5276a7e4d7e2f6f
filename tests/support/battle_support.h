#pragma once
// Helpers for set-up, turn and runner tests: data files written with the record
// writer, and services that record what the turn asked of them.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "files/record_io.h"
#include "files/scenario_file.h"
#include "files/ship_file.h"
#include "files/strategy_file.h"
#include "game/game.h"

// A plain ship class: one beam type, one torpedo type, shields on every facing.
inline ShipFileRecord TestShipRecord(uint8_t maxHull = 30, uint8_t maxPower = 20) {
    ShipFileRecord r;
    r.ClassName = "Test Class";
    r.MaxHull = maxHull;
    r.DamageChart = 1;
    r.CrewCount = 100;
    r.MaxPower = maxPower;
    r.MoveRatioPwr = 1;
    r.MoveRatioMove = 1;
    r.BeamType1 = {"Beam", 1, 5, 0, 0, 0};
    r.BeamArc[0] = 2;
    r.BeamMountType[0] = 1;
    r.TorpType1 = {"Torpedo", 1, 2, 8};
    r.TorpArc[0] = 2;
    r.TorpMountType[0] = 1;
    r.ShieldRatioPwr = 1;
    r.ShieldRatioPts = 1;
    r.MaxShieldPwr = 12;
    r.sngDefenseFactor = 1;
    r.sngWeaponDamageFactor = 1;
    r.IconName = "generic";
    r.ButtonMainSound = "click";
    return r;
}

inline void WriteShipFile(const std::filesystem::path& root, const std::string& name,
                          const ShipFileRecord& rec = TestShipRecord()) {
    recio::writeRecordFile(root / "Ships" / (name + ".shp"), rec);
}

inline ScenarioShipSlot ShipSlot(const std::string& file, uint8_t side, uint8_t x, uint8_t y, uint8_t facing,
                                 const std::string& name = "", const std::string& capt = "Captain") {
    ScenarioShipSlot s;
    s.ShipFileName = file;
    s.ShipName = name.empty() ? file : name;
    s.SideNumber = side;
    s.Xpos = x;
    s.Ypos = y;
    s.Facing = facing;
    s.CaptName = capt;
    return s;
}

// A scenario whose unused slots hold "NONE" with side 0, as the Scenario Builder writes them.
inline ScenarioRecord EmptyScenario() {
    ScenarioRecord r;
    r.ScenarioName = "Test";
    for (auto& s : r.ShipSlots) s.ShipFileName = "NONE";
    return r;
}

inline void WriteScenario(const std::filesystem::path& root, const std::string& file, const ScenarioRecord& rec) {
    recio::writeRecordFile(root / "Scenarios" / file, rec);
}

// Two ships, Alpha (side 1) and Beta (side 2), in "duel.scn", with the
// placeholder ship beside them. Returns the scenario's file name.
inline std::string WriteDuel(const std::filesystem::path& root) {
    for (const char* name : {"Alpha", "Beta", "PlaceholderForMissing"}) WriteShipFile(root, name);
    auto rec = EmptyScenario();
    rec.ShipSlots[0] = ShipSlot("Alpha", 1, 10, 10, 3, "First");
    rec.ShipSlots[1] = ShipSlot("Beta", 2, 20, 30, 6, "Second");
    WriteScenario(root, "duel.scn", rec);
    return "duel.scn";
}

// Screens that record the order of what was shown and can act while "open".
struct TurnScreens : IScreens {
    std::vector<std::string> calls;
    std::vector<std::string> messages;
    std::function<void(const std::string&)> onShow;  // called with the screen's name while it is open

    void shown(const std::string& n) {
        calls.push_back(n);
        if (onShow) onShow(n);
    }
    void MessageBox(const std::string& text) override { messages.push_back(text); shown("MessageBox"); }
    void HumanAnnounceFire() override { shown("HumanAnnounceFire"); }
    void BeginTurnCard() override { shown("BeginTurnCard"); }
    void PowerDistribution() override { shown("PowerDistribution"); }
    void MovementInterface() override { shown("MovementInterface"); }
    void ShipLog() override { shown("ShipLog"); }
    void StatusReport() override { shown("StatusReport"); }
    void ScannersReport() override { shown("ScannersReport"); }
    void TacticalReport() override { shown("TacticalReport"); }
    void Repair() override { shown("Repair"); }
    void Charts() override { shown("Charts"); }
    void Cheat() override { shown("Cheat"); }
    void Options() override { shown("Options"); }
    void ControllerScreen() override { shown("ControllerScreen"); }
    void HideCaller() override { shown("HideCaller"); }
    void ShowCallerAgain() override { shown("ShowCallerAgain"); }
};

struct TurnMap : IMapDisplay {
    int refreshes = 0;
    std::vector<std::string> calls;
    std::function<void(uint8_t, int)> onExplosionFrame;
    void CustomRefresh() override { ++refreshes; calls.push_back("CustomRefresh"); }
    void ShowMap() override { calls.push_back("ShowMap"); }
    void HideMap() override { calls.push_back("HideMap"); }
    void ExplosionFrame(uint8_t ship, int frame) override {
        calls.push_back("ExplosionFrame " + std::to_string(ship) + " " + std::to_string(frame));
        if (onExplosionFrame) onExplosionFrame(ship, frame);
    }
};

// Gives each ship its own button and death sound and writes the .wav files.
inline void GiveShipsSounds(Game& g, const std::filesystem::path& root, int ships) {
    g.SetProgramFolder(root);
    for (int i = 0; i < ships; ++i) {
        g.Ships[i].ButtonMainSound = "click" + std::to_string(i);
        g.Ships[i].DeathSound = "boom" + std::to_string(i);
        for (const auto& n : {g.Ships[i].ButtonMainSound, g.Ships[i].DeathSound}) {
            const std::vector<uint8_t> riff = {'R', 'I', 'F', 'F'};
            recio::writeOverFile(root / "Sounds" / (n + ".wav"), riff);
        }
    }
}

// The sound names played, without folder or extension.
inline std::vector<std::string> SoundNames(const std::vector<std::string>& paths) {
    std::vector<std::string> out;
    for (const auto& p : paths) out.push_back(std::filesystem::path(p).stem().string());
    return out;
}

// A computer opponent whose decisions a test scripts; records the calls.
struct ScriptedOpponent : IComputerOpponent {
    std::vector<std::string> calls;  // "power 3", "move 1", "fire 0"
    std::function<void(Game&, uint8_t)> onAllocate, onMove;
    std::function<int(Game&, uint8_t)> onFire;

    void subAI_AllocatePower(Game& g, uint8_t s) override {
        calls.push_back("power " + std::to_string(s));
        if (onAllocate) onAllocate(g, s);
    }
    void subAI_MoveShip(Game& g, uint8_t s) override {
        calls.push_back("move " + std::to_string(s));
        if (onMove) onMove(g, s);
    }
    int fnAI_AnnounceFire(Game& g, uint8_t s) override {
        calls.push_back("fire " + std::to_string(s));
        return onFire ? onFire(g, s) : 0;
    }
};
