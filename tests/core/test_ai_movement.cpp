// The computer's movement search: equality with the plain search, the move
// pair filter, the copy operations, the evaluation counts, the choice rules,
// the flight and the restore property.
#include <gtest/gtest.h>
#include <sched.h>

#include <array>
#include <climits>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "ai/movement.h"
#include "rules/animations.h"
#include "rules/assessments.h"
#include "support/ai_reference.h"
#include "support/test_support.h"

using namespace modAI_Movement;
using ai_reference::BattleSpec;

namespace {

struct Snapshot {
    std::vector<std::array<int16_t, 4>> ships;
    explicit Snapshot(const Game& g) {
        for (const ShipClass& s : g.Ships) ships.push_back({s.Xpos, s.Ypos, s.Facing, s.GetMovesForPhase(g.iCurPhase)});
    }
    bool operator==(const Snapshot&) const = default;
};

std::string describe(const ScoreTable& t) {
    std::string out;
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j)
            for (int l = 0; l < 10; ++l)
                if (t.v[i][j][l])
                    out += std::to_string(i * 100 + j * 10 + l) + "=" + std::to_string(t.v[i][j][l]) + " ";
    return out;
}

// Answers draw i from a fixed pattern, cut to what the draw can give (the
// shield-tie draws are fnRandom(1)), and records every n asked for.
class PatternDice : public IRandomScript {
public:
    double next(double n) override {
        const double v = i_ % 7 == 0 ? 1 : i_ % 5;
        ++i_;
        asked.push_back(n);
        return std::fmod(v, farthestDraw(n) + 1);
    }
    std::vector<double> asked;

private:
    uint64_t i_ = 0;
};

// Runs the plain and the game's search on two identical battles and compares
// the sums, the choice, the dice, the evaluation count and every ship's place.
// ownMoves >= 0 sets the mover's moves. Returns the number of evaluations.
uint64_t expectSameSearch(uint64_t seed, const BattleSpec& spec, uint8_t mover, int threads, int ownMoves = -1) {
    Game ref, fast;
    for (Game* g : {&ref, &fast}) {
        ai_reference::buildRandomBattle(*g, seed, spec);
        if (ownMoves >= 0) g->Ships[mover].LetMovesForPhase(g->iCurPhase, static_cast<uint8_t>(ownMoves));
    }
    fast.iAISearchThreads = static_cast<uint8_t>(threads);
    if (ref.Ships[mover].Status != 0) return 0;
    const Snapshot before(ref);

    ScoreTable a, b;
    ai_reference::scoreMoves(ref, mover, a);
    fnAI_ScoreMoves(fast, mover, b);

    const std::string where = "seed " + std::to_string(seed) + " mover " + std::to_string(mover);
    EXPECT_EQ(describe(a), describe(b)) << where;
    EXPECT_EQ(ai_reference::chooseMoves(ref, mover, a), fnAI_ChooseMoves(fast, mover, b)) << where;
    EXPECT_EQ(ref.dice.state(), fast.dice.state()) << where;
    EXPECT_EQ(ref.lAIEvaluations, fast.lAIEvaluations) << where;
    EXPECT_TRUE(Snapshot(fast) == before) << where;
    EXPECT_TRUE(Snapshot(ref) == before) << where;
    return ref.lAIEvaluations;
}

}  // namespace

// ---- Equality with the plain search ------------------------------------------

TEST(AiSearchEquality, RandomBattles) {
    uint64_t evals = 0;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        BattleSpec spec;
        spec.ships = 2 + static_cast<int>(seed % 4);
        spec.sides = 2 + static_cast<int>(seed % 2);
        spec.movesMax = 2;
        spec.stacking = seed % 3 == 0;
        spec.features = static_cast<int>(seed % 5);
        spec.areaX = 16;
        spec.areaY = 16;
        spec.flagPercent = 20;
        spec.outPercent = 10;
        spec.randomWeights = seed % 4 == 1;
        evals += expectSameSearch(seed, spec, static_cast<uint8_t>(seed % static_cast<uint64_t>(spec.ships)), 1,
                                  static_cast<int>(seed % 4));
    }
    EXPECT_GT(evals, 10000u);
}

