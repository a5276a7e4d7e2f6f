/*
 * Declares the per-ship state object and the ship-file lookup that set-up uses. Plain public
 * fields carry the scalar state that other rule code reads and writes directly. The fixed-size
 * per-mount, per-shield, per-phase and per-system arrays stay private behind Get and Let
 * accessors, whose index helpers throw std::out_of_range through shipIndexError. Each ship holds a
 * non-owning Game pointer for dice, turn and phase numbers, the map and the screens. Set-up, crew
 * skills and map centring throw std::logic_error when it is null. A ship becomes usable once
 * SetupShip has copied a ShipFileRecord into it.
 */
#pragma once
// ShipClass: the state of one warship in a battle and the rules that change it.
// Members are implemented by area:
//   ship.cpp           set-up, accessors, log, temporary positions
//   ship_movement.cpp  steps, turns, slides, move tests, moves per phase
//   ship_damage.cpp    shields, damage queue, damage charts, system damage, casualties
//   ship_power.cpp     power transfers, weapon readiness, weapon choice
//   ship_repair.cpp    repairs
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "files/ship_file.h"

// Only pointers and references to Game appear here, so a declaration suffices.
class Game;

// The ship file a scenario slot names, as set-up will use it: its record, or
// the placeholder ship's when the file is missing, or why neither can be used
// (a damaged file, a file that is there but cannot be read, a missing file
// without an intact placeholder).
struct ShipFileLookup {
    // Filled from the slot's file or from the placeholder's; its contents are meaningful only
    // while problem is empty.
    ShipFileRecord rec;
    // True whenever the slot's file was missing, even when the placeholder could not be used
    // either.
    bool placeholder = false;
    std::string problem;  // "" when `rec` holds the ship to set up
};
// Reads from the disk only; the game is not changed, and no message is shown.
ShipFileLookup fnLookUpShipFile(const Game& g, const std::string& FileName);

// A bad index into a ship's arrays is a programming error: report it loudly.
[[noreturn]] void shipIndexError(const char* what, long index);

class ShipClass {
public:
    // A ship built without a game can still log (with turn 0), but SetupShip, SetupCrewSkills and
    // CenterMapOnThisShip throw std::logic_error.
    explicit ShipClass(Game* game = nullptr) : g(game) {}

    Game* game() const { return g; }

