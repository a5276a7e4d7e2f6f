// Temporary stand-ins for geometry implemented on another branch; removed at merge.
#include <cstdlib>

#include "rules/assessments.h"
#include "shell/game.h"

namespace modAssessments {

// Takes half the x distance, plus half of any y distance beyond that. With dx 6 and dy 5, c is 3
// and the range is 3 + (5-3)/2 = 4.
uint8_t fnGetRange(const Game& g, uint8_t a, uint8_t b) {
    const auto& A = g.Ships[a];
    const auto& B = g.Ships[b];
    const int dx = std::abs(A.Xpos - B.Xpos) & 0xFF;
    const int dy = std::abs(A.Ypos - B.Ypos) & 0xFF;
    const int c = dx / 2;
    return static_cast<uint8_t>(dy <= c ? c : c + (dy - c) / 2);
}

// The first pass seeds the last living enemy, or 0 when there is none. The second pass replaces it
// only with a strictly nearer enemy, so on a tie the earlier find stays.
uint8_t fnGetNearestEnemy(const Game& g, uint8_t ship) {
    const auto& me = g.Ships[ship];
    uint8_t candidate = 0;
    for (int i = 0; i < g.byNumShips; ++i)
        if (g.Ships[i].Status == 0 && g.Ships[i].Side != me.Side) candidate = static_cast<uint8_t>(i);
    for (int i = 0; i < g.byNumShips; ++i) {
        const auto id = static_cast<uint8_t>(i);
        if (id != ship && g.Ships[i].Side != me.Side && g.Ships[i].Status == 0 &&
            fnGetRange(g, ship, id) < fnGetRange(g, ship, candidate))
            candidate = id;
    }
    return candidate;
}

}  // namespace modAssessments