// Crowded, stacking off: the own end hex often lies on an enemy's way, so the
// enemy's replies depend on where the own ship ends.
TEST(AiSearchEquality, CrowdedBattlesWithBlocking) {
    for (uint64_t seed = 100; seed < 116; ++seed) {
        BattleSpec spec;
        spec.ships = 4;
        spec.sides = 2;
        spec.movesMin = 1;
        spec.movesMax = 2;
        spec.areaX = 8;
        spec.areaY = 8;
        spec.features = 3;
        spec.tiePercent = 60;
        expectSameSearch(seed, spec, 0, 1, 3);
    }
    // Enemies with three moves against one own move.
    for (uint64_t seed = 120; seed < 126; ++seed) {
        BattleSpec spec;
        spec.ships = 3;
        spec.movesMin = 3;
        spec.movesMax = 3;
        spec.areaX = 8;
        spec.areaY = 8;
        expectSameSearch(seed, spec, 1, 1, 1);
    }
}

// Stacking on and equal shields: ships share hexes and stand on sector
// boundaries, so shield choices draw.
TEST(AiSearchEquality, StackedShipsAndShieldTies) {
    for (uint64_t seed = 200; seed < 216; ++seed) {
        BattleSpec spec;
        spec.ships = 4;
        spec.sides = 3;
        spec.movesMax = 2;
        spec.stacking = true;
        spec.areaX = 6;
        spec.areaY = 6;
        spec.tiePercent = 90;
        spec.randomWeights = seed % 2 == 0;
        expectSameSearch(seed, spec, static_cast<uint8_t>(seed % 4), 1, static_cast<int>(1 + seed % 3));
    }
}

// Near the bottom and left edges with the escape and unique flags set: escape
// moves leave the map.
TEST(AiSearchEquality, EscapesOverTheEdges) {
    for (uint64_t seed = 300; seed < 316; ++seed) {
        BattleSpec spec;
        spec.ships = 4;
        spec.movesMax = 2;
        spec.areaX = 10;
        spec.areaY = 8;
        spec.centreX = seed % 2 ? 2 : 26;
        spec.centreY = 63;
        spec.flagPercent = 60;
        spec.stacking = seed % 3 == 0;
        expectSameSearch(seed, spec, 0, 1, static_cast<int>(1 + seed % 3));
    }
}

TEST(AiSearchEquality, ThreadsDrawInTheSameOrder) {
    for (uint64_t seed = 400; seed < 406; ++seed) {
        BattleSpec spec;
        spec.ships = 5;
        spec.sides = 2;
        spec.movesMax = 1;
        spec.areaX = 12;
        spec.areaY = 12;
        spec.tiePercent = 50;
        spec.stacking = seed % 2 == 0;
        expectSameSearch(seed, spec, 0, static_cast<int>(2 + seed % 3), 3);
    }
}

// Two and three own moves against enemies that still have three, on a crowded
// board with stacking off: the own end hex blocks enemy replies at every depth.
TEST(AiSearchEquality, CrowdedThreeMoveRepliesAgainstTwoAndThreeOwnMoves) {
    for (uint64_t seed = 600; seed < 603; ++seed) {
        BattleSpec spec;
        spec.ships = 4;
        spec.sides = 2;
        spec.movesMin = 3;
        spec.movesMax = 3;
        spec.areaX = 6;
        spec.areaY = 6;
        spec.tiePercent = 50;
        spec.damagePercent = 0;
        for (int own : {2, 3})
            for (int threads : {1, 2}) {
                SCOPED_TRACE(::testing::Message() << "own moves " << own << " threads " << threads);
                EXPECT_GT(expectSameSearch(seed, spec, 0, threads, own), 0u);
            }
    }
}

// The processors of an affinity set, in order.
static std::vector<int> cpusIn(const cpu_set_t& set) {
    std::vector<int> cpus;
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &set)) cpus.push_back(c);
    return cpus;
}

