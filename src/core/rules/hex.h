#pragma once
// Hex directions on the battle map. Xpos is a doubled column, Ypos a row;
// direction 1..6 runs clockwise from up-left.
#include <cstdint>

#include "rules/numeric.h"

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

// Range to a target at offset (dX, dY), kept in a Byte.
inline uint8_t range(int dX, int dY) {
    const int DX = num::wrapU8(dX < 0 ? -dX : dX);
    const int DY = num::wrapU8(dY < 0 ? -dY : dY);
    const int C = DX / 2;
    return num::wrapU8(DY <= C ? C : C + (DY - C) / 2);
}

// Arc code (bits 1, 2, 4, 8) of a target at offset (dX, dY) from an observer
// facing F; 0 in the same hex or for a facing outside 1..6.
constexpr uint8_t arcCode(int F, int dX, int dY) {
    if ((dX == 0 && dY == 0) || F < 1 || F > 6) return 0;
    uint8_t code = 0;
    const int sF = sideValue(F, dX, dY);
    if (sF > 0) code |= 1;
    else if (sF < 0) code |= 4;
    if (sideValue(F - 1, dX, dY) < 0 && sideValue(F + 1, dX, dY) > 0) code |= 2;
    if (sideValue(F - 2, dX, dY) > 0 && sideValue(F + 2, dX, dY) < 0) code |= 8;
    return code;
}

// Where an attacker at offset (dX, dY) from a target stands, by the target's
// direction sectors 1..6: inside one sector, on the ray between two (a draw
// of 0 picks `first`, 1 picks `second`), or in the target's own hex.
struct AttackerPlace {
    enum Kind : uint8_t { InSector, OnRay, SameHex };
    Kind kind;
    uint8_t first;   // the sector, or the first of the two on a ray
    uint8_t second;  // the second of the two on a ray
};

constexpr AttackerPlace attackerPlace(int dX, int dY) {
    if (dX == 0 && dY == 0) return {AttackerPlace::SameHex, 0, 0};
    if (dY == 0) return dX > 0 ? AttackerPlace{AttackerPlace::OnRay, 3, 4} : AttackerPlace{AttackerPlace::OnRay, 1, 6};
    if (2 * dY == -3 * dX)
        return dY < 0 ? AttackerPlace{AttackerPlace::OnRay, 2, 3} : AttackerPlace{AttackerPlace::OnRay, 5, 6};
    if (2 * dY == 3 * dX)
        return dY < 0 ? AttackerPlace{AttackerPlace::OnRay, 1, 2} : AttackerPlace{AttackerPlace::OnRay, 4, 5};
    // Inside a sector: the last test that holds wins.
    uint8_t D = 0;
    if (dY <= 0 && 2 * dY >= 3 * dX) D = 1;
    if (2 * dY <= 3 * dX && 2 * dY <= -3 * dX) D = 2;
    if (2 * dY >= -3 * dX && dY <= 0) D = 3;
    if (dY >= 0 && 2 * dY <= 3 * dX) D = 4;
    if (2 * dY >= 3 * dX && 2 * dY >= -3 * dX) D = 5;
    if (2 * dY <= -3 * dX && dY >= 0) D = 6;
    return {AttackerPlace::InSector, D, 0};
}

}  // namespace hex
