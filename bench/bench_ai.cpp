// The computer's position evaluation and movement search: single evaluations,
// one ship's search against nineteen enemies, and whole movement phases, the
// phases also with the plain reference search so the speed-up is measured in
// the same run. Every benchmark reports evaluations per second.
#include <benchmark/benchmark.h>

#include "ai/evaluate.h"
#include "ai/movement.h"
#include "support/ai_reference.h"
#include "support/test_support.h"

namespace {

constexpr int kSearchThreads = 2;

void reportEvaluations(benchmark::State& state, uint64_t evaluations) {
    state.counters["evals"] = benchmark::Counter(static_cast<double>(evaluations) / static_cast<double>(state.iterations()));
    state.counters["evals/s"] = benchmark::Counter(static_cast<double>(evaluations), benchmark::Counter::kIsRate);
}

// A light pair (two beams against a ship with one beam) and a heavy one
// (sixteen beams and sixteen tubes each, under threat, shields known).
void buildPair(Game& g, bool heavy) {
    ai_reference::setStandardWeights(g);
    ShipFixture a(g, 0), b(g, 1);
    a.at(20, 30, 2).side(0).maxShield(20).shields({10, 12, 14, 16, 18, 20});
    b.at(24, 22, 5).side(1).maxShield(20).shields({9, 9, 9, 9, 9, 9});
    const int nA = heavy ? 16 : 2, nB = heavy ? 16 : 1;
    for (int i = 0; i < nA; ++i) {
        a.beam(static_cast<uint8_t>(1 + i % 15), static_cast<uint8_t>(8 + i % 10), 4, 3);
        a.ship().LetCurBeamPwr(static_cast<uint8_t>(i), 3);
        if (heavy) {
            a.torp(static_cast<uint8_t>(1 + (i * 7) % 15), 14, 2, i % 4 ? 12 : 254);
            a.ship().LetCurTorpPwr(static_cast<uint8_t>(i), 2);
        }
    }
    for (int i = 0; i < nB; ++i) {
        b.beam(static_cast<uint8_t>(1 + (i * 3) % 15), 10, 4, 3);
        b.ship().LetCurBeamPwr(static_cast<uint8_t>(i), 2);
        if (heavy) {
            b.torp(static_cast<uint8_t>(1 + (i * 5) % 15), 14, 2, 12);
            b.ship().LetCurTorpPwr(static_cast<uint8_t>(i), 2);
        }
    }
    g.bKnowsShields[0][1] = heavy;
}

void BM_EvaluatePosition(benchmark::State& state) {
    Game g;
    buildPair(g, state.range(0) != 0);
    for (auto _ : state) benchmark::DoNotOptimize(modAI_Movement::fnAI_EvaluatePosition(g, 0, 1, 9));
    reportEvaluations(state, state.iterations());
    state.SetLabel(state.range(0) ? "heavy pair" : "light pair");
}
BENCHMARK(BM_EvaluatePosition)->Arg(0)->Arg(1);

// One ship with three moves against nineteen enemies with three moves each.
void BM_MoveShipAgainst19(benchmark::State& state) {
    uint64_t evals = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Game g;
        ai_reference::buildStandardBattle(g, 4, 5, 11);
        for (int i = 1; i < 20; ++i) g.Ships[i].Side = static_cast<uint8_t>(1 + i % 3);
        g.iAISearchThreads = static_cast<uint8_t>(state.range(0));
        state.ResumeTiming();
        modAI_Movement::subAI_MoveShip(g, 0);
        evals += g.lAIEvaluations;
    }
    reportEvaluations(state, evals);
}
BENCHMARK(BM_MoveShipAgainst19)->Arg(kSearchThreads)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// One movement phase: every ship of the standard battle moves once.
void runPhase(benchmark::State& state, int sides, int perSide, bool reference) {
    uint64_t evals = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Game g;
        ai_reference::buildStandardBattle(g, sides, perSide, 5);
        g.iAISearchThreads = static_cast<uint8_t>(state.range(0));
        state.ResumeTiming();
        ai_reference::runMovementPhase(g, reference);
        evals += g.lAIEvaluations;
    }
    reportEvaluations(state, evals);
}

void BM_Phase20ShipsFourSides(benchmark::State& state) { runPhase(state, 4, 5, false); }
void BM_Phase20ShipsFourSides_Reference(benchmark::State& state) { runPhase(state, 4, 5, true); }
void BM_Phase10Against10(benchmark::State& state) { runPhase(state, 2, 10, false); }
void BM_Phase10Against10_Reference(benchmark::State& state) { runPhase(state, 2, 10, true); }

BENCHMARK(BM_Phase20ShipsFourSides)->Arg(kSearchThreads)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Phase20ShipsFourSides_Reference)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Phase10Against10)->Arg(kSearchThreads)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Phase10Against10_Reference)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
