#pragma once
// modMainModule: the dice and the small helpers every subsystem uses.
// The rules that live in this module (fire resolution, shared keys, sensor
// updates) are declared beside their own areas.
#include <cstdint>
#include <filesystem>
#include <string>

class Game;

namespace modMainModule {

// A whole number 0..n (n + 1 outcomes) from the game's dice. A d10 is
// fnRandom(g, 9) + 1, a d100 is fnRandom(g, 99) + 1.
double fnRandom(Game& g, double n);

// True when `path` names an ordinary file, or with `folder` true a file or a
// folder. An empty path is false without touching the disk; one trailing slash
// is ignored. Hidden entries (a name beginning with '.') and special files
// (devices, sockets, pipes) count as missing.
bool fnFileExists(const std::filesystem::path& path, bool folder = false);

// Removes one trailing '/' or '\' from a text longer than 3 characters, so a
// drive root such as "C:\" keeps its backslash.
std::string fnStripTrailingSlash(const std::string& text);

// The smallest whole number not below d (a ceiling built on half-even rounding).
// Results beyond the 16-bit range saturate.
int16_t fnRoundUp(double d);

// i when it is 0 or more, else 0.
int16_t fnZeroFloor(int16_t i);

// True when i is even (negative numbers included).
bool fnIsEven(int16_t i);

// Places the backdrop anchor on hex (26, 33): visible, blocking nothing.
void subSetupMapElements(Game& g);

}  // namespace modMainModule