    // ---- Public variables, in declaration order ------------------------------
    float sngWeaponDamageFactor = 0;
    float sngDefenseFactor = 0;
    std::string sClassRomanNumeral;
    std::string sClassType;
    uint8_t byLastSystemRepaired = 0;
    uint8_t byLastWeaponRepaired = 0;
    uint8_t Skill_EngineerWarpDriveTech = 0;
    uint8_t Skill_EngineerEngineering = 0;
    uint8_t Skill_ScienceSensors = 0;
    uint8_t Skill_ScienceShieldTech = 0;
    uint8_t Skill_ScienceDamageControl = 0;
    uint8_t Skill_ScienceCommunications = 0;
    uint8_t Skill_HelmWeaponTech = 0;
    uint8_t Skill_HelmStarshipHelmOperation = 0;
    uint8_t Skill_MedicalOfficer = 0;
    int16_t CrewEfficiency = 0;
    uint8_t helm_mod = 0;
    uint8_t TacticalAdvantage = 0;
    std::string IconName;
    std::string ClassName;
    uint8_t MaxPower = 0;
    uint8_t MaxHull = 0;
    uint8_t MoveRatioPwr = 0;
    uint8_t MoveRatioMove = 0;
    uint8_t ShieldRatioPwr = 0;
    uint8_t ShieldRatioPts = 0;
    uint8_t Beams = 0;
    uint8_t Torps = 0;
    std::string BeamSound;
    std::string TorpSound;
    std::string ButtonMainSound;
    std::string PainSound;
    std::string DeathSound;
    int32_t BeamColor = 0;  // &H00BBGGRR
    int32_t TorpColor = 0;
    uint8_t DamageChart = 0;
    uint8_t StressChart1 = 0;
    uint8_t StressChart2 = 0;
    uint8_t CloakingPowerRequirement = 0;
    uint8_t IDNumber = 0;
    // SetupShip stores the caller's value unchanged.
    uint8_t Controller = 0;  // 0 computer, 1 human
    uint8_t Side = 0;        // 0..3
    std::string CaptName;
    std::string ShipName;
    uint8_t CaptSkill = 0;
    // Map coordinates; fnGetRange and fnGetShieldFacing take their differences.
    int16_t Xpos = 0;
    int16_t Ypos = 0;
    // fnGetShieldFacing reduces this modulo 6 when choosing a shield.
    int16_t Facing = 0;
    // SetupShip starts it at MaxPower.
    int16_t CurPower = 0;
    int16_t CurHull = 0;
    // Percentage of crew lost. CrewDamaged adds at most 5 per call, and the log shows the crew as
    // 100 minus this.
    int16_t Casualties = 0;
    uint8_t MovementPoints = 0;
    uint8_t PowerToMovement = 0;
    // fnTestIsInGame is true only for 0.
    uint8_t Status = 0;  // 0 in play, 1 engines out, 2 destroyed, 4 crew lost, 8 out of play
    uint8_t byStatus_WPG = 0;
    uint8_t byTimesHit_WPG = 0;
    uint8_t byStatus_Sensors = 0;
    uint8_t byTimesHit_Sensors = 0;
    uint8_t byStatus_Communications = 0;
    uint8_t byTimesHit_Communications = 0;
    uint8_t byStatus_SPG = 0;
    uint8_t byTimesHit_SPG = 0;
    uint8_t byStatus_MPC = 0;
    uint8_t byTimesHit_MPC = 0;
    uint8_t ScannerTargetID = 0;
    uint8_t WeaponTargetID = 0;
    // SetupShip sets 100; CrewDamaged changes Casualties, not this.
    uint8_t Crew = 0;
    bool IsFiring = false;
    int16_t AllocPwr = 0;
    int16_t PwrToMove = 0;
    bool HasEscapedFlag = false;
    int16_t RealMovesForTurn = 0;
    bool flagEngineeringDown = false;
    uint8_t SkillBonus_Power = 0;
    uint8_t SkillBonus_Shield = 0;
    uint8_t SkillBonus_HelmMod = 0;

    // ---- Public members ------------------------------------------------------
    bool fnTestCanBeamFire(uint8_t byBeamID);
    bool fnTestCanTorpFire(uint8_t byTorpID);
    int16_t DetermineCasualtyTHModifier() const;
    std::string GetLogEntryUpperBound() const;
    std::string GetLogEntry(int16_t i) const;
    // Throws std::out_of_range for an index past the log; it never appends.
    void LetLogEntry(int16_t i, const std::string& LogStr);

