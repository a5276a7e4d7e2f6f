/*
 * Decides when a battle ends. The victory check marks each side with no ships left as eliminated
 * (255) and sets bGameOver when fewer than two sides are alive. It also eliminates sides through
 * their unique or primary ships. The escape check marks sides whose escape ships have all escaped,
 * then runs the victory check. In game mode 0 with no human ship left, the player chooses whether
 * to go on.
 */
#include "shell/victory.h"

#include <algorithm>

#include "game/game.h"
#include "shell/pauses.h"

namespace {

constexpr uint8_t kEliminated = 255;

// Both counts are bounded by the arrays they index.
int numSides(const Game& g) { return std::min<int>(g.byNumSides, 4); }
int numShips(const Game& g) { return std::min<int>(g.byNumShips, static_cast<int>(g.Ships.size())); }

void eliminate(Game& g, int side) {
    if (side < 0 || side > 3) return;
    g.bySideShipsLeft[side] = kEliminated;
    g.bGameOver = true;
}

// Every human ship is gone: observe the rest of the battle, or end it. The
// box itself shows the options for OBSERVE before it closes.
void offerNoHumansLeft(Game& g) {
    modPauses::subOfferLeaveBeforeScreen(g);
    // Choosing to observe switches to game mode 1, so the check never offers this choice again.
    switch (g.screens().NoHumansLeft()) {
    case NoHumansChoice::Observe:
        g.byGameMode = 1;
        break;
    case NoHumansChoice::EndGame:
        g.bGameOver = true;
        break;
    }
}

}  // namespace

namespace modMainModule {

void subCheckForVictory(Game& g) {
    const int sides = numSides(g);
    const int ships = numShips(g);

    int alive = 0;
    for (int s = 0; s < sides; ++s) {
        if (g.bySideShipsLeft[s] == 0)
            g.bySideShipsLeft[s] = kEliminated;
        else if (g.bySideShipsLeft[s] != kEliminated)
            ++alive;
    }
    // Example: ship counts 2, 0 and 255 for three sides leave one side alive, so the game ends.
    if (alive < 2) g.bGameOver = true;

    // A unique ship with status 8 eliminates its side at once, even when other ships of that side
    // remain.
    for (int i = 0; i < ships; ++i)
        if (g.Ships[i].Status == 8 && g.ScenarioData.isUnique(i)) eliminate(g, g.Ships[i].Side);

    int primaries[4] = {}, primariesInPlay[4] = {};
    for (int i = 0; i < ships; ++i) {
        const int side = g.Ships[i].Side;
        if (side > 3 || !g.ScenarioData.isPrimary(i)) continue;
        ++primaries[side];
        if (g.Ships[i].Status == 0) ++primariesInPlay[side];
    }
    // A side with no primary ships is never eliminated this way.
    for (int s = 0; s < sides; ++s)
        if (primaries[s] > 0 && primariesInPlay[s] == 0) eliminate(g, s);

    // The no-humans choice is offered only in mode 0 and only while the game goes on.
    if (g.bGameOver || g.byGameMode != 0) return;
    for (int i = 0; i < ships; ++i)
        if (g.Ships[i].Controller == 1 && g.Ships[i].Status != 8) return;
    offerNoHumansLeft(g);
}

void subCheckForEscapes(Game& g) {
    const int ships = numShips(g);
    for (int s = 0; s < numSides(g); ++s) {
        int escapers = 0, escaped = 0;
        for (int i = 0; i < ships; ++i) {
            if (g.Ships[i].Side != s || !g.ScenarioData.hasEscape(i)) continue;
            ++escapers;
            if (g.Ships[i].HasEscapedFlag) ++escaped;
        }
        if (escapers > 0 && escaped == escapers) {
            g.bSideEscaped[s] = true;
            g.bGameOver = true;
        }
    }
    subCheckForVictory(g);
}

}  // namespace modMainModule
