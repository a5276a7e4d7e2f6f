#pragma once
// The option variables kept in the per-user settings store (application
// "KORVAN", section "Options", one key per variable, each value as text).
#include <optional>
#include <string>

class Game;

namespace modOptions {

// Stored defaults; the fixed options as after a reset. Writes nothing to the store.
void subSetDefaultOptions(Game& g);
// Reads the thirteen stored options. A missing key, or a text that does not
// convert or lies outside the option's range, gives that option's default.
void subLoadOptions(Game& g);
// Writes all thirteen stored options, in order, whatever their values. False
// when the store could not keep them (`why` then says why); the values stay in
// force for this run.
bool subSaveOptions(Game& g, std::string* why = nullptr);

// The range every number option keeps, on the options screen and at a load.
inline constexpr long long kPauseMin = 0, kPauseMax = 32767;  // both pauses, in milliseconds
inline constexpr long long kSlideSpeedMin = 1, kSlideSpeedMax = 5;

// A whole decimal number within [lo, hi] (spaces around it and a leading '+'
// allowed), or nothing.
std::optional<long long> fnParseWholeNumber(const std::string& text, long long lo, long long hi);

inline constexpr const char* kSettingsApp = "KORVAN";
inline constexpr const char* kOptionsSection = "Options";

}  // namespace modOptions