    // beam() accepts 0..16, matching the 17-element mount arrays.
    uint8_t GetBeamAcc(uint8_t i) const { return BeamAcc[beam(i)]; }
    uint8_t GetBeamArc(uint8_t i) const { return BeamArc[beam(i)]; }
    uint8_t GetBeamMaxPwr(uint8_t i) const { return BeamMaxPwr[beam(i)]; }
    uint8_t GetShieldRePowerAmount(uint8_t i) const { return ShieldRePowerAmount[shield(i)]; }
    // Keeps the low 8 bits of amt; for example, 300 is stored as 44.
    void LetShieldRePowerAmount(uint8_t i, int16_t amt) { ShieldRePowerAmount[shield(i)] = static_cast<uint8_t>(amt & 0xFF); }
    uint8_t GetBeamOpt(uint8_t i) const { return BeamOpt[beam(i)]; }
    uint8_t GetBeamPlus2Range(uint8_t i) const { return BeamPlus2Range[beam(i)]; }
    uint8_t GetBeamPlus3Range(uint8_t i) const { return BeamPlus3Range[beam(i)]; }
    uint8_t GetbyStatus_Beam(uint8_t i) const { return byStatus_Beam[beam(i)]; }
    uint8_t GetCurBeamPwr(uint8_t i) const { return CurBeamPwr[beam(i)]; }
    // Torpedo arrays have the same 17 elements, so the beam index check serves them too.
    uint8_t GetCurTorpPwr(uint8_t i) const { return CurTorpPwr[beam(i)]; }
    uint8_t GetbyStatus_ShieldGenerator(uint8_t i) const { return byStatus_ShieldGenerator[shield(i)]; }
    bool GetTorpToFire(uint8_t i) const { return TorpToFire[beam(i)]; }
    bool GetBeamToFire(uint8_t i) const { return BeamToFire[beam(i)]; }
    // Stores only the low 8 bits of amt, as LetShieldRePowerAmount does.
    void LetShieldAllocatedPower(uint8_t i, int16_t amt) { ShieldAllocatedPower[shield(i)] = static_cast<uint8_t>(amt & 0xFF); }
    uint8_t GetShieldAllocatedPower(uint8_t i) const { return ShieldAllocatedPower[shield(i)]; }
    uint8_t GetbyStatus_Torp(uint8_t i) const { return byStatus_Torp[beam(i)]; }
    // Accepts 0..6; SetupShip fills only 0..5.
    uint8_t GetMaxShieldPwr(int16_t i) const { return MaxShieldPwr[shield(i)]; }
    // phase() accepts 0..7, the eight elements of MovesForPhase.
    int16_t GetMovesForPhase(int16_t i) const { return MovesForPhase[phase(i)]; }
    int16_t GetShield(uint8_t i) const { return Shield[shield(i)]; }
    uint8_t GetTorpAcc(uint8_t i) const { return TorpAcc[beam(i)]; }
    uint8_t GetTorpArc(uint8_t i) const { return TorpArc[beam(i)]; }
    uint8_t GetTorpArmPwr(uint8_t i) const { return TorpArmPwr[beam(i)]; }
    uint8_t GetTorpDam(uint8_t i) const { return TorpDam[beam(i)]; }
    void LetbyStatus_Beam(uint8_t i, uint8_t n) { byStatus_Beam[beam(i)] = n; }
    // The value is held in 8 bits and read back widened to int16_t.
    void LetMovesForPhase(int16_t i, uint8_t amt) { MovesForPhase[phase(i)] = amt; }
    void LetbyStatus_Torp(uint8_t i, uint8_t n) { byStatus_Torp[beam(i)] = n; }
    void LetTorpToFire(uint8_t i, bool flag) { TorpToFire[beam(i)] = flag; }
    void LetBeamToFire(uint8_t i, bool flag) { BeamToFire[beam(i)] = flag; }
    void LetCurBeamPwr(uint8_t i, uint8_t amt) { CurBeamPwr[beam(i)] = amt; }
    void LetCurTorpPwr(uint8_t i, uint8_t amt) { CurTorpPwr[beam(i)] = amt; }
    // Stored as given, with no limit against MaxShieldPwr.
    void LetShield(uint8_t i, int16_t amt) { Shield[shield(i)] = amt; }
    void LetbyStatus_ShieldGenerator(uint8_t i, uint8_t StatusFlag) { byStatus_ShieldGenerator[shield(i)] = StatusFlag; }

    // Movement (ship_movement.cpp)
    bool MoveForward();
    bool fnIsMoveValid(uint8_t nMoveNumber);
    void MoveShip(uint8_t move_type);
    uint8_t SlidePort();
    uint8_t SlideStarb();
    uint8_t TurnLeft();
    uint8_t TurnRight();

