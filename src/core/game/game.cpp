/*
 * Defines the quiet service objects that Game's accessors fall back on when a Services pointer is
 * unset, fills the ship slots on construction, and builds every data folder from the program
 * folder.
 */
#include "game/game.h"

IMapDisplay Game::quietMap_;
IScreens Game::quietScreens_;
ISoundPlayer Game::quietSound_;
IPacer Game::quietPacer_;
ISettingsStore Game::quietSettings_;
IComputerOpponent Game::quietAi_;
IProcess Game::quietProcess_;

Game::Game() { ResetShips(); }

void Game::ResetShips() {
    // Each slot gets a new ShipClass bound to this game, which replaces any ship from an earlier
    // battle.
    for (auto& s : Ships) s = ShipClass(this);
}

void Game::SetProgramFolder(const std::filesystem::path& programFolder) {
    sProgramPath = programFolder;
    sShipsPath = programFolder / "Ships";
    sSoundsPath = programFolder / "Sounds";
    sBmpsPath = programFolder / "Bmps";
    sScenariosPath = programFolder / "Scenarios";
    sStrategiesPath = programFolder / "Strategies";
    sSystemPath = programFolder / "System";
}
