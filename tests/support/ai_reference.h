#pragma once
// A plain computer movement search and position evaluation that move the
// ships through every sequence and reply and ask modAssessments at every
// leaf, step by step as the rules read. Slow; the game's search must give the
// same sums, choice and dice state. Also builders of random and standard
// battles for the tests and the benchmarks.
#include <cstdint>

#include "ai/movement.h"
#include "game/game.h"

namespace ai_reference {

int32_t evaluate(Game& g, uint8_t A, uint8_t B, uint8_t r0);

// Fills `score` like modAI_Movement::fnAI_ScoreMoves; counts evaluations in
// g.lAIEvaluations.
void scoreMoves(Game& g, uint8_t ship, modAI_Movement::ScoreTable& score);

modAI_Movement::MoveChoice chooseMoves(const Game& g, uint8_t ship, const modAI_Movement::ScoreTable& score);

// subAI_MoveShip with the plain search in place of the game's.
void moveShip(Game& g, uint8_t ship);

// One movement phase of the computer ships, fewest movement points first:
// every ship in play with moves left moves once, by the game's search or by
// the plain one.
void runMovementPhase(Game& g, bool reference);

// A random battle for equality tests.
struct BattleSpec {
    int ships = 6;             // 2..20
    int sides = 2;             // 1..4
    int movesMin = 0, movesMax = 3;
    bool stacking = false;
    int features = 0;          // blocking map features (0..10)
    int areaX = 54, areaY = 66;  // size of the placement area (map units)
    int centreX = 26, centreY = 33;  // its centre
    int flagPercent = 0;       // chance of the escape and unique flags per ship
    int tiePercent = 30;       // chance that a ship's shields are all equal
    int outPercent = 0;        // chance that a ship is out of play
    int damagePercent = 10;    // chance of damaged sensors, weaponry grid or maneuver converter
    bool randomWeights = false;  // random strategy weights (FinalRndMult 0 included)
};
void buildRandomBattle(Game& g, uint64_t seed, const BattleSpec& spec);

// The standard large battle: `perSide` ships on each of `sides` sides, well
// armed, standard weights, three moves each in phase 0, facing each other
// across the middle of the map.
void buildStandardBattle(Game& g, int sides, int perSide, uint64_t seed);

// Gives every ship the standard strategy weights.
void setStandardWeights(Game& g);

}  // namespace ai_reference