    // Set-up (ship.cpp). `FileName` is replaced by "PlaceholderForMissing" when
    // the ship file is missing. Throws std::runtime_error, saying why, when the
    // file is damaged, is there but cannot be read, or is missing without an
    // intact placeholder ship.
    void SetupShip(uint8_t ID, std::string& FileName, uint8_t control, uint8_t newside, uint8_t x, uint8_t y,
                   uint8_t newfacing);
    // CaptSkill and CrewEfficiency are rolled only while zero; the nine department skills are
    // rerolled on every call.
    void SetupCrewSkills();
    // The value is capped at 5 in place, so the caller sees the amount actually applied.
    void CrewDamaged(uint8_t& Damage);
    // Moves per phase (ship_movement.cpp)
    void InitMovesPerPhase();

    // Damage (ship_damage.cpp)
    uint8_t DetermineCasualtiesPerSuperstructure();
    bool DetermineIfAllBeamsDestroyed();
    bool DetermineIfAllTorpsDestroyed();
    uint8_t ApplyInternalDamage(int16_t Damage, int16_t ShieldID);  // returns Status
    void fnDamage_EnginesAndSuperstructure(int16_t Damage);
    void fnDamage_Engineering(int16_t Damage);
    void ReduceShield(uint8_t i, uint8_t dam);
    void fnDamage_ShieldGenerator(int16_t shld, int16_t iDamage);
    void fnDamage_Superstructure(int16_t amt, float Modifier);
    void fnDamage_Beam(int16_t iDamage, uint8_t byFacing);
    void fnDamage_Engines(int16_t amt);
    void fnDamage_Sensors(int16_t iDamage, bool bLogDamage = false);
    void fnDamage_Communications(int16_t iDamage, bool bLogDamage = false);
    void fnDamage_Bridge(int16_t Damage);
    void fnDamage_Torpedo(int16_t iDamage, uint8_t byFacing);

    // Power (ship_power.cpp)
    void TransferPwrToMovement(uint8_t amt);
    void TransferPwrToBeam(uint8_t amt, uint8_t num);
    void TransferPwrToTorp(uint8_t num);
    void TransferPwrToShield(uint8_t amt, uint8_t num);
    void subLogPowerAllocation();

    // Writes the game's map offsets from this ship's position and picture width.
    void CenterMapOnThisShip();

    // The log. The std::string& forms write the shortened text back to the caller.
    void OutputDamageToMapForm(std::string& str) { AddEntryToLog(str); }
    void OutputDamageToMapForm(std::string_view str) { AddEntryToLog(str); }
    void AddEntryToLog(std::string& StrToWrite);
    // Works on a copy, so the caller's text is left as it was.
    void AddEntryToLog(std::string_view StrToWrite) { std::string s(StrToWrite); AddEntryToLog(s); }
    // Includes the two empty leading entries.
    const std::vector<std::string>& LogLines() const { return LogEntries; }

    // Damage queue (ship_damage.cpp)
    void AddDamageScript(int16_t amt, uint8_t TargShield);
    void PlayAndClearDamageScripts();
    // After set-up this holds two empty entries.
    const std::vector<std::string>& DamageScriptList() const { return DamageScripts; }

    // Move tests (ship_movement.cpp)
    bool fnTestMoveForward();
    bool fnTestMoveDblForward();
    bool fnTestMoveForwardSlidePort();
    bool fnTestMoveForwardSlideStarb();

