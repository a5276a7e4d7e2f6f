/*
 * Implements ship set-up from disk, the ship's log, map centring, crew casualties and the saved
 * temporary positions. Set-up runs fnLookUpShipFile, which finds the slot's .shp file through
 * shipFilePath and reads it with readShipFile, falling back to the placeholder ship when the file
 * is missing. SetupShip then copies the record into the ship's fields and rolls the crew skills
 * last. The log keeps indices 0 and 1 empty, as SetupShip establishes and AddEntryToLog restores,
 * so appended text begins at index 2. Set-up, skills and map centring need the ship's Game
 * pointer; the log runs without it, using turn 0.
 */
#include "rules/ship.h"

#include <cstdio>
#include <optional>
#include <system_error>

#include "files/paths.h"
#include "files/ship_file.h"
#include "rules/main_module.h"
#include "rules/numeric.h"
#include "game/game.h"

// Builds the text "ShipClass: <what> index <n> out of range" and throws it as std::out_of_range.
void shipIndexError(const char* what, long index) {
    throw std::out_of_range(std::string("ShipClass: ") + what + " index " + std::to_string(index) + " out of range");
}

// ---- The ship's log ------------------------------------------------------------

void ShipClass::AddEntryToLog(std::string& StrToWrite) {
    // Entries 0 and 1 stay empty; the first line sits at index 2.
    if (LogEntries.size() < 2) LogEntries.resize(2);
    // The new slot is appended before its index is read, so u is its position. The number shown in
    // the prefix is u - 1, so the first entry, at index 2, shows as 001.
    LogEntries.emplace_back();
    const size_t u = LogEntries.size() - 1;

    // Turn as two digits, phase plus one, then the entry number as three digits. For example, turn
    // 4, phase 0 and the first entry give "04.1.001  ". With no game the prefix is built from turn
    // 0 and phase 1, and snprintf truncates anything past 47 characters.
    char prefix[48];
    std::snprintf(prefix, sizeof prefix, "%02d.%d.%03d  ", g ? g->iTurnNumber : 0, (g ? g->iCurPhase : 0) + 1,
                  static_cast<int>(u - 1));

    // A text that begins with this ship's own name and a colon loses the name,
    // the colon and the character after it (a whole UTF-8 character).
    const size_t n = ShipName.size();
    // Example: with ShipName "Kestrel", the text "Kestrel: Shields up" cuts 9 bytes, the name, the
    // colon and the space, which leaves "Shields up". Bytes of the form 10xxxxxx that follow are
    // also skipped, so a multi-byte character is removed whole. "Kestrel:" alone loses just name
    // and colon. An empty ShipName strips a leading ':' and the character after it.
    if (StrToWrite.size() >= n + 1 && StrToWrite.compare(0, n, ShipName) == 0 && StrToWrite[n] == ':') {
        size_t cut = n + 1;
        if (cut < StrToWrite.size()) {
            ++cut;
            while (cut < StrToWrite.size() && (static_cast<unsigned char>(StrToWrite[cut]) & 0xC0) == 0x80) ++cut;
        }
        StrToWrite.erase(0, cut);
    }

    // The caller's string already holds the shortened text, since it was passed by reference.
    LogEntries[u] = prefix + StrToWrite;
}

// Returns the highest valid index as text: "-1" before any set-up, and "1" right after SetupShip
// with no entries yet.
std::string ShipClass::GetLogEntryUpperBound() const {
    return std::to_string(static_cast<long>(LogEntries.size()) - 1);
}

// Throws std::out_of_range for any index outside the log. After set-up, indices 0 and 1 give empty
// text.
std::string ShipClass::GetLogEntry(int16_t i) const {
    if (i < 0 || static_cast<size_t>(i) >= LogEntries.size()) shipIndexError("log entry", i);
    return LogEntries[static_cast<size_t>(i)];
}

// Only overwrites an existing slot; it never grows the log, so appending is left to AddEntryToLog.
void ShipClass::LetLogEntry(int16_t i, const std::string& LogStr) {
    if (i < 0 || static_cast<size_t>(i) >= LogEntries.size()) shipIndexError("log entry", i);
    LogEntries[static_cast<size_t>(i)] = LogStr;
}

// ---- Set-up -------------------------------------------------------------------

