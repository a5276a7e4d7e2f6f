#pragma once
// Checks that the fuzz targets, the replay of their reproducers and the soak
// share. Each check takes the raw bytes of one file and returns an empty string
// when everything held, or what went wrong. A crash is left to the sanitizers.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

class Game;

namespace checks {

// The program folder whose ships and strategies the battles use (the shipped
// data beside the executable). Without it the checks that need shipped ships
// skip their battle.
void setShippedData(const std::filesystem::path& programFolder);
const std::filesystem::path& shippedData();

// A ship file: the reader's record written and read back gives the same
// record; the game sets a ship up from the file and two ships of that class
// fight two turns.
std::string shipFile(const uint8_t* data, size_t size);

// A scenario file: the reader's record written and read back gives the same record.
std::string scenarioFile(const uint8_t* data, size_t size);

// A strategy file: the record read, written as a bred strategy and read again
// is the same; with the file as every ship's strategy a shipped duel plays
// two turns.
std::string strategyFile(const uint8_t* data, size_t size);

// A scenario file set up with the shipped ships, then two turns with the
// computer on every side; the options and the dice come from the bytes.
std::string battle(const uint8_t* data, size_t size);

// What must hold whenever a turn has ended: the sides' counts, a winner only
// with ships left (or escaped), statuses, hull and power within their bounds,
// positions on the map unless escaped. Empty when all hold.
std::string turnEndProblem(const Game& g);

}  // namespace checks