// The processors this thread may run on bound the search's threads (at most 8).
TEST(AiSearchThreads, FollowTheAffinity) {
    cpu_set_t all;
    CPU_ZERO(&all);
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    const std::vector<int> cpus = cpusIn(all);
    // Each count runs on a thread of its own, so the test's own affinity stays.
    const auto threadsWith = [&](size_t n) {
        unsigned got = 0;
        std::thread([&] {
            cpu_set_t some;
            CPU_ZERO(&some);
            for (size_t i = 0; i < n; ++i) CPU_SET(cpus[i], &some);
            if (sched_setaffinity(0, sizeof some, &some) == 0) got = fnSearchThreads();
        }).join();
        return got;
    };
    EXPECT_EQ(threadsWith(1), 1u);
    if (cpus.size() >= 2) {
        EXPECT_EQ(threadsWith(2), 2u);
    }
    EXPECT_EQ(threadsWith(cpus.size()), std::min<size_t>(cpus.size(), 8));
}

// The rule alone, as a function of the processors allowed.
TEST(AiSearchThreads, AtLeastOneAndAtMostEight) {
    const std::pair<int, unsigned> cases[] = {{0, 1}, {1, 1}, {2, 2}, {9, 8}, {64, 8}};
    for (const auto& [cpus, threads] : cases) EXPECT_EQ(fnSearchThreadsFor(cpus), threads) << "processors allowed: " << cpus;
}

// The threads a large search really starts under an affinity of 1 and of 2
// processors, set on this thread for the search and restored after it.
TEST(AiSearchThreads, TheSearchStartsNoMoreThanTheAllowedProcessors) {
    cpu_set_t all;
    CPU_ZERO(&all);
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    const std::vector<int> cpus = cpusIn(all);
    struct RestoreAffinity {
        cpu_set_t all;
        ~RestoreAffinity() { sched_setaffinity(0, sizeof all, &all); }
    } restore{all};
    for (size_t n : {1u, 2u}) {
        if (cpus.size() < n) continue;
        cpu_set_t some;
        CPU_ZERO(&some);
        for (size_t i = 0; i < n; ++i) CPU_SET(cpus[i], &some);
        ASSERT_EQ(sched_setaffinity(0, sizeof some, &some), 0);
        Game g;
        ai_reference::buildStandardBattle(g, 2, 1, 7);  // three moves against three: 291,600 evaluations
        ScoreTable t;
        fnAI_ScoreMoves(g, 0, t);
        ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
        ASSERT_GE(g.lAIEvaluations, 200000u) << "too small a search to use threads at all";
        EXPECT_EQ(unsigned(g.iAISearchThreadsUsed), n)
            << "processors allowed: " << n << "; the search ran on " << int(g.iAISearchThreadsUsed) << " threads";
    }
}

// With a scripted dice the search asks for the same n in the same order.
TEST(AiSearchEquality, ScriptedDiceSeeTheSameQuestions) {
    BattleSpec spec;
    spec.ships = 4;
    spec.sides = 2;
    spec.movesMax = 1;
    spec.stacking = true;
    spec.areaX = 6;
    spec.areaY = 6;
    spec.tiePercent = 80;
    for (uint64_t seed = 500; seed < 504; ++seed) {
        std::vector<double> asked[2];
        ScoreTable t[2];
        for (int run = 0; run < 2; ++run) {
            Game g;
            ai_reference::buildRandomBattle(g, seed, spec);
            g.Ships[0].LetMovesForPhase(g.iCurPhase, 2);
            PatternDice script;
            g.dice.setScript(&script);
            if (run == 0) ai_reference::scoreMoves(g, 0, t[run]);
            else fnAI_ScoreMoves(g, 0, t[run]);
            g.dice.setScript(nullptr);
            asked[run] = script.asked;
        }
        EXPECT_EQ(describe(t[0]), describe(t[1])) << seed;
        EXPECT_FALSE(asked[0].empty()) << seed;
        EXPECT_EQ(asked[0], asked[1]) << seed;
    }
}

// ---- Pair filter and copy operations ----------------------------------------------

