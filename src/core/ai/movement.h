#pragma once
// The computer's movement: an exhaustive search over the moving ship's move
// sequences against every reply of every enemy still in play, each scored by
// fnAI_EvaluatePosition and summed per sequence; then the best sequence is
// flown on the map.
#include <cstdint>

#include "ai/evaluate.h"

class Game;

namespace modAI_Movement {

// Sums per own sequence, indexed (first, second, third code); a sequence of
// fewer moves has code 0 in the places after its last move. 64-bit sums.
struct ScoreTable {
    int64_t v[10][10][10] = {};
};

struct MoveChoice {
    uint8_t c[3] = {0, 0, 0};
    bool operator==(const MoveChoice&) const = default;
};

// Plays one computer ship's movement in the current phase: search, choice,
// pause and flight; at the end bHasMoved(ship) is set.
void subAI_MoveShip(Game& g, uint8_t byShip);

// The search alone: saves every ship's phase-start copy, fills `score` and
// leaves every ship where it stood. Draws exactly what the evaluations draw.
void fnAI_ScoreMoves(Game& g, uint8_t byShip, ScoreTable& score);

// The choice rules: the first strict maximum above 0 in code order, (4, 5) and
// (5, 4) kept as no move, and forward moves only with a damaged maneuver power
// converter.
MoveChoice fnAI_ChooseMoves(const Game& g, uint8_t byShip, const ScoreTable& score);

// Flies a chosen sequence: moves, spent moves, slides, refreshes and pauses.
void subAI_FlyMoves(Game& g, uint8_t byShip, const MoveChoice& choice);

// The threads a large search uses for a number of allowed processors: at most
// 8, at least 1.
unsigned fnSearchThreadsFor(int cpus);
// The same for the processors this thread may run on.
unsigned fnSearchThreads();

// True when a move pair (a, b) ends where a shorter or other sequence ends.
bool fnIsRedundantMovePair(uint8_t a, uint8_t b);

// The five copy operations of the search (position and facing of one ship).
void subResetToPhaseStart(Game& g, uint8_t ship);
void subSaveSimStep1(Game& g, uint8_t ship);
void subResetToSimStep1(Game& g, uint8_t ship);
void subSaveSimStep2(Game& g, uint8_t ship);
void subResetToSimStep2(Game& g, uint8_t ship);

}  // namespace modAI_Movement
