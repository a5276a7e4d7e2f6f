#pragma once
// Hex directions on the battle map. Xpos is a doubled column, Ypos a row;
// direction 1..6 runs clockwise from up-left.
#include <cstdint>

namespace hex {

// Map bounds (inclusive).
inline constexpr int kMaxX = 54;
inline constexpr int kMaxY = 66;

// Any direction number wrapped into 1..6 (0 is 6, -1 is 5, 7 is 1).
constexpr int wrapDir(int k) {
    const int r = (k - 1) % 6;
    return (r < 0 ? r + 6 : r) + 1;
}

// Step of each direction, indexed by direction 1..6 (element 0 unused).
inline constexpr int8_t kStepX[7] = {0, -2, 0, 2, 2, 0, -2};
inline constexpr int8_t kStepY[7] = {0, -1, -2, -1, 1, 2, 1};

constexpr int stepX(int k) { return kStepX[wrapDir(k)]; }
constexpr int stepY(int k) { return kStepY[wrapDir(k)]; }

// Side value of offset (dX, dY) against the line along direction k:
// > 0 to port (left), < 0 to starboard (right), 0 on the line.
constexpr int sideValue(int k, int dX, int dY) { return stepY(k) * dX - stepX(k) * dY; }

}  // namespace hex
