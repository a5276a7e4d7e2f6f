#pragma once
// Game set-up: turns the chosen scenario file into a battle ready for its first turn.
#include <string>

#include "files/scenario_file.h"

class Game;
struct MapElementClass;

namespace modGameSequence {

enum class SetupResult {
    Ready,         // the battle is set up; play its turns
    ReturnToMenu,  // the scenario was refused (a message was shown); back to the main menu
};

// Sets up the game from g.sScenarioFileName in g.sScenarioFolder (the scenarios
// folder when that is empty) for g.byGameMode.
// A scenario file that cannot be read or played is refused with a message
// before anything of the running state changes, and g.bReturnToMenu is set.
// A ship file that is damaged or cannot be read, or one missing together with
// the placeholder ship, is refused as well, leaving no ship set up; a missing
// ship file alone is announced and played as the placeholder ship.
SetupResult subSetupGame(Game& g);

// The per-game state every set-up starts from: no game over, stage 0, the
// set-up zoom and origin, turn 1, no ships, sides or escapes.
void subResetGameState(Game& g);

// Drops every ship after a failed set-up, so no battle is left half set up.
void subAbandonShips(Game& g);

// Seeds the last-known sensor values with the full values and aims every
// ship's sensors at its nearest enemy.
void subSeedSensorKnowledge(Game& g);

// Why a scenario cannot be played, or "" when it can: no ship, ships on fewer
// than two sides, used slots not packed from slot 0, a side, position or facing
// out of range.
std::string fnScenarioProblem(const ScenarioRecord& rec);

// A fresh map feature from its scenario slot (not yet visible), numbered `id`.
MapElementClass fnMapElementFromSlot(const ScenarioMapElementSlot& slot, uint8_t id);

// A ship slot is used when its ship file is not "NONE" (exact) and its side is not 0.
bool fnIsSlotUsed(const ScenarioShipSlot& slot);

}  // namespace modGameSequence