TEST(AiMovement, RedundantMovePairs) {
    const std::vector<std::pair<int, int>> listed = {{1, 1}, {1, 4}, {1, 5}, {1, 6}, {2, 3}, {2, 5},
                                                     {3, 2}, {3, 4}, {4, 5}, {5, 4}, {7, 8}, {8, 7}};
    for (int a = 0; a <= 9; ++a)
        for (int b = 0; b <= 9; ++b) {
            const bool want = a == 0 || std::find(listed.begin(), listed.end(), std::make_pair(a, b)) != listed.end();
            EXPECT_EQ(fnIsRedundantMovePair(static_cast<uint8_t>(a), static_cast<uint8_t>(b)), want) << a << "," << b;
        }
}

TEST(AiMovement, CopyOperationsTouchOnlyTheirShip) {
    Game g;
    ShipFixture(g, 0).at(10, 20, 3);
    ShipFixture(g, 1).at(30, 40, 5);
    g.byStartXpos[0] = -2;  // off the left edge after an escape move: kept exactly
    g.byStartYpos[0] = 7;
    g.byStartFacing[0] = 6;
    subSaveSimStep1(g, 0);
    g.Ships[0].Xpos = 12;
    subSaveSimStep2(g, 0);
    g.Ships[0] = ShipClass(&g);
    subResetToSimStep2(g, 0);
    EXPECT_EQ(g.Ships[0].Xpos, 12);
    EXPECT_EQ(g.Ships[0].Ypos, 20);
    subResetToSimStep1(g, 0);
    EXPECT_EQ(g.Ships[0].Xpos, 10);
    EXPECT_EQ(g.Ships[0].Facing, 3);
    subResetToPhaseStart(g, 0);
    EXPECT_EQ(g.Ships[0].Xpos, -2);
    EXPECT_EQ(g.Ships[0].Ypos, 7);
    EXPECT_EQ(g.Ships[0].Facing, 6);
    EXPECT_EQ(g.Ships[1].Xpos, 30);
    EXPECT_EQ(g.iSimXpos1[1], 0);
    EXPECT_EQ(g.iSimXpos2[1], 0);
}

// ---- Evaluation counts in open space -------------------------------------------

TEST(AiMovement, EvaluationCountsInOpenSpace) {
    const uint64_t sequences[4] = {0, 9, 72, 540};
    const uint64_t replies[4] = {1, 9, 60, 540};
    for (int m = 0; m <= 3; ++m)
        for (int mk = 0; mk <= 3; ++mk) {
            Game g;
            ShipFixture(g, 0).at(20, 20, 2).side(0).maxShield(5);
            ShipFixture(g, 1).at(20, 50, 5).side(1);
            ShipFixture(g, 2).at(40, 20, 1).side(0);  // own side: never replies
            g.Ships[0].LetMovesForPhase(0, static_cast<uint8_t>(m));
            g.Ships[1].LetMovesForPhase(0, static_cast<uint8_t>(mk));
            g.Ships[2].LetMovesForPhase(0, 3);
            ai_reference::setStandardWeights(g);
            ScoreTable t;
            fnAI_ScoreMoves(g, 0, t);
            EXPECT_EQ(g.lAIEvaluations, sequences[m] * replies[mk]) << m << " " << mk;
            // Every sequence tried has a positive sum (A's shield counts); none
            // begins with 0 or a filtered pair in three moves, none with 0 in two.
            uint64_t tried = 0;
            for (int i = 0; i <= 9; ++i)
                for (int j = 0; j <= 9; ++j)
                    for (int l = 0; l <= 9; ++l) {
                        if (t.v[i][j][l] == 0) continue;
                        ++tried;
                        EXPECT_GT(t.v[i][j][l], 0);
                        if (m == 3) {
                            EXPECT_FALSE(fnIsRedundantMovePair(static_cast<uint8_t>(i), static_cast<uint8_t>(j)));
                        }
                        if (m == 2) {
                            EXPECT_NE(i, 0);
                        }
                        if (m == 1) {
                            EXPECT_EQ(j + l, 0);
                        }
                    }
            EXPECT_EQ(tried, sequences[m]) << m << " " << mk;
        }
}

