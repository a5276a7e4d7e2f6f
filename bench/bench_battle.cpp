// Whole turns of a headless battle: set-up from files, then the turn sequence
// with the opponent given by the game (ten ships a side).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "files/record_io.h"
#include "files/scenario_file.h"
#include "files/ship_file.h"
#include "shell/headless.h"

namespace {

struct BattleFolder {
    std::filesystem::path root;
    BattleFolder() {
        std::random_device rd;
        root = std::filesystem::temp_directory_path() / ("korvan-bench-" + std::to_string(rd()));
        for (const char* sub : {"Ships", "Scenarios", "Strategies", "Sounds", "Bmps"})
            std::filesystem::create_directories(root / sub);
        ShipFileRecord ship;
        ship.ClassName = "Bench";
        ship.MaxHull = 30;
        ship.DamageChart = 1;
        ship.CrewCount = 100;
        ship.MaxPower = 20;
        ship.MoveRatioPwr = 1;
        ship.MoveRatioMove = 1;
        ship.BeamType1 = {"Beam", 1, 5, 0, 0, 0};
        ship.BeamArc[0] = 2;
        ship.BeamMountType[0] = 1;
        ship.ShieldRatioPwr = 1;
        ship.ShieldRatioPts = 1;
        ship.MaxShieldPwr = 12;
        ship.sngDefenseFactor = 1;
        ship.sngWeaponDamageFactor = 1;
        recio::writeRecordFile(root / "Ships" / "Bench.shp", ship);
        ScenarioRecord scn;
        for (int i = 0; i < 20; ++i) {
            auto& s = scn.ShipSlots[i];
            s.ShipFileName = "Bench";
            s.ShipName = "Ship" + std::to_string(i);
            s.SideNumber = static_cast<uint8_t>(1 + i % 2);
            s.Xpos = static_cast<uint8_t>(4 * (i / 2) + 4);
            s.Ypos = static_cast<uint8_t>(i % 2 ? 50 : 10);
            s.Facing = static_cast<uint8_t>(i % 2 ? 1 : 4);
        }
        recio::writeRecordFile(root / "Scenarios" / "Bench.scn", scn);
    }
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
    for (auto _ : state) {
        spec.seed = seed++;
        const auto result = headless::RunBattle(spec);
        benchmark::DoNotOptimize(result.turns);
    }
}
BENCHMARK(BM_HeadlessBattleTenTurns)->Unit(benchmark::kMillisecond);

}  // namespace
