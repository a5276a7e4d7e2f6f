/*
 * Builds a battle from a scenario file in a fixed order. The scenario and every ship file it names
 * are read and checked first. Only then is the running state reset, the map features placed, the
 * ships set up in their slots, sensor knowledge seeded and each ship's default strategy loaded.
 * Every refusal goes through one helper, so a refused set-up always shows one message, sets
 * g.bReturnToMenu and returns ReturnToMenu. A ship file that fails after the check drops every
 * ship again before the refusal.
 */
#include "shell/setup.h"

#include <stdexcept>

#include "ai/strategy.h"
#include "files/paths.h"
#include "files/record_io.h"
#include "rules/assessments.h"
#include "rules/main_module.h"
#include "game/game.h"
#include "rules/ship.h"

namespace modGameSequence {

namespace {
// The single exit for every refusal. The caller always sees the ReturnToMenu result and
// g.bReturnToMenu together, after one message box that begins with the fixed lead-in.
SetupResult refuse(Game& g, const std::string& why) {
    g.screens().MessageBox("This scenario cannot be played: " + why);
    g.bReturnToMenu = true;
    return SetupResult::ReturnToMenu;
}
}  // namespace

bool fnIsSlotUsed(const ScenarioShipSlot& slot) { return slot.ShipFileName != "NONE" && slot.SideNumber != 0; }

MapElementClass fnMapElementFromSlot(const ScenarioMapElementSlot& slot, uint8_t id) {
    MapElementClass e;
    e.ID = id;
    e.FileName = slot.FileName;
    e.Xpos = slot.Xpos;
    e.Ypos = slot.Ypos;
    e.BlocksMovementFlag = slot.BlocksMovementFlag;
    e.BlocksWeaponsFlag = slot.BlocksWeaponsFlag;
    return e;
}

// Checks the slots in order and returns the first problem found. `used` counts the used slots seen
// so far, so a used slot is packed only while its index equals that count. For example, with slots
// 0 and 2 used, slot 2 sees used == 1 and is refused.
std::string fnScenarioProblem(const ScenarioRecord& rec) {
    int used = 0;
    bool sides[5] = {};
    for (int i = 0; i < 20; ++i) {
        const auto& s = rec.ShipSlots[i];
        if (!fnIsSlotUsed(s)) continue;
        const std::string slot = "ship slot " + std::to_string(i + 1);
        if (i != used) return "the ships must fill the slots from the first one without gaps (" + slot + ").";
        ++used;
        if (s.SideNumber > 4) return slot + " has side " + std::to_string(s.SideNumber) + " (sides are 1 to 4).";
        // X must be even and at most 54, and Y at most 66. The movement phase treats a row past 66
        // as having left the map.
        if (s.Xpos > 54 || s.Xpos % 2 != 0 || s.Ypos > 66)
            return slot + " stands outside the map (" + std::to_string(s.Xpos) + ", " + std::to_string(s.Ypos) + ").";
        if (s.Facing < 1 || s.Facing > 6) return slot + " has facing " + std::to_string(s.Facing) + " (facings are 1 to 6).";
        sides[s.SideNumber] = true;
    }
    if (used == 0) return "it holds no ship.";
    // sides[] is indexed by the scenario's side number, 1 to 4, so its true entries count the
    // distinct sides. Ships on sides 1, 1 and 3 give two sides.
    int nSides = 0;
    for (bool b : sides) nSides += b ? 1 : 0;
    if (nSides < 2) return "its ships must stand on at least two sides.";
    return {};
}

SetupResult subSetupGame(Game& g) {
    // The scenario is read and checked first, so a refused file changes nothing.
    ScenarioRecord rec{};
    // An empty scenario folder falls back to the general scenarios path.
    const auto& folder = g.sScenarioFolder.empty() ? g.sScenariosPath : g.sScenarioFolder;
    const auto file = paths::safeJoin(folder, g.sScenarioFileName);
    recio::ReadStatus read;
    // When safeJoin yields nothing, no read is attempted, and the default-constructed status goes
    // on to the checks below.
    if (file) read = readScenarioFile(*file, rec);
    // A damaged file gets its own message, so it is tested before the plain unreadable case.
    if (read.damaged()) return refuse(g, recio::damageMessage("scenario file", g.sScenarioFileName, read));
    if (!read) return refuse(g, "the file \"" + g.sScenarioFileName + "\" could not be read.");
    if (const std::string why = fnScenarioProblem(rec); !why.empty()) return refuse(g, why);
    // Every ship file is checked before any ship is set up or announced as missing.
    for (const auto& slot : rec.ShipSlots)
        if (fnIsSlotUsed(slot))
            if (const std::string why = fnLookUpShipFile(g, slot.ShipFileName).problem; !why.empty())
                return refuse(g, why);

    // The objective flags and side colours of play come from this scenario.
    g.ScenarioData = rec;

    // The running state changes only from here on; everything above only reads.
    subResetGameState(g);

    g.screens().ShowBackground();

    // All ten map-element slots are rewritten, so no feature of an earlier game lingers. A slot
    // with an empty file name is kept but hidden.
    for (int i = 0; i < 10; ++i) {
        const auto& slot = rec.MapElementSlots[i];
        auto& e = g.MapElements[i];
        e = fnMapElementFromSlot(slot, static_cast<uint8_t>(i));
        e.Visible = !slot.FileName.empty();
    }
    modMainModule::subSetupMapElements(g);

    g.ResetShips();
    // All 20 slots are visited. An unused slot gets Status 8, the same status the turn gives to
    // escaped and destroyed ships.
    for (int i = 0; i < 20; ++i) {
        const auto& slot = rec.ShipSlots[i];
        auto& ship = g.Ships[i];
        if (fnIsSlotUsed(slot)) {
            ++g.byNumShips;
            // bySideShipsLeft is indexed from 0 while scenario sides run 1 to 4, hence the minus
            // one. byNumSides becomes the highest side number used, so with sides 1 and 3 it is 3,
            // and side 2 has zero ships.
            ++g.bySideShipsLeft[slot.SideNumber - 1];
            if (slot.SideNumber > g.byNumSides) g.byNumSides = slot.SideNumber;
            std::string fileName = slot.ShipFileName;
            try {
                ship.SetupShip(static_cast<uint8_t>(i), fileName, 1, static_cast<uint8_t>(slot.SideNumber - 1),
                               slot.Xpos, slot.Ypos, slot.Facing);
            } catch (const std::runtime_error& e) {
                // A ship file that changed since the check: no battle is left half set up.
                subAbandonShips(g);
                return refuse(g, e.what());
            }
            ship.ShipName = slot.ShipName;
            ship.CaptName = slot.CaptName;
            // In modes 1 and 2, every ship that starts in play gets Controller 0. The turn code
            // runs Controller 1 as a human ship and any other value as a computer ship.
            if ((g.byGameMode == 1 || g.byGameMode == 2) && ship.Status == 0) ship.Controller = 0;
        } else {
            ship.Status = 8;
        }
        ship.HasEscapedFlag = false;
    }

    // Only mode 0 shows the controller screen.
    if (g.byGameMode == 0) g.screens().ControllerScreen();
    g.screens().RefreshBackground();

    // Seeding reads byNumShips and each ship's maxima, so it must follow the ship loop.
    subSeedSensorKnowledge(g);

    std::string damagedStrategy;
    for (uint8_t i = 0; i < g.byNumShips; ++i) {
        const recio::ReadStatus st = modMainModule::subReadStrategyFile(g, i, "default");
        // Every ship reads the same default file, so only the first damage message is kept for the
        // single notice below.
        if (st.damaged() && damagedStrategy.empty()) damagedStrategy = recio::damageMessage("strategy file", "default.str", st);
        // Each ship's strategy gets the default weights whatever the read returned.
        modMainModule::subSetDefaultStrategyWeights(g.Strategies[i]);
    }
    // Said once for the game, not once per ship.
    if (!damagedStrategy.empty())
        g.screens().MessageBox("The computer plays with its built-in default strategy, because " + damagedStrategy);
    return SetupResult::Ready;
}

void subResetGameState(Game& g) {
    g.bGameOver = false;
    g.byGameStage = 0;
    g.byTacticalHighlightShip = 99;
    g.byMapScaleX = 46;
    g.byMapScaleY = 50;
    g.iMapOriginX = 15;
    g.iMapOriginY = 14;
    g.byNumShips = 0;
    for (int s = 0; s < 4; ++s) {
        g.bSideEscaped[s] = false;
        g.bySideShipsLeft[s] = 0;
    }
    g.byNumSides = 0;
    g.iTurnNumber = 1;
}

// Clears only the ships and their counters. The map features and ScenarioData written earlier stay
// as they are.
void subAbandonShips(Game& g) {
    g.ResetShips();
    g.byNumShips = 0;
    g.byNumSides = 0;
    for (auto& left : g.bySideShipsLeft) left = 0;
}

// Only the first byNumShips rows and columns are written. Hull and power start at each target's
// maxima, and crew starts at 100. The scanner aim comes last, after every value is seeded.
void subSeedSensorKnowledge(Game& g) {
    for (int o = 0; o < g.byNumShips; ++o)
        for (int t = 0; t < g.byNumShips; ++t) {
            g.iLastKnownHull[o][t] = g.Ships[t].MaxHull;
            g.iLastKnownCrew[o][t] = 100;
            g.iLastKnownPower[o][t] = g.Ships[t].MaxPower;
        }
    for (uint8_t i = 0; i < g.byNumShips; ++i) g.Ships[i].ScannerTargetID = modAssessments::fnGetNearestEnemy(g, i);
}

}  // namespace modGameSequence
