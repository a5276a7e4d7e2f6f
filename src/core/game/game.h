#pragma once
// The game context: the module state of the running program (ships, scenario,
// strategies, options, selectors, view state, sensor and fired-weapon tables)
// and the services through which the core reaches the outside. A test builds
// a fresh Game; nothing is shared between two Game objects.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "files/scenario_file.h"
#include "files/strategy_file.h"
#include "rules/dice.h"
#include "rules/ship.h"
#include "game/services.h"

// A map feature (planet, asteroid, station).
struct MapElementClass {
    uint8_t ID = 0;
    int16_t Xpos = 0;
    int16_t Ypos = 0;
    int16_t IconWidth = 0;
    int16_t IconHeight = 0;
    bool BlocksMovementFlag = false;
    bool BlocksWeaponsFlag = false;
    std::string FileName;
    bool Visible = false;
};

// Services the game talks to. Unset pointers fall back to the quiet bases.
struct Services {
    IMapDisplay* map = nullptr;
    IScreens* screens = nullptr;
    ISoundPlayer* sound = nullptr;
    IPacer* pacer = nullptr;
    ISettingsStore* settings = nullptr;
    IComputerOpponent* ai = nullptr;
    IProcess* process = nullptr;
};

class Game {
public:
    Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // ---- Services -------------------------------------------------------------
    IMapDisplay& map() const { return svc.map ? *svc.map : quietMap_; }
    IScreens& screens() const { return svc.screens ? *svc.screens : quietScreens_; }
    ISoundPlayer& sound() const { return svc.sound ? *svc.sound : quietSound_; }
    IPacer& pacer() const { return svc.pacer ? *svc.pacer : quietPacer_; }
    ISettingsStore& settings() const { return svc.settings ? *svc.settings : quietSettings_; }
    IComputerOpponent& ai() const { return svc.ai ? *svc.ai : quietAi_; }
    IProcess& process() const { return svc.process ? *svc.process : quietProcess_; }
    Services svc;

    // The dice: every draw of the game goes through fnRandom.
    Dice dice;
    double fnRandom(double n) { return dice.fnRandom(n); }

    // ---- Data folders ---------------------------------------------------------
    // Sets the program folder and the data folders under it.
    void SetProgramFolder(const std::filesystem::path& programFolder);
    std::filesystem::path sProgramPath;
    std::filesystem::path sShipsPath, sSoundsPath, sBmpsPath, sScenariosPath, sStrategiesPath, sSystemPath;

    // ---- Ships ----------------------------------------------------------------
    std::array<ShipClass, 21> Ships;
    uint8_t byNumShips = 0;
    // Gives every slot a new, all-zero ship (a new battle).
    void ResetShips();

    // ---- Scenario, map features, strategies ------------------------------------
    ScenarioRecord ScenarioData;
    std::array<MapElementClass, 10> MapElements;
    MapElementClass BackdropAnchor;
    std::array<StrategyRecord, 21> Strategies;
    // File name (with extension, without folder) of the scenario chosen for the next game.
    std::string sScenarioFileName;
    // The folder that holds it when the player browsed to it; empty: the scenarios folder.
    std::filesystem::path sScenarioFolder;

    // ---- Game state -----------------------------------------------------------
    uint8_t byNumSides = 0;
    uint8_t bySideShipsLeft[4] = {};  // 255 = side eliminated
    bool bSideEscaped[4] = {};
    bool bGameOver = false;
    bool bReturnToMenu = false;
    int16_t iTurnNumber = 0;
    int16_t iCurPhase = 0;      // -1 during power allocation, then 0..byLastPhase
    uint8_t byLastPhase = 4;    // 4, or 2 with three phases
    uint8_t byGameMode = 0;     // 0 PLAY, 1 OBSERVE, 2 breeding
    uint8_t byGameStage = 0;    // 0 set-up, 1 power, 2 movement, 3 announce fire, 4 resolve fire
    bool bHasMoved[21] = {};
    bool bHasAnnounced[21] = {};
    bool bOfficerReportPending[21] = {};

