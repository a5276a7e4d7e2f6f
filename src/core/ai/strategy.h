#pragma once
// Strategy files (.str in the strategies folder): one StrategyRecord each.
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>

#include "files/strategy_file.h"

class Game;

namespace modMainModule {

// Reads sName + ".str" from g.sStrategiesPath into g.Strategies[byShipID].
// A missing folder or file gives the built-in default strategy; a short file
// keeps the default's values for the fields it does not hold. The bytes that
// are read are kept as they stand. Never creates a file and shows no message.
void subReadStrategyFile(Game& g, uint8_t byShipID, const std::string& sName);
// The record that reader makes of a file's bytes.
StrategyRecord fnStrategyFromBytes(const uint8_t* data, size_t size);

// Writes the fixed position-evaluation weights over a record (set-up does this
// after reading the default file).
void subSetDefaultStrategyWeights(StrategyRecord& r);

// The name of a bred strategy file: sName, "_Bred", the date as yyyymmdd, "_",
// the time as hhmmss (24-hour clock) and ".str".
std::string fnBredStrategyFileName(const std::string& sName, const std::tm& when);

// Writes g.Strategies[byShipID] to the bred-file name for the local time now
// (or `when`) in g.sStrategiesPath. On failure tells the player with a message
// box and returns false.
bool subWriteStrategyFile(Game& g, uint8_t byShipID, const std::string& sName);
bool subWriteStrategyFile(Game& g, uint8_t byShipID, const std::string& sName, const std::tm& when);

}  // namespace modMainModule
