// Whole turns of a headless battle: set-up from files, then the turn sequence
// with the opponent given by the game (ten ships a side).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "shell/headless.h"
#include "support/battle_support.h"

namespace {

// Builds a scratch data folder under the system temp directory, named with a random number,
// holding one ship class and a twenty-slot scenario; the destructor removes it.
struct BattleFolder {
    std::filesystem::path root;
    BattleFolder() {
        std::random_device rd;
        root = std::filesystem::temp_directory_path() / ("korvan-bench-" + std::to_string(rd()));
        for (const char* sub : {"Ships", "Scenarios", "Strategies", "Sounds", "Bmps"})
            std::filesystem::create_directories(root / sub);
        // The plain test class with its beam only.
        ShipFileRecord ship = TestShipRecord();
        ship.ClassName = "Bench";
        ship.TorpType1 = {};
        ship.TorpArc[0] = 0;
        ship.TorpMountType[0] = 0;
        WriteShipFile(root, "Bench", ship);
        ScenarioRecord scn;
        // Even slots get the arguments 1, 10 and 4, odd slots 2, 50 and 1; the third argument
        // grows by 4 per pair, so slots 0 and 1 get 4 and slots 18 and 19 get 40.
        for (int i = 0; i < 20; ++i)
            scn.ShipSlots[i] = ShipSlot("Bench", static_cast<uint8_t>(1 + i % 2), static_cast<uint8_t>(4 * (i / 2) + 4),
                                        static_cast<uint8_t>(i % 2 ? 50 : 10), static_cast<uint8_t>(i % 2 ? 1 : 4),
                                        "Ship" + std::to_string(i));
        WriteScenario(root, "Bench.scn", scn);
    }
    // The error_code overload of remove_all reports a failure in ec instead of throwing from the
    // destructor.
    ~BattleFolder() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

void BM_HeadlessBattleTenTurns(benchmark::State& state) {
    BattleFolder folder;
    headless::BattleSpec spec;
    spec.dataFolder = folder.root;
    spec.scenarioFile = "Bench.scn";
    spec.maxTurns = 10;
    uint64_t seed = 1;
    // Each iteration plays a fresh battle of at most ten turns with the next seed (1, 2, 3 and
    // on), so every run times the same sequence of battles.
    for (auto _ : state) {
        spec.seed = seed++;
        const auto result = headless::RunBattle(spec);
        benchmark::DoNotOptimize(result.turns);
    }
}
BENCHMARK(BM_HeadlessBattleTenTurns)->Unit(benchmark::kMillisecond);

}  // namespace
