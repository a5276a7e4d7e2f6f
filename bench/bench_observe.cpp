// A whole OBSERVE battle with the computer opponent: 20 ships in four sides
// of five, played from set-up to its end.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "ai/computer_opponent.h"
#include "ai/default_strategy.h"
#include "files/record_io.h"
#include "files/scenario_file.h"
#include "files/ship_file.h"
#include "files/strategy_file.h"
#include "game/game.h"
#include "shell/headless.h"

namespace {

// A cruiser with forward and side beams, a torpedo tube and middling shields.
ShipFileRecord cruiser() {
    // Four beam mounts with arcs 2, 3, 6 and 15 and one torpedo tube with arc 2, all of mount type
    // 1; the move and shield ratios and both factors are 1.
    ShipFileRecord s;
    s.ClassName = "Cruiser";
    s.MaxHull = 36;
    s.DamageChart = 2;
    s.MaxPower = 30;
    s.MoveRatioPwr = 1;
    s.MoveRatioMove = 1;
    s.BeamType1 = {"Phaser", 8, 5, 3, 2, 1};
    s.TorpType1 = {"Torpedo", 6, 4, 12};
    const uint8_t beamArcs[4] = {2, 3, 6, 15};
    for (int m = 0; m < 4; ++m) {
        s.BeamArc[m] = beamArcs[m];
        s.BeamMountType[m] = 1;
    }
    s.TorpArc[0] = 2;
    s.TorpMountType[0] = 1;
    s.ShieldRatioPwr = 1;
    s.ShieldRatioPts = 1;
    s.MaxShieldPwr = 15;
    s.sngDefenseFactor = 1;
    s.sngWeaponDamageFactor = 1;
    return s;
}

// Scratch data folder under the temp directory with the cruiser as Ships/Cruiser.shp, the game's
// default strategy as Strategies/default.str and the scenario; the destructor removes it, ignoring
// errors.
struct ObserveFolder {
    std::filesystem::path root;
    ObserveFolder() {
        std::random_device rd;
        root = std::filesystem::temp_directory_path() / ("korvan-bench-observe-" + std::to_string(rd()));
        for (const char* sub : {"Ships", "Scenarios", "Strategies", "Sounds", "Bmps"})
            std::filesystem::create_directories(root / sub);
        recio::writeRecordFile(root / "Ships" / "Cruiser.shp", cruiser());
        recio::writeRecordFile(root / "Strategies" / "default.str", modAI_Strategy::fnDefaultStrategy());
        // Four sides in the four corners of the map, five ships each.
        const int cornerX[4] = {6, 46, 6, 46}, cornerY[4] = {8, 8, 56, 56}, facing[4] = {4, 6, 3, 1};
        ScenarioRecord scn;
        for (int i = 0; i < 20; ++i) {
            // Slot i becomes ship k of side i / 5 + 1; side 1 gets slots 0 to 4 at x 6, 8, 10, 12,
            // 14 with y 9, 8, 9, 8, 9, since 6 / 2 + k alternates between odd and even.
            const int side = i / 5, k = i % 5;
            auto& s = scn.ShipSlots[i];
            s.ShipFileName = "Cruiser";
            s.ShipName = "Ship" + std::to_string(i);
            s.SideNumber = static_cast<uint8_t>(side + 1);
            s.Xpos = static_cast<uint8_t>(cornerX[side] + 2 * k);
            s.Ypos = static_cast<uint8_t>(cornerY[side] + (cornerX[side] / 2 + k) % 2);  // a hex: row parity follows the column
            s.Facing = static_cast<uint8_t>(facing[side]);
        }
        recio::writeRecordFile(root / "Scenarios" / "Observe.scn", scn);
    }
    ~ObserveFolder() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

// The folder and the opponent are built once, outside the timed loop; each iteration plays one
// whole battle until it ends or reaches 60 turns, with seeds 1, 2 and 3 for the three fixed
// iterations.
void BM_ObserveBattleToTheEnd(benchmark::State& state) {
    ObserveFolder folder;
    ComputerOpponent opponent;
    headless::BattleSpec spec;
    spec.dataFolder = folder.root;
    spec.scenarioFile = "Observe.scn";
    spec.maxTurns = 60;
    spec.opponent = &opponent;
    uint64_t seed = 1, turns = 0, games = 0;
    for (auto _ : state) {
        spec.seed = seed++;
        const auto result = headless::RunBattle(spec);
        // A refused scenario marks the benchmark as failed rather than timing a battle that never
        // ran.
        if (!result.setUp) state.SkipWithError("the benchmark scenario was refused");
        turns += static_cast<uint64_t>(result.turns);
        ++games;
    }
    // The average number of turns a battle lasted, guarded against zero games.
    state.counters["turns/game"] = games ? static_cast<double>(turns) / static_cast<double>(games) : 0.0;
}
BENCHMARK(BM_ObserveBattleToTheEnd)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