namespace {

// Looked up in the Ships folder when a slot's file is missing. SetupShip also writes it back into
// the caller's FileName.
const char* const kPlaceholderShip = "PlaceholderForMissing";

// The ship file for a name from a scenario slot, when an entry of that name is
// inside the Ships folder (looked up case-insensitively), readable or not: a
// folder, a link that loops or a file the user may not read is there, while a
// link that leads nowhere and a hidden name count as missing.
std::optional<std::filesystem::path> shipFilePath(const Game& g, const std::string& FileName) {
    // When the join yields no path, the name counts as missing.
    auto p = paths::safeJoin(g.sShipsPath, FileName + ".shp");
    if (!p) return std::nullopt;
    const std::string name = p->filename().string();
    // Only the final component is checked for a leading dot.
    if (!name.empty() && name[0] == '.') return std::nullopt;
    std::error_code ec;
    // std::filesystem::status follows links and, given an error_code, does not throw. Only
    // not_found counts as missing, so a dangling link is missing. A loop or a permission error
    // reports another type, so the entry counts as present and its read then fails.
    if (std::filesystem::status(*p, ec).type() == std::filesystem::file_type::not_found) return std::nullopt;
    return p;
}

// Why the ship file `name` at `file` cannot be used ("" when `rec` now holds it).
std::string readShipFile(const std::filesystem::path& file, const std::string& what, const std::string& name,
                         ShipFileRecord& rec) {
    // A status that tests true means the record was filled. Otherwise a damaged file gets
    // damageMessage and anything else gets unreadableMessage.
    const recio::ReadStatus st = recio::readRecordFile(file, rec);
    if (st) return {};
    return st.damaged() ? recio::damageMessage(what, name, st) : recio::unreadableMessage(what, name);
}

}  // namespace

// A slot file that is present but unreadable is reported as such; the placeholder is tried only
// when the slot file is missing. In that case placeholder is set even if the placeholder cannot be
// used. The problem then reads, for example, "the ship file "X.shp" is missing, and so is the
// placeholder ship file ... in the folder ...".
ShipFileLookup fnLookUpShipFile(const Game& g, const std::string& FileName) {
    ShipFileLookup out;
    if (const auto file = shipFilePath(g, FileName)) {
        out.problem = readShipFile(*file, "ship file", FileName + ".shp", out.rec);
        return out;
    }
    out.placeholder = true;
    const std::string missing = "the ship file \"" + FileName + ".shp\" is missing, and ";
    if (const auto file = shipFilePath(g, kPlaceholderShip)) {
        const std::string why =
            readShipFile(*file, "placeholder ship file", std::string(kPlaceholderShip) + ".shp", out.rec);
        // An empty reason means the placeholder's record is in rec, so problem stays "" and set-up
        // proceeds with it.
        if (!why.empty()) out.problem = missing + why;
    } else {
        out.problem = missing + "so is the placeholder ship file \"" + kPlaceholderShip + ".shp\" in the folder " +
                      g.sShipsPath.string() + ".";
    }
    return out;
}

