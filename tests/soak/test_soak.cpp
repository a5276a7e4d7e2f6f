// Soak: every shipped scenario over a range of seeds, the computer on every
// side, with three and five phases and the skill phase off and on; what must
// hold at a turn end is checked after every turn. KORVAN_SOAK_SEEDS sets the
// seeds per scenario and setting (default 4), KORVAN_SOAK_TURNS the turns a
// battle may last (default 40). Skipped without the generated data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "ai/computer_opponent.h"
#include "checks.h"
#include "support/test_support.h"
#include "game/game.h"
#include "shell/headless.h"

namespace fs = std::filesystem;

namespace {


int envNumber(const char* name, int fallback) {
    const char* v = std::getenv(name);
    if (!v || !*v) return fallback;
    char* end = nullptr;
    const long n = std::strtol(v, &end, 10);
    return (*end == '\0' && n > 0 && n < 1000000) ? static_cast<int>(n) : fallback;
}

// Seeds are split over this many tests so that the runner spreads them.
constexpr int kShards = 4;

// (five phases, skill phase, shard)
class Soak : public ::testing::TestWithParam<std::tuple<bool, bool, int>> {};

}  // namespace

TEST_P(Soak, EveryTurnEndHolds) {
    const auto [fivePhases, skillPhase, shard] = GetParam();
    const fs::path root = programFolder();
    if (!fs::exists(root / "System" / "Blank.scn")) GTEST_SKIP() << "no generated data beside " << root;
    std::vector<std::string> scenarios;
    for (const auto& e : fs::directory_iterator(root / "Scenarios"))
        if (e.path().extension() == ".scn") scenarios.push_back(e.path().filename().string());
    std::sort(scenarios.begin(), scenarios.end());
    ASSERT_FALSE(scenarios.empty());

    const int seeds = envNumber("KORVAN_SOAK_SEEDS", 4);
    const int turns = envNumber("KORVAN_SOAK_TURNS", 40);
    ComputerOpponent ai;
    for (const auto& scenario : scenarios) {
        for (int k = shard; k < seeds; k += kShards) {
            const uint64_t seed = 1000 + static_cast<uint64_t>(k);
            std::string problem;
            int turn = 0;
            headless::BattleSpec spec;
            spec.dataFolder = root;
            spec.scenarioFile = scenario;
            spec.seed = seed;
            spec.maxTurns = turns;
            spec.opponent = &ai;
            spec.adjust = [&](Game& g) {
                g.optFivePhases = fivePhases;
                g.optEnableSkillPhase = skillPhase;
            };
            spec.afterTurn = [&](const Game& g) {
                ++turn;
                if (problem.empty()) {
                    const std::string p = checks::turnEndProblem(g);
                    if (!p.empty()) problem = "turn " + std::to_string(turn) + ": " + p;
                }
            };
            const auto result = headless::RunBattle(spec);
            ASSERT_TRUE(result.setUp) << scenario;
            EXPECT_EQ(problem, "") << scenario << ", seed " << seed;
            EXPECT_EQ(result.turns, turn) << scenario;
            EXPECT_TRUE(result.gameOver || result.turns == turns) << scenario << ", seed " << seed;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Settings, Soak,
                         ::testing::Combine(::testing::Bool(), ::testing::Bool(), ::testing::Range(0, kShards)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) ? "FivePhases" : "ThreePhases") +
                                    (std::get<1>(info.param) ? "Skill" : "NoSkill") + "Shard" +
                                    std::to_string(std::get<2>(info.param));
                         });
