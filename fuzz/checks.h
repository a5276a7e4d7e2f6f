#pragma once
// Checks that the fuzz targets, the replay of their reproducers and the soak
// share. Each check takes the raw bytes of one file and returns an empty string
// when everything held, or what went wrong. A crash is left to the sanitizers.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class Game;

namespace checks {

// The program folder whose ships and strategies the battles use (the shipped
// data beside the executable). Without it the checks that need shipped ships
// skip their battle.
void setShippedData(const std::filesystem::path& programFolder);
const std::filesystem::path& shippedData();

// The file readers and writers, in memory. Each takes the bytes of one file;
// when the reader refuses them nothing more is asked. Otherwise the record
// read must write the bytes of the input's record (each text and number as it
// was, a Boolean as 0 or -1, a scenario's map-element IDs as their slots);
// written over a longer file (the input made longer) it must
// keep that file's end, and read back it must write the same bytes again. For
// one input in 64 the same is done through the files.
std::string shipFile(const uint8_t* data, size_t size);
std::string scenarioFile(const uint8_t* data, size_t size);
std::string strategyFile(const uint8_t* data, size_t size);

// A ship file the reader takes: the game sets a ship up from it and two ships
// of that class fight two turns.
std::string shipBattle(const uint8_t* data, size_t size);

// A strategy file as every ship's strategy: a shipped duel plays two turns.
std::string strategyBattle(const uint8_t* data, size_t size);

// A scenario file set up with the shipped ships, then two turns with the
// computer on every side; the options and the dice come from the bytes.
std::string battle(const uint8_t* data, size_t size);

// Inputs for the reader checks that reach every field: each record with
// every text empty and at its longest (65535), counts running past the end,
// numbers at their limits, and the empty record cut at every length.
std::vector<std::vector<uint8_t>> readerSeeds(const std::string& check);

// What must hold whenever a turn has ended: the sides' counts, a winner only
// with ships left (or escaped), statuses, hull and power within their bounds,
// positions on the map unless escaped. Empty when all hold.
std::string turnEndProblem(const Game& g);

}  // namespace checks