    std::string fnGetBeamTypeName(uint8_t byBeamNumber) const { return BeamTypeName[beam(byBeamNumber)]; }
    std::string fnGetTorpTypeName(uint8_t byBeamNumber) const { return TorpTypeName[beam(byBeamNumber)]; }
    std::string fnGetMountedBeamType_Name(int k) const { return MountedBeamType_Name[type(k)]; }
    // The numeric mounted-type values come back as decimal text through std::to_string.
    std::string fnGetMountedBeamType_FiringChart(int k) const { return std::to_string(MountedBeamType_FiringChart[type(k)]); }
    std::string fnGetMountedBeamType_MaxPower(int k) const { return std::to_string(MountedBeamType_MaxPower[type(k)]); }
    std::string fnGetMountedBeamType_BeamPlus1Range(int k) const { return std::to_string(MountedBeamType_BeamPlus1Range[type(k)]); }
    std::string fnGetMountedBeamType_BeamPlus2Range(int k) const { return std::to_string(MountedBeamType_BeamPlus2Range[type(k)]); }
    std::string fnGetMountedBeamType_BeamPlus3Range(int k) const { return std::to_string(MountedBeamType_BeamPlus3Range[type(k)]); }
    std::string fnGetMountedTorpType_Name(int k) const { return MountedTorpType_Name[type(k)]; }
    std::string fnGetMountedTorpType_FiringChart(int k) const { return std::to_string(MountedTorpType_FiringChart[type(k)]); }
    std::string fnGetMountedTorpType_ArmPower(int k) const { return std::to_string(MountedTorpType_ArmPower[type(k)]); }
    std::string fnGetMountedTorpType_Damage(int k) const { return std::to_string(MountedTorpType_Damage[type(k)]); }
    int16_t fnGetShieldPoints_BeforeSPGDamage(int16_t iShieldID) const { return ShieldPointsBeforeSPGDamage[shield(iShieldID)]; }
    uint8_t fnGetTimesHit_Sensors() const { return byTimesHit_Sensors; }
    bool fnGetCanWeaponsBeFired();
    int16_t fnGetModifiedCrewEfficiency();

    // Repairs (ship_repair.cpp)
    bool fnRepair_System(uint8_t bySystemID, uint8_t bySubSystemID = 0);
    bool fnRepair_Beam(uint8_t iBeamID);
    bool fnRepair_Torpedo(uint8_t byTorpID);
    void fnClearJustDamagedFlags();
    void fnAI_DoRepairs();
    bool fnNeedsRepair();

    bool fnCanHitShip(uint8_t byTargetShipID);

    // system() accepts 0..8, the nine elements of the repair counter.
    int16_t GetConsecutiveTimesSystemRepaired(uint8_t bySystemID) const { return ConsecutiveTimesSystemRepaired[system(bySystemID)]; }
    int16_t GetConsecutiveTimesShieldRepaired(uint8_t byShieldID) const { return ConsecutiveTimesShieldRepaired[shield(byShieldID)]; }
    int16_t GetConsecutiveTimesBeamRepaired(uint8_t byBeamID) const { return ConsecutiveTimesBeamRepaired[beam(byBeamID)]; }
    int16_t GetConsecutiveTimesTorpRepaired(uint8_t byTorpID) const { return ConsecutiveTimesTorpRepaired[beam(byTorpID)]; }

    void subSaveTempPosition(int16_t iIndex);
    void subSetPositionToTemp(int16_t iIndex);
    void subClearAllTempPositions();

    int16_t fnGetCurBeamDamage(uint8_t byBeamID);
    void subChooseWeaponsToFire();
    int16_t fnDetermineNumberOfEnemies();
    // Any nonzero Status, single flag or combined, means out of the game.
    bool fnTestIsInGame() const { return Status == 0; }

    // Values the set-up copies that no accessor of the original exposes by name.
    uint8_t GetMountedBeamType_MaxPower(int k) const { return MountedBeamType_MaxPower[type(k)]; }

private:
    // Damage (ship_damage.cpp)
    void fnDamage_ShieldPowerGrid(int16_t iDamage);
    void fnDamage_WeaponryPowerGrid(int16_t iDamage);
    void fnDamage_ManeuverPowerConverter(int16_t iDamage);
    bool fnAnyBeamCoversFacing(uint8_t byFacing);
    bool fnAnyTorpCoversFacing(uint8_t byFacing);
    bool fnBeamCoversFacing(uint8_t byBeam, uint8_t byFacing);
    bool fnTorpCoversFacing(uint8_t byTorp, uint8_t byFacing);
    // Repairs (ship_repair.cpp)
    void subResetConsecutiveRepairCounters();

