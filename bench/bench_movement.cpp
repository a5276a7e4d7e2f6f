// The geometry and move tests that the computer's movement search calls in its
// inner loop, on a full board of twenty ships and ten map features.
#include <benchmark/benchmark.h>

#include "rules/assessments.h"
#include "game/game.h"

namespace {

// Ships alternate sides 0 and 1 in two rows of ten, at x = 4 + 4 × (i mod 10), with y 10 for ships
// 0 to 9 and y 40 for ships 10 to 19; ship 13, for instance, is at (16, 40) facing 2. The ten
// blocking features lie between the rows at y 26, x 6 to 42.
void setUpBoard(Game& g) {
    for (int i = 0; i < 20; ++i) {
        ShipClass& s = g.Ships[i];
        s.IDNumber = static_cast<uint8_t>(i);
        s.Side = static_cast<uint8_t>(i % 2);
        s.Xpos = static_cast<int16_t>(4 + 2 * (i % 10) * 2);
        s.Ypos = static_cast<int16_t>(10 + (i / 10) * 30);
        s.Facing = static_cast<int16_t>(1 + i % 6);
    }
    g.byNumShips = 20;
    for (int m = 0; m < 10; ++m) {
        g.MapElements[m].Xpos = static_cast<int16_t>(6 + 4 * m);
        g.MapElements[m].Ypos = 26;
        g.MapElements[m].BlocksMovementFlag = true;
    }
}

void BM_MoveTestsAndMoves(benchmark::State& state) {
    Game g;
    setUpBoard(g);
    ShipClass& s = g.Ships[0];
    for (auto _ : state) {
        // Position and facing are restored after every code, valid or not, so each of the nine
        // codes starts from the same place and every iteration does the same work.
        const int16_t x = s.Xpos, y = s.Ypos, f = s.Facing;
        for (uint8_t code = 0; code <= 8; ++code) {
            if (s.fnIsMoveValid(code)) s.MoveShip(code);
            s.Xpos = x, s.Ypos = y, s.Facing = f;
        }
        benchmark::DoNotOptimize(s.Xpos);
    }
}
BENCHMARK(BM_MoveTestsAndMoves);

void BM_GeometryAgainstEveryShip(benchmark::State& state) {
    Game g;
    setUpBoard(g);
    for (auto _ : state) {
        // Summing the results and passing the sum to DoNotOptimize keeps the calls from being
        // dropped.
        int sum = 0;
        for (uint8_t t = 1; t < 20; ++t) {
            sum += modAssessments::fnGetRange(g, 0, t);
            sum += modAssessments::fnGetArcCode(g, 0, t);
            sum += modAssessments::fnGetArcCode(g, t, 0);
        }
        sum += modAssessments::fnGetNearestEnemy(g, 0);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_GeometryAgainstEveryShip);

}  // namespace
