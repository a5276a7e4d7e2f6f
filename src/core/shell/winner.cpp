/*
 * Picks the winning side and words it. The side with the most ships still in play wins, but any
 * side that escaped overrides that count. A side with 0 or 255 counts as out of play. fnWinnerText
 * words any winner above 3 as no survivors.
 */
#include "shell/winner.h"

#include <algorithm>

#include "game/game.h"

namespace modOuterLoop {
namespace {

int numSides(const Game& g) { return std::min<int>(g.byNumSides, 4); }

bool inPlay(const Game& g, int side) { return g.bySideShipsLeft[side] != 0 && g.bySideShipsLeft[side] != 255; }

int sidesInPlay(const Game& g) {
    int n = 0;
    for (int s = 0; s < numSides(g); ++s)
        if (inPlay(g, s)) ++n;
    return n;
}

}  // namespace

uint8_t fnFindWinner(const Game& g) {
    uint8_t winner = kNoWinner;
    int best = -1;
    for (int s = 0; s < numSides(g); ++s) {
        if (!inPlay(g, s)) continue;
        // The >= sends ties to the later side. Sides 1 and 3 with two ships each give index 2,
        // shown as side 3.
        if (g.bySideShipsLeft[s] >= best) {
            best = g.bySideShipsLeft[s];
            winner = static_cast<uint8_t>(s);
        }
    }
    for (int s = 0; s < numSides(g); ++s)
        if (g.bSideEscaped[s]) winner = static_cast<uint8_t>(s);
    return winner;
}

std::string fnWinnerText(const Game& g, uint8_t winner) {
    if (winner > 3) return "There are no survivors--nice feat of karmic balance.";
    const std::string n = std::to_string(winner + 1);
    if (g.bSideEscaped[winner]) return "Side " + n + " has escaped and is victorious!";
    // With one side or none in play, the win is total; otherwise it came from counting ships.
    if (sidesInPlay(g) <= 1) return "Side " + n + " has destroyed all opposition and is victorious!";
    return "Side " + n + " has the most surviving ships and is victorious!";
}

}  // namespace modOuterLoop