// The lookup throws before any field is touched, so a failed set-up leaves the ship as it was. The
// placeholder message box and the rename of FileName happen before the copy.
void ShipClass::SetupShip(uint8_t ID, std::string& FileName, uint8_t control, uint8_t newside, uint8_t x, uint8_t y,
                          uint8_t newfacing) {
    if (!g) throw std::logic_error("ShipClass::SetupShip: the ship belongs to no game");

    const ShipFileLookup found = fnLookUpShipFile(*g, FileName);
    if (!found.problem.empty()) throw std::runtime_error(found.problem);
    if (found.placeholder) {
        g->screens().MessageBox("You are missing the following ship file: " + FileName +
                                ". A placeholder ship is being substituted.");
        FileName = kPlaceholderShip;
    }
    const ShipFileRecord& rec = found.rec;

    // Resets both lists to the two empty leading slots that AddEntryToLog expects.
    LogEntries.assign(2, std::string());
    DamageScripts.assign(2, std::string());

    IconName = rec.IconName;
    ClassName = rec.ClassName;
    MaxPower = rec.MaxPower;
    MaxHull = rec.MaxHull;
    MoveRatioPwr = rec.MoveRatioPwr;
    MoveRatioMove = rec.MoveRatioMove;
    ShieldRatioPwr = rec.ShieldRatioPwr;
    ShieldRatioPts = rec.ShieldRatioPts;
    BeamSound = rec.BeamSound;
    TorpSound = rec.TorpSound;
    ButtonMainSound = rec.ButtonMainSound;
    PainSound = rec.PainSound;
    DeathSound = rec.DeathSound;
    BeamColor = rec.BeamColor;
    TorpColor = rec.TorpColor;

    // The file has one shield power for all six shields 0..5; element 6 is not written here.
    for (int s = 0; s <= 5; ++s) {
        MaxShieldPwr[s] = rec.MaxShieldPwr;
        byStatus_ShieldGenerator[s] = 0;
    }

    // Pointer pairs let a mount type of 1 or 2 choose its data by bt - 1. The Mounted* tables fill
    // elements 0 and 1 only.
    const BeamTypeData* beamTypes[2] = {&rec.BeamType1, &rec.BeamType2};
    const TorpTypeData* torpTypes[2] = {&rec.TorpType1, &rec.TorpType2};
    for (int k = 0; k < 2; ++k) {
        MountedBeamType_Name[k] = beamTypes[k]->Name;
        MountedBeamType_FiringChart[k] = beamTypes[k]->FiringChart;
        MountedBeamType_MaxPower[k] = beamTypes[k]->MaxPower;
        MountedBeamType_BeamPlus1Range[k] = beamTypes[k]->BeamPlus1Range;
        MountedBeamType_BeamPlus2Range[k] = beamTypes[k]->BeamPlus2Range;
        MountedBeamType_BeamPlus3Range[k] = beamTypes[k]->BeamPlus3Range;
        MountedTorpType_Name[k] = torpTypes[k]->Name;
        MountedTorpType_FiringChart[k] = torpTypes[k]->FiringChart;
        MountedTorpType_ArmPower[k] = torpTypes[k]->ArmPower;
        MountedTorpType_Damage[k] = torpTypes[k]->Damage;
    }

    // Mounts 0..15; a mount of type 1 or 2 takes that type's values, any other
    // type leaves them as they are.
    for (int m = 0; m <= 15; ++m) {
        // The arc is copied for every mount, whatever its type, and the arc alone decides below
        // whether the mount counts.
        BeamArc[m] = rec.BeamArc[m];
        const uint8_t bt = rec.BeamMountType[m];
        if (bt == 1 || bt == 2) {
            const BeamTypeData& t = *beamTypes[bt - 1];
            BeamTypeName[m] = t.Name;
            BeamAcc[m] = t.FiringChart;
            BeamMaxPwr[m] = t.MaxPower;
            BeamOpt[m] = t.BeamPlus1Range;
            BeamPlus2Range[m] = t.BeamPlus2Range;
            BeamPlus3Range[m] = t.BeamPlus3Range;
        }
    }
    for (int m = 0; m <= 15; ++m) {
        TorpArc[m] = rec.TorpArc[m];
        const uint8_t tt = rec.TorpMountType[m];
        if (tt == 1 || tt == 2) {
            const TorpTypeData& t = *torpTypes[tt - 1];
            TorpTypeName[m] = t.Name;
            TorpAcc[m] = t.FiringChart;
            TorpArmPwr[m] = t.ArmPower;
            TorpDam[m] = t.Damage;
        }
    }

    // A ship starts at full power and full hull with crew 100, and its scanner is aimed at itself.
    Controller = control;
    Side = newside;
    Xpos = x;
    Ypos = y;
    Facing = newfacing;
    CurPower = MaxPower;
    DamageChart = rec.DamageChart;
    IDNumber = ID;
    Crew = 100;
    Casualties = 0;
    CurHull = MaxHull;
    Status = 0;
    byStatus_Sensors = 0;
    byStatus_WPG = 0;
    byStatus_MPC = 0;
    byStatus_Communications = 0;
    flagEngineeringDown = false;
    sClassRomanNumeral = rec.sClassRomanNumeral;
    sClassType = rec.sClassType;
    sngWeaponDamageFactor = rec.sngWeaponDamageFactor;
    sngDefenseFactor = rec.sngDefenseFactor;
    ScannerTargetID = ID;

    // A mount counts as fitted when its arc is nonzero, whatever its type, and only those mounts
    // have their status cleared.
    Beams = 0;
    Torps = 0;
    for (int m = 0; m <= 15; ++m) {
        if (BeamArc[m] != 0) {
            ++Beams;
            byStatus_Beam[m] = 0;
        }
        if (TorpArc[m] != 0) {
            ++Torps;
            byStatus_Torp[m] = 0;
        }
    }

    // Runs last, after the other fields are copied.
    SetupCrewSkills();
}