// Sums overflow 32 bits with the standard weights: plasma tubes against three
// fast enemies in the forward arc.
TEST(AiMovement, SumsAreSixtyFourBits) {
    Game ref, fast;
    for (Game* g : {&ref, &fast}) {
        ai_reference::setStandardWeights(*g);
        ShipFixture a(*g, 0);
        a.at(26, 40, 2).side(0);
        for (int i = 0; i < 8; ++i) {
            a.torp(15, 25, 2, 255);
            a.ship().LetCurTorpPwr(static_cast<uint8_t>(i), 2);
        }
        a.ship().LetMovesForPhase(0, 3);
        for (uint8_t k = 1; k <= 3; ++k) {
            ShipFixture e(*g, k);
            e.at(static_cast<int16_t>(22 + 4 * (k - 1)), 30, 2).side(1).shields({0, 0, 0, 0, 0, 0});
            e.ship().LetMovesForPhase(0, 2);
            g->bKnowsShields[0][k] = true;
        }
        g->dice.seed(9);
    }
    ScoreTable a, b;
    ai_reference::scoreMoves(ref, 0, a);
    fnAI_ScoreMoves(fast, 0, b);
    int64_t best = 0;
    for (auto& x : b.v)
        for (auto& y : x)
            for (int64_t v : y) best = std::max(best, v);
    EXPECT_GT(best, int64_t{INT32_MAX});
    EXPECT_EQ(describe(a), describe(b));
    EXPECT_EQ(ai_reference::chooseMoves(ref, 0, a), fnAI_ChooseMoves(fast, 0, b));
}

// A ship off the left edge (an escape move took it there) is put back exactly.
TEST(AiMovement, SearchPutsEveryShipBackExactly) {
    Game g;
    ai_reference::setStandardWeights(g);
    ShipFixture(g, 0).at(0, 50, 6).side(0).ship().LetMovesForPhase(0, 3);
    ShipFixture(g, 1).at(-2, 44, 6).side(1).ship().LetMovesForPhase(0, 2);
    g.ScenarioData.ShipSlots[0].EscapeFlag = 1;
    g.ScenarioData.ShipSlots[1].EscapeFlag = 1;
    const Snapshot before(g);
    ScoreTable t;
    fnAI_ScoreMoves(g, 0, t);
    EXPECT_TRUE(Snapshot(g) == before);
    EXPECT_EQ(g.Ships[1].Xpos, -2);
}

// ---- Choice rules -------------------------------------------------------------------

TEST(AiMovement, ChoiceRules) {
    Game g;
    ShipFixture(g, 0).at(20, 20, 2);
    const auto choose = [&](std::initializer_list<std::pair<int, int64_t>> entries) {
        ScoreTable t;
        for (auto [code, v] : entries) t.v[code / 100][code / 10 % 10][code % 10] = v;
        return fnAI_ChooseMoves(g, 0, t);
    };
    EXPECT_EQ(choose({}), (MoveChoice{{0, 0, 0}}));                          // nothing above 0: stay
    EXPECT_EQ(choose({{123, -5}, {456, 0}}), (MoveChoice{{0, 0, 0}}));
    EXPECT_EQ(choose({{210, 9}, {153, 9}, {300, 8}}), (MoveChoice{{1, 5, 3}}));  // ties: lowest codes
    EXPECT_EQ(choose({{152, 9}, {153, 9}}), (MoveChoice{{1, 5, 2}}));
    EXPECT_EQ(choose({{100, 3000000000}, {200, 2000000000}}), (MoveChoice{{1, 0, 0}}));
    EXPECT_EQ(choose({{100, 3000000000}, {800, 5000000000}}), (MoveChoice{{8, 0, 0}}));
    EXPECT_EQ(choose({{450, 9}, {100, 3}}), (MoveChoice{{0, 0, 0}}));  // turn and back: stay, keep moves
    EXPECT_EQ(choose({{540, 9}}), (MoveChoice{{0, 0, 0}}));
    EXPECT_EQ(choose({{460, 9}}), (MoveChoice{{4, 6, 0}}));
    g.Ships[0].byStatus_MPC = 2;
    EXPECT_EQ(choose({{450, 9}}), (MoveChoice{{1, 1, 1}}));
    EXPECT_EQ(choose({}), (MoveChoice{{1, 1, 1}}));
}

