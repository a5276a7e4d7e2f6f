// TEMPORARY stand-in for the geometry module (range and shield facing) so the
// chart code links on this branch. Delete when the geometry module is merged.
#include <cstdlib>

#include "rules/assessments.h"
#include "shell/game.h"

namespace modAssessments {

// Only the low 8 bits of each absolute coordinate difference are kept. With c = dx / 2 in integer
// division, the range is c when dy is at most c, else c + (dy - c) / 2. For example, dx 6 and dy 2
// gives c 3, which is the range; dx 2 and dy 8 gives c 1, then 1 + 7 / 2 = 4.
uint8_t fnGetRange(const Game& g, uint8_t a, uint8_t b) {
    const ShipClass& A = g.Ships.at(a);
    const ShipClass& B = g.Ships.at(b);
    const uint8_t dx = static_cast<uint8_t>(std::abs(A.Xpos - B.Xpos) & 0xFF);
    const uint8_t dy = static_cast<uint8_t>(std::abs(A.Ypos - B.Ypos) & 0xFF);
    const int c = dx / 2;
    if (dy <= c) return static_cast<uint8_t>(c);
    return static_cast<uint8_t>(c + (dy - c) / 2);
}

// Finds D, the absolute direction 1..6 from the target to the attacker, then turns it into the
// target's shield number 1..6 relative to its Facing. When the attacker lies exactly on a boundary
// between two directions, the stronger of the two shields is chosen, and a dice roll breaks equal
// strengths.
int16_t fnGetShieldFacing(Game& g, uint8_t attacker, uint8_t target) {
    const ShipClass& A = g.Ships.at(attacker);
    ShipClass& T = g.Ships.at(target);
    const int dX = A.Xpos - T.Xpos, dY = A.Ypos - T.Ypos;
    const int F = T.Facing;
    // Shield index (0..5) of the target that faces absolute direction d.
    auto shieldToward = [&](int d) { return ((d - F + 1) % 6 + 6) % 6; };
    auto tie = [&](int lo, int hi) {
        const int16_t a = T.GetShield(static_cast<uint8_t>(shieldToward(lo)));
        const int16_t b = T.GetShield(static_cast<uint8_t>(shieldToward(hi)));
        if (a > b) return lo;
        if (b > a) return hi;
        // Equal shields take a single roll, and a roll of 0 picks lo.
        return g.fnRandom(1) == 0 ? lo : hi;
    };
    int D = 0;
    // Both ships on the same hex compares the shields toward directions 5 and 6 (6 gives the same
    // index as 0), yet the result is D 3 or 4.
    if (dX == 0 && dY == 0) {
        const int16_t s5 = T.GetShield(static_cast<uint8_t>(shieldToward(5)));
        const int16_t s6 = T.GetShield(static_cast<uint8_t>(shieldToward(6)));
        if (s5 > s6) D = 3;
        else if (s5 < s6) D = 4;
        else {
            // The results of these two rolls are discarded; only the third roll decides.
            g.fnRandom(1);
            g.fnRandom(1);
            D = g.fnRandom(1) == 0 ? 3 : 4;
        }
    } else if (dY == 0 && dX > 0) D = tie(3, 4);
    else if (2 * dY == -3 * dX && dY < 0) D = tie(2, 3);
    else if (2 * dY == 3 * dX && dY < 0) D = tie(1, 2);
    else if (dY == 0 && dX < 0) D = tie(1, 6);
    else if (2 * dY == -3 * dX && dY > 0) D = tie(5, 6);
    else if (2 * dY == 3 * dX && dY > 0) D = tie(4, 5);
    else {
        // Every test is run, and a later match overwrites an earlier one, so where two sector
        // tests both hold, the higher-numbered direction wins.
        if (dY <= 0 && 2 * dY >= 3 * dX) D = 1;
        if (2 * dY <= 3 * dX && 2 * dY <= -3 * dX) D = 2;
        if (2 * dY >= -3 * dX && dY <= 0) D = 3;
        if (dY >= 0 && 2 * dY <= 3 * dX) D = 4;
        if (2 * dY >= 3 * dX && 2 * dY >= -3 * dX) D = 5;
        if (2 * dY <= -3 * dX && dY >= 0) D = 6;
    }
    // Example: Facing 2 and D 3 give (3 - 2 + 1) % 6 + 1 = 3.
    return static_cast<int16_t>(((D - F + 1) % 6 + 6) % 6 + 1);
}

}  // namespace modAssessments