// fnRandom(g, 30) gives 0..30, so CaptSkill falls in 46..76 and CrewEfficiency in 26..46. Those
// two are rolled only while zero, keeping a preset value. The nine department skills are rerolled
// on every call.
void ShipClass::SetupCrewSkills() {
    if (!g) throw std::logic_error("ShipClass::SetupCrewSkills: the ship belongs to no game");
    // fnRandom returns a whole number as a double, so the cast loses nothing.
    auto roll = [this](double n) { return static_cast<int64_t>(modMainModule::fnRandom(*g, n)); };
    if (CaptSkill == 0) CaptSkill = num::wrapU8(46 + roll(30));
    if (CrewEfficiency == 0) CrewEfficiency = num::wrapI16(26 + roll(20));
    uint8_t* const skills[] = {&Skill_EngineerWarpDriveTech,     &Skill_EngineerEngineering,  &Skill_ScienceSensors,
                               &Skill_ScienceShieldTech,         &Skill_ScienceDamageControl, &Skill_ScienceCommunications,
                               &Skill_HelmWeaponTech,            &Skill_HelmStarshipHelmOperation,
                               &Skill_MedicalOfficer};
    for (uint8_t* skill : skills) *skill = num::wrapU8(46 + roll(30));
}

// ---- The map view ----------------------------------------------------------------

void ShipClass::CenterMapOnThisShip() {
    // Each map coordinate is ship position times map scale plus map origin, wrapped to 16 bits.
    // Subtracting half the picture width gives the picture's corner. The offset then puts that
    // corner where a centred picture's corner would be.
    if (!g) throw std::logic_error("ShipClass::CenterMapOnThisShip: the ship belongs to no game");
    // The picture's width serves for both axes.
    const float w = static_cast<float>(g->map().ShipPicWidth(IDNumber));
    const int16_t sx = num::wrapI16(num::wrapI16(int64_t{Xpos} * g->byMapScaleX) + int64_t{g->iMapOriginX});
    const int16_t sy = num::wrapI16(num::wrapI16(int64_t{Ypos} * g->byMapScaleY) + int64_t{g->iMapOriginY});
    // Example: Xpos 10, scale 20 and origin 5 give sx 205. With w 32, px is 189, and a screen 800
    // wide gives (800 - 32) / 2 - 189 = 195 for iMapOffsetX.
    const int16_t px = num::roundI16(static_cast<float>(sx) - w / 2.0f);
    const int16_t py = num::roundI16(static_cast<float>(sy) - w / 2.0f);
    g->iMapOffsetX = num::roundI16((static_cast<float>(g->iScreenWidthPx) - w) / 2.0f - static_cast<float>(px));
    g->iMapOffsetY = num::roundI16((static_cast<float>(g->iScreenHeightPx) - w) / 2.0f - static_cast<float>(py));
}

// ---- Crew ---------------------------------------------------------------------------

void ShipClass::CrewDamaged(uint8_t& Damage) {
    // The cap is written back to the caller through the reference. For example, casualties 12 and
    // damage 8 become damage 5 and casualties 17, logged as "Crew at 83%".
    if (Damage > 5) Damage = 5;
    Casualties = num::wrapI16(int64_t{Casualties} + Damage);
    AddEntryToLog("[DAMA]Crew reduced by " + std::to_string(Damage) + "% (Crew at " +
                  std::to_string(100 - int{Casualties}) + "%)");
    // Crew loss itself never changes Status; only a hull already at 0 or below marks the ship
    // destroyed.
    if (CurHull <= 0) Status = 2;
}

// ---- Temporary positions ---------------------------------------------------------------

void ShipClass::subSaveTempPosition(int16_t iIndex) {
    // temp() throws std::out_of_range for an index outside 0..10.
    const int k = temp(iIndex);
    TempXpos[k] = Xpos;
    TempYpos[k] = Ypos;
    TempFacing[k] = Facing;
}

void ShipClass::subSetPositionToTemp(int16_t iIndex) {
    const int k = temp(iIndex);
    Xpos = TempXpos[k];
    Ypos = TempYpos[k];
    Facing = TempFacing[k];
}

void ShipClass::subClearAllTempPositions() {
    for (int k = 0; k <= 9; ++k) {
        // -1 marks a slot as holding no saved position.
        TempXpos[k] = -1;
        TempYpos[k] = -1;
        TempFacing[k] = -1;
    }
}
