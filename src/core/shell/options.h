#pragma once
// The option variables kept in the per-user settings store (application
// "KORVAN", section "Options", one key per variable, each value as text).
#include <string>

class Game;

namespace modOptions {

// Stored defaults; the fixed options as after a reset. Writes nothing to the store.
void subSetDefaultOptions(Game& g);
// Reads the thirteen stored options. A missing key, or a text that does not
// convert or lies outside the option's range, gives that option's default.
void subLoadOptions(Game& g);
// Writes all thirteen stored options, in order, whatever their values.
void subSaveOptions(Game& g);

inline constexpr const char* kSettingsApp = "KORVAN";
inline constexpr const char* kOptionsSection = "Options";

}  // namespace modOptions