    // Ship selectors: the ship the next screen acts on.
    uint8_t byAllocShip = 0, byMovingShip = 0, byFiringShip = 0, byStatusReportShip = 0, byScannerShip = 0,
            byRepairShip = 0, byTacticalShip = 0;
    uint8_t dlgLog_LogShipID = 0;
    uint8_t byTacticalHighlightShip = 99;  // 99 = no ship marked on the tactical map

    // ---- Sensor knowledge (observer, target) ----------------------------------
    bool bKnowsHull[21][21] = {}, bKnowsPower[21][21] = {}, bKnowsCrew[21][21] = {}, bKnowsShields[21][21] = {},
         bKnowsBeams[21][21] = {}, bKnowsTorps[21][21] = {}, bKnowsSystems[21][21] = {};
    int16_t iLastKnownHull[21][21] = {}, iLastKnownPower[21][21] = {}, iLastKnownCrew[21][21] = {};

    // ---- Weapons fired this turn (ship, weapon) --------------------------------
    bool bBeamFired[21][17] = {};
    bool bTorpFired[21][17] = {};

    // ---- Map view state ---------------------------------------------------------
    int16_t iMapOffsetX = 0, iMapOffsetY = 0;
    uint8_t byMapScaleX = 46, byMapScaleY = 50;
    int16_t iMapOriginX = 15, iMapOriginY = 14;
    int16_t iScreenWidthPx = 1024, iScreenHeightPx = 768;
    bool ShowShipNamesFlag = false, ShowMovesFlag = false, ShowHexesOnMapFlag = false, ShowStatusBarsFlag = false;
    bool bShowTargetHighlight = false;       // the map marks byFiringShip's WeaponTargetID

    // ---- Options (stored) -------------------------------------------------------
    int16_t optDamageOutputSpeedMilSec = 0;
    int16_t optStandardPauseMSec = 0;
    bool optPieceSlide = false;
    bool optBackdropEnabled = false;
    std::string optBackdropFileName;
    int32_t optHexColor = 0;
    uint8_t optSlideSpeed = 0;
    bool optShowWeaponFireOutputDialog = false;
    bool optFivePhases = false;
    bool optEnableSkillPhase = false;
    bool optCasualtiesProportionalToSuperstructure = false;
    bool optShowWeaponAnimations = false;
    // ---- Options (not stored) ----------------------------------------------------
    bool optStackingAllowed = false;
    bool optUseBeamPlus2Range = false;
    bool optUseBeamPlus3Range = false;
    uint8_t optGeneralCTH = 0;
    bool flagSkipDamageOutputPause = false;
    bool optTHModAttackerSpeed = false;
    bool optTHModTargetSpeed = false;
    bool optVerboseDamageOutput = false;

    // ---- Computer movement search ------------------------------------------------
    // Saved positions and facings (by ship). All 16-bit, so a copy gives back
    // exactly what it took (a ship off the left edge after an escape move included).
    int16_t byStartXpos[21] = {}, byStartYpos[21] = {}, byStartFacing[21] = {};
    int16_t iSimXpos1[21] = {}, iSimYpos1[21] = {}, bySimFacing1[21] = {};
    int16_t iSimXpos2[21] = {}, iSimYpos2[21] = {}, bySimFacing2[21] = {};
    // Worker threads of the search: 0 = the processors the process may use (at most 8).
    uint8_t iAISearchThreads = 0;
    // Evaluations the search has made since the game began (for measurements).
    uint64_t lAIEvaluations = 0;
    // The threads the last search ran on, its own included (for measurements).
    uint8_t iAISearchThreadsUsed = 0;

    // ---- Breeding counters -------------------------------------------------------
    int16_t iBreedRound = 0;
    uint8_t byBredShip = 0;
    std::array<int16_t, 21> iBreedScore{};       // last score of each slot
    std::array<uint8_t, 21> byBreedCandidate{};  // 255 marks a parent candidate

private:
    static IMapDisplay quietMap_;
    static IScreens quietScreens_;
    static ISoundPlayer quietSound_;
    static IPacer quietPacer_;
    static ISettingsStore quietSettings_;
    static IComputerOpponent quietAi_;
    static IProcess quietProcess_;
};
