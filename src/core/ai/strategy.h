#pragma once
// Strategy files (.str): one StrategyRecord per file, in the strategies folder.
#include <cstdint>
#include <string>

#include "files/strategy_file.h"

class Game;

namespace modMainModule {

// Reads `sName` + ".str" from the strategies folder into g.Strategies[byShipID].
// A missing, unreadable or unsafe file leaves an all-zero record; a short file
// leaves the fields behind its end zero. Never creates a file, never shows a message.
void subReadStrategyFile(Game& g, uint8_t byShipID, const std::string& sName);

// Writes the fixed position-evaluation weights over a record (set-up does this
// after reading the default file).
void subSetDefaultStrategyWeights(StrategyRecord& r);

}  // namespace modMainModule
