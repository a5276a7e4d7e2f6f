#pragma once
// A battle without a screen, for tests and benchmarks: sets up a scenario from
// a data folder and plays it in OBSERVE with quiet services.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class Game;
class IComputerOpponent;

namespace headless {

struct BattleSpec {
    std::filesystem::path dataFolder;  // the program folder: Ships, Scenarios, Strategies, ...
    std::string scenarioFile;          // file name in dataFolder/Scenarios
    uint64_t seed = 1;
    int maxTurns = 50;
    IComputerOpponent* opponent = nullptr;  // nullptr: the quiet opponent
    std::function<void(Game&)> adjust;      // runs after the default options are set, before set-up
    std::function<void(const Game&)> afterTurn;  // sees the game after each turn played (also the last)
};

struct ShipReport {
    std::string shipName;
    int side = 0;      // 0..3
    int status = 0;    // ShipClass::Status at the end
    std::vector<std::string> log;  // the ship's log lines, oldest first
};

struct BattleResult {
    bool setUp = false;                 // false: the scenario was refused (see messages)
    std::vector<std::string> messages;  // message boxes shown
    int turns = 0;                      // turns played (a turn that ended the game counts)
    bool gameOver = false;
    int winner = -1;                    // side index 0..3, -1 for none
    std::string winnerText;
    std::vector<ShipReport> ships;
};

BattleResult RunBattle(const BattleSpec& spec);

// The winning side index (-1 for none) and its text, from the sides' counts and escapes.
std::pair<int, std::string> fnDetermineWinner(const Game& g);

}  // namespace headless