// ---- The flight ------------------------------------------------------------------

namespace {

// Records refreshes, pauses, picture updates and slides. A slide shows as
// "slide x,y", its first frame's top-left; its frame waits are not recorded.
struct FlightLog : IMapDisplay, IPacer {
    Game* g = nullptr;
    bool sliding = false;
    void CustomRefresh() override {
        if (g->Ships[g->byMovingShip].Status == 8) sliding = true;  // the ship leaves for its slide
        else events.push_back("refresh");
    }
    void SlideFrame(uint8_t, int16_t x, int16_t y, int) override {
        if (sliding) events.push_back("slide " + std::to_string(x) + "," + std::to_string(y));
        sliding = false;
    }
    void UpdateMovingShipImg() override { events.push_back("img"); }
    void Wait(int ms) override {
        if (ms != modMyGraphics::kSlideFrameMs) events.push_back("pause " + std::to_string(ms));  // not a slide frame
    }
    std::vector<std::string> events;
};

struct Flight {
    Game g;
    FlightLog log;
    explicit Flight(int moves) {
        log.g = &g;
        g.svc.map = &log;
        g.svc.pacer = &log;
        g.optStandardPauseMSec = 700;
        g.optPieceSlide = true;
        g.optSlideSpeed = 2;
        g.byGameMode = 1;
        ai_reference::setStandardWeights(g);
        ShipFixture(g, 3).at(20, 30, 2).side(0).ship().LetMovesForPhase(0, static_cast<uint8_t>(moves));
        g.byMovingShip = 3;
        ship().CenterMapOnThisShip();
    }
    ShipClass& ship() { return g.Ships[3]; }
    void fly(std::array<uint8_t, 3> c) { subAI_FlyMoves(g, 3, MoveChoice{{c[0], c[1], c[2]}}); }
    // The first frame of a slide from hex (X0, Y0) heading d: one pixel on from
    // the picture's place on the old hex.
    std::string slide(int16_t X0, int16_t Y0, int d) const {
        const int x0 = modMyGraphics::fnCentredLeft(g, X0, 71), y0 = modMyGraphics::fnCentredTop(g, Y0, 71);
        const int dx[7] = {0, -1, 0, 1, 1, 0, -1}, dy[7] = {0, -1, -1, -1, 1, 1, 1};
        return "slide " + std::to_string(x0 + dx[d]) + "," + std::to_string(y0 + dy[d]);
    }
    using V = std::vector<std::string>;
};

}  // namespace

TEST(AiFlight, DoubleMovesSpendOneMoveAndSlideTwice) {
    struct Case {
        uint8_t code;
        int16_t x, y;
        int secondHeading;  // forward (2), to port (1), to starboard (3)
    };
    const Case cases[] = {{6, 20, 26, 2}, {7, 18, 27, 1}, {8, 22, 27, 3}};
    for (const Case& c : cases) {
        Flight f(3);
        f.fly({c.code, 0, 0});
        EXPECT_EQ(f.log.events, (Flight::V{f.slide(20, 30, 2), f.slide(20, 28, c.secondHeading), "refresh", "pause 700"}))
            << int(c.code);
        EXPECT_EQ(f.ship().Xpos, c.x);
        EXPECT_EQ(f.ship().Ypos, c.y);
        EXPECT_EQ(f.ship().Status, 0);
        EXPECT_EQ(f.ship().GetMovesForPhase(0), 2);  // trailing zeros keep the unspent moves
        EXPECT_TRUE(f.g.bHasMoved[3]);
    }
}

TEST(AiFlight, PictureUpdateOnlyAfterAFirstSimpleMove) {
    Flight f(3);
    f.fly({2, 1, 5});
    EXPECT_EQ(f.log.events, (Flight::V{f.slide(20, 30, 2), "img", "refresh", "pause 700", f.slide(20, 28, 1), "refresh",
                                       "pause 700", "refresh", "pause 700"}));  // a turn does not slide
    EXPECT_EQ(f.ship().Facing, 2);
    EXPECT_EQ(f.ship().GetMovesForPhase(0), 0);

    Flight g(2);
    g.fly({6, 1, 0});
    for (const std::string& e : g.log.events) EXPECT_NE(e, "img");
}

