#pragma once
// The scenario file (.scn): one ScenarioRecord per file. With every string
// empty the record is 411 bytes.
#include <cstdint>
#include <filesystem>
#include <string>
#include <type_traits>

#include "files/record_io.h"

struct ScenarioShipSlot {
    std::string ShipFileName;   // without folder and ".shp"; "NONE" = no ship
    std::string ShipName;
    uint8_t SideNumber = 0;     // 1..4; 0 = slot not used
    uint8_t Xpos = 0;           // doubled column 0..54
    uint8_t Ypos = 0;           // row 0..66
    uint8_t Facing = 0;         // 1..6
    std::string CaptName;
    uint8_t PrimaryFlag = 0;    // set only by the value 1
    uint8_t UniqueFlag = 0;
    int16_t EscapeFlag = 0;     // 16 bits wide
};

struct ScenarioMapElementSlot {
    uint8_t ID = 0;             // written; readers use the slot index
    int16_t Xpos = 0;
    int16_t Ypos = 0;
    bool BlocksMovementFlag = false;
    bool BlocksWeaponsFlag = false;
    std::string FileName;       // picture in Bmps/MapElements; "" = slot not used
};

struct ScenarioRecord {
    std::string ScenarioName;
    std::string ScenarioDescription;
    ScenarioShipSlot ShipSlots[20];
    ScenarioMapElementSlot MapElementSlots[10];
    int32_t SideColor[4] = {};  // sides 1..4, &H00BBGGRR
    uint8_t ReservedByte = 0;

    // An objective flag counts only when it is exactly 1.
    bool isPrimary(int slot) const { return slot >= 0 && slot < 20 && ShipSlots[slot].PrimaryFlag == 1; }
    bool isUnique(int slot) const { return slot >= 0 && slot < 20 && ShipSlots[slot].UniqueFlag == 1; }
    bool hasEscape(int slot) const { return slot >= 0 && slot < 20 && ShipSlots[slot].EscapeFlag == 1; }
};

template <class V, class R> void describe(V& v, R& r)
    requires std::is_same_v<std::remove_const_t<R>, ScenarioRecord>
{
    v.str(r.ScenarioName);
    v.str(r.ScenarioDescription);
    for (auto& s : r.ShipSlots) {
        v.str(s.ShipFileName); v.str(s.ShipName);
        v.u8(s.SideNumber); v.u8(s.Xpos); v.u8(s.Ypos); v.u8(s.Facing);
        v.str(s.CaptName);
        v.u8(s.PrimaryFlag); v.u8(s.UniqueFlag); v.i16(s.EscapeFlag);
    }
    for (auto& m : r.MapElementSlots) {
        v.u8(m.ID); v.i16(m.Xpos); v.i16(m.Ypos);
        v.boolean(m.BlocksMovementFlag); v.boolean(m.BlocksWeaponsFlag);
        v.str(m.FileName);
    }
    for (auto& c : r.SideColor) v.colour(c);
    v.u8(r.ReservedByte);
}

// Reads a scenario file into `rec`, replacing all of it; each map-element slot
// takes its index as ID whatever the file holds. A file that cannot be read or
// is damaged (ends inside its record) leaves `rec` unchanged.
recio::ReadStatus readScenarioFile(const std::filesystem::path& p, ScenarioRecord& rec);
// Writes `rec` over the start of the file, each map-element slot with its index
// as ID. False (and `error`) on failure.
bool writeScenarioFile(const std::filesystem::path& p, const ScenarioRecord& rec, std::string* error = nullptr);

// The same two on a file's bytes held in memory.
recio::ReadStatus readScenarioBytes(const uint8_t* data, size_t size, ScenarioRecord& rec);
bool writeScenarioBytes(std::vector<uint8_t>& file, const ScenarioRecord& rec, std::string* error = nullptr);
