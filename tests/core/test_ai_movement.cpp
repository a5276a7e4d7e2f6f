// The computer's movement search: equality with the plain search, the move
// pair filter, the copy operations, the choice rules, the flight and the
// restore property.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/movement.h"
#include "rules/assessments.h"
#include "support/ai_reference.h"
#include "support/test_support.h"

using namespace modAI_Movement;
using ai_reference::BattleSpec;

namespace {

struct Snapshot {
    std::vector<std::array<int16_t, 3>> places;
    std::vector<int16_t> moves;
    explicit Snapshot(const Game& g) {
        for (const ShipClass& s : g.Ships) {
            places.push_back({s.Xpos, s.Ypos, s.Facing});
            moves.push_back(s.GetMovesForPhase(g.iCurPhase));
        }
    }
    bool operator==(const Snapshot&) const = default;
};

std::string describe(const ScoreTable& t) {
    std::string out;
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j)
            for (int l = 0; l < 10; ++l)
                if (t.v[i][j][l]) out += std::to_string(i) + std::to_string(j) + std::to_string(l) + "=" +
                                          std::to_string(t.v[i][j][l]) + " ";
    return out;
}

// Runs the plain and the game's search on two identical battles and compares
// the sums, the choice, the dice and every ship's place afterwards.
void expectSameSearch(uint64_t seed, const BattleSpec& spec, uint8_t mover, int threads) {
    Game ref, fast;
    ai_reference::buildRandomBattle(ref, seed, spec);
    ai_reference::buildRandomBattle(fast, seed, spec);
    fast.iAISearchThreads = static_cast<uint8_t>(threads);
    if (ref.Ships[mover].Status != 0) return;
    const Snapshot before(ref);

    ScoreTable a, b;
    ai_reference::scoreMoves(ref, mover, a);
    fnAI_ScoreMoves(fast, mover, b);

    const std::string where = "seed " + std::to_string(seed) + " mover " + std::to_string(mover);
    ASSERT_EQ(describe(a), describe(b)) << where;
    EXPECT_EQ(ai_reference::chooseMoves(ref, mover, a), fnAI_ChooseMoves(fast, mover, b)) << where;
    EXPECT_EQ(ref.dice.state(), fast.dice.state()) << where;
    EXPECT_EQ(ref.lAIEvaluations, fast.lAIEvaluations) << where;
    EXPECT_TRUE(Snapshot(fast) == before) << where;
    EXPECT_TRUE(Snapshot(ref) == before) << where;
}

}  // namespace

TEST(AiSearchEquality, SmallRandomBattles) {
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        BattleSpec spec;
        spec.ships = 2 + static_cast<int>(seed % 4);
        spec.sides = 2 + static_cast<int>(seed % 2);
        spec.movesMin = 0;
        spec.movesMax = 2;
        spec.stacking = seed % 3 == 0;
        spec.features = static_cast<int>(seed % 5);
        spec.areaX = 16;
        spec.areaY = 16;
        spec.flagPercent = 20;
        spec.outPercent = 10;
        spec.randomWeights = seed % 4 == 1;
        expectSameSearch(seed, spec, static_cast<uint8_t>(seed % static_cast<uint64_t>(spec.ships)), 1);
    }
}