    // Checked indices for the private arrays.
    static int beam(long i) { if (i < 0 || i > 16) shipIndexError("weapon mount", i); return static_cast<int>(i); }
    static int shield(long i) { if (i < 0 || i > 6) shipIndexError("shield", i); return static_cast<int>(i); }
    static int phase(long i) { if (i < 0 || i > 7) shipIndexError("phase", i); return static_cast<int>(i); }
    static int system(long i) { if (i < 0 || i > 8) shipIndexError("system", i); return static_cast<int>(i); }
    static int type(long k) { if (k < 0 || k > 2) shipIndexError("weapon type", k); return static_cast<int>(k); }
    // Accepts 0..10, the eleven temporary slots.
    static int temp(long k) { if (k < 0 || k > 10) shipIndexError("temporary position", k); return static_cast<int>(k); }

    // Not owned; ShipClass never deletes it, and copies of a ship share the same game.
    Game* g;

    // ---- Private arrays (declared ranges 0..N, so N + 1 elements) -----------
    int16_t TempXpos[11] = {}, TempYpos[11] = {}, TempFacing[11] = {};
    int16_t ConsecutiveTimesSystemRepaired[9] = {};
    int16_t ConsecutiveTimesBeamRepaired[17] = {};
    int16_t ConsecutiveTimesTorpRepaired[17] = {};
    int16_t ConsecutiveTimesShieldRepaired[7] = {};
    // Indices 0 and 1 stay empty; appended text starts at 2.
    std::vector<std::string> LogEntries;
    std::vector<std::string> DamageScripts;
    int16_t ShieldPointsBeforeSPGDamage[7] = {};
    uint8_t MaxShieldPwr[7] = {};
    std::string BeamTypeName[17];
    // A nonzero arc makes the mount count toward Beams in SetupShip.
    uint8_t BeamArc[17] = {};
    // Holds the mount type's FiringChart.
    uint8_t BeamAcc[17] = {};
    uint8_t BeamMaxPwr[17] = {};
    // Holds the mount type's BeamPlus1Range.
    uint8_t BeamOpt[17] = {};
    uint8_t BeamPlus2Range[17] = {};
    uint8_t BeamPlus3Range[17] = {};
    std::string TorpTypeName[17];
    uint8_t TorpArc[17] = {};
    uint8_t TorpAcc[17] = {};
    uint8_t TorpArmPwr[17] = {};
    uint8_t TorpDam[17] = {};
    // Elements 0 and 1 hold the file's two types; a mount of type t reads element t - 1.
    std::string MountedBeamType_Name[3];
    uint8_t MountedBeamType_FiringChart[3] = {}, MountedBeamType_MaxPower[3] = {}, MountedBeamType_BeamPlus1Range[3] = {},
            MountedBeamType_BeamPlus2Range[3] = {}, MountedBeamType_BeamPlus3Range[3] = {};
    std::string MountedTorpType_Name[3];
    uint8_t MountedTorpType_FiringChart[3] = {}, MountedTorpType_ArmPower[3] = {}, MountedTorpType_Damage[3] = {};
    int16_t Shield[7] = {};
    uint8_t ShieldAllocatedPower[7] = {};
    uint8_t MovesForPhase[8] = {};
    uint8_t CurBeamPwr[17] = {};
    uint8_t CurTorpPwr[17] = {};
    uint8_t byStatus_ShieldGenerator[7] = {};
    uint8_t byTimesHit_ShieldGenerator[7] = {};
    uint8_t byStatus_Beam[17] = {};
    uint8_t byStatus_Torp[17] = {};
    bool BeamToFire[17] = {};
    bool TorpToFire[17] = {};
    uint8_t ShieldRePowerAmount[7] = {};

    // Test fixtures reach the private arrays through this.
    friend struct ShipTestAccess;  // test fixtures set class values directly
};
