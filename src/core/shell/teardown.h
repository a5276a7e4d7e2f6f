#pragma once
// Releasing a finished game.
class Game;

namespace modMainModule {

// Releases the game's ships and map features (when a game was set up), the
// backdrop anchor and the scenario's title and description; afterwards no game
// is loaded (iTurnNumber 0).
void subClearGameObjects(Game& g);

}  // namespace modMainModule