TEST(AiFlight, CodesFlyWhileMovesLast) {
    Flight a(2);
    a.fly({1, 1, 1});
    EXPECT_EQ(a.ship().Ypos, 26);
    EXPECT_EQ(a.ship().GetMovesForPhase(0), 0);

    Flight b(1);
    b.fly({0, 1, 0});  // a leading 0 spends nothing; the next code still flies
    EXPECT_EQ(b.ship().Ypos, 28);
    EXPECT_EQ(b.log.events, (Flight::V{b.slide(20, 30, 2), "refresh", "pause 700"}));

    Flight c(2);
    c.fly({0, 0, 0});  // stays and keeps its moves
    EXPECT_TRUE(c.log.events.empty());
    EXPECT_EQ(c.ship().GetMovesForPhase(0), 2);
    EXPECT_TRUE(c.g.bHasMoved[3]);
}

TEST(AiFlight, BlockedForcedForwardSpendsMovesWithoutSlides) {
    Flight f(3);
    f.g.MapElements[0].Xpos = 20;
    f.g.MapElements[0].Ypos = 28;
    f.g.MapElements[0].BlocksMovementFlag = true;
    f.fly({1, 1, 1});
    EXPECT_EQ(f.ship().Ypos, 30);
    EXPECT_EQ(f.ship().GetMovesForPhase(0), 0);
    EXPECT_EQ(f.log.events, (Flight::V{"img", "refresh", "pause 700", "refresh", "pause 700", "refresh", "pause 700"}));
}

TEST(AiFlight, BreedingFliesQuietly) {
    Flight f(3);
    f.g.byGameMode = 2;
    f.fly({7, 2, 1});
    EXPECT_TRUE(f.log.events.empty());
    EXPECT_EQ(f.ship().GetMovesForPhase(0), 0);
    EXPECT_EQ(f.ship().Facing, 1);
}

// ---- The whole move ----------------------------------------------------------------

TEST(AiMoveShip, NoEnemyInPlay) {
    Flight f(2);
    ShipFixture(f.g, 1).at(10, 10, 4).side(1).ship().Status = 2;  // destroyed
    ShipFixture(f.g, 2).at(30, 10, 4).side(0);
    modAI_Movement::subAI_MoveShip(f.g, 3);
    EXPECT_EQ(f.g.byMovingShip, 3);
    EXPECT_EQ(f.log.events, (Flight::V{"refresh", "pause 700"}));
    EXPECT_EQ(f.ship().GetMovesForPhase(0), 2);
    EXPECT_EQ(f.ship().Ypos, 30);
    EXPECT_TRUE(f.g.bHasMoved[3]);
}

TEST(AiMoveShip, MovesTowardsAnEnemyAhead) {
    Flight f(1);
    ShipFixture e(f.g, 0);
    e.at(20, 10, 5).side(1);
    ShipFixture(f.g, 3).beam(2, 25, 4, 2).ship().LetCurBeamPwr(0, 4);
    f.g.dice.seed(1);
    modAI_Movement::subAI_MoveShip(f.g, 3);
    // Closing in ahead beats every other single move.
    EXPECT_EQ(f.ship().Ypos, 28);
    EXPECT_EQ(f.ship().Facing, 2);
    EXPECT_EQ(f.log.events, (Flight::V{"refresh", "pause 700", f.slide(20, 30, 2), "img", "refresh", "pause 700"}));

    Flight b(1);
    b.g.byGameMode = 2;
    ShipFixture(b.g, 0).at(20, 10, 5).side(1);
    modAI_Movement::subAI_MoveShip(b.g, 3);
    EXPECT_EQ(b.log.events, (Flight::V{"refresh"}));  // breeding: the first refresh only
    EXPECT_TRUE(b.g.bHasMoved[3]);
}
