#pragma once
// The computer's own default strategy, and the limits the shipped default keeps.
#include "files/strategy_file.h"

namespace modAI_Strategy {

// The strategy every computer ship plays with: the content of "default.str"
// as the program ships it, and what a ship gets when that file is missing.
StrategyRecord fnDefaultStrategy();

// Brings the fields into the ranges a useful strategy keeps: favoured shields
// 0..5, favoured actions 1..5, the three chance fields 0..10, the favoured beam
// arc 0..15, and the lower speed not above the upper. Returns true when
// something had to change. Records read from files are not passed through it:
// the rules cope with any value.
bool fnClampStrategy(StrategyRecord& r);

}  // namespace modAI_Strategy
