/*
 * Scores and chooses computer movement and builds battles to run it on. evaluate rates one ship A
 * against one enemy B from arcs, range, weapon power, B's threat, shields and the objective flags,
 * plus a random share. scoreMoves tries each valid sequence of A's moves for the phase and, under
 * each, every valid reply of every enemy in play, summing evaluate into a 9x9x9 table. chooseMoves
 * takes the highest entry and moveShip flies it. runMovementPhase moves computer ships through
 * this model or through subAI_MoveShip, and two builders set up random or fixed fleets.
 */
#include "support/ai_reference.h"

#include <algorithm>
#include <numeric>
#include <random>
#include <set>
#include <utility>

#include "rules/assessments.h"
#include "rules/numeric.h"
#include "shell/pauses.h"
#include "support/test_support.h"


namespace ai_reference {

using namespace modAssessments;
using modAI_Movement::MoveChoice;
using modAI_Movement::ScoreTable;

namespace {
// True only when the slot's escape or Unique flag equals exactly 1; indexes outside the 20
// scenario slots never have a flag.
bool flagSet(int slot, bool escape, const Game& g) {
    if (slot < 0 || slot >= 20) return false;
    const ScenarioShipSlot& s = g.ScenarioData.ShipSlots[static_cast<size_t>(slot)];
    return escape ? s.EscapeFlag == 1 : s.UniqueFlag == 1;
}
}  // namespace

// r0 is the range before B's simulated reply and r the range after it, so r > r0 means the reply
// left the ships farther apart. The result is rounded and clamped to the int32 range so that large
// weights cannot wrap.
int32_t evaluate(Game& g, uint8_t A, uint8_t B, uint8_t r0) {
    const ShipClass& a = g.Ships[A];
    const ShipClass& b = g.Ships[B];
    const StrategyRecord& st = g.Strategies[A];
    const bool aUnique = flagSet(A, false, g), aEscaping = flagSet(A, true, g);
    const bool bUnique = flagSet(B, false, g), bEscaping = flagSet(B, true, g);

    // 1. Geometry.
    const uint8_t arcAB = fnGetArcCode(g, A, B);
    // Subtracting 1 turns the returned facing into the index passed to GetShield and wrapped by
    // the shield lambda below.
    const int shB = fnGetShieldFacing(g, A, B) - 1;
    const uint8_t arcBA = fnGetArcCode(g, B, A);
    const int shA = fnGetShieldFacing(g, B, A) - 1;
    const uint8_t r = fnGetRange(g, A, B);

    // 2. Weapon power and whether A can fire.
    int P = 0;
    for (uint8_t i = 0; i < a.Beams; ++i) P += a.GetCurBeamPwr(i);
    for (uint8_t i = 0; i < a.Torps; ++i) P += a.GetCurTorpPwr(i);
    // A may fire only with sensor status below 2, weapon power status 0 and some current weapon
    // power. The torpedo loop repeats these tests for each torpedo.
    const bool canFire = a.byStatus_Sensors < 2 && a.byStatus_WPG == 0 && P > 0;

    // 3, 4. Own fire.
    double S = 0;
    if (canFire) {
        // An escaping A scores nothing for its own fire.
        if (a.Beams > 0 && !aEscaping)
            for (uint8_t i = 0; i < a.Beams; ++i) {
                if (a.GetCurBeamPwr(i) > 0 && (a.GetBeamArc(i) & arcAB)) {
                    // Inside the beam's optimum range the power counts one higher. With the
                    // standard BeamMult 6, power 2 at optimum range and a chance of 50, the beam
                    // adds 50 * (6 * 3) + 0 = 900.
                    const int p = r <= a.GetBeamOpt(i) ? a.GetCurBeamPwr(i) + 1 : a.GetCurBeamPwr(i);
                    // With the way ahead blocked, beams are ignored from range 9 up, while
                    // torpedoes still count a quarter.
                    if (fnIsBlockedAhead(g, A) && r >= 9) continue;
                    const int64_t cth = fnGetChanceToHit(g, A, B, a.GetBeamAcc(i), a.GetbyStatus_Beam(i));
                    S += static_cast<double>(cth * (int32_t{st.BeamMult} * p) + st.BeamAdd);
                }
            }
        if (a.Torps > 0 && !aEscaping)
            for (uint8_t i = 0; i < a.Torps; ++i) {
                if ((a.GetTorpArc(i) & arcAB) && a.byStatus_WPG == 0 && a.GetCurTorpPwr(i) > 0 && a.byStatus_Sensors < 2) {
                    const int64_t cth = fnGetChanceToHit(g, A, B, a.GetTorpAcc(i), a.GetbyStatus_Torp(i));
                    const int64_t v = cth * (int32_t{st.TorpMult} * a.GetTorpDam(i)) + st.TorpAdd;
                    // With the standard TorpMult 15, damage 12 and a chance of 40, a torpedo adds
                    // 40 * 180 = 7200, or 1800 when blocked at range 9 or more.
                    if (fnIsBlockedAhead(g, A) && r >= 9) S += static_cast<double>(v) / 4;
                    else S += static_cast<double>(v);
                }
            }
    }

    // 5. Threat from B.
    int threat = 0;
    // Each of B's weapons still able to fire at A this turn cuts S: 10% for a beam, 15% for an
    // armed torpedo. A assumes the weapon is powered unless it knows B's weapons. Two beams and
    // one torpedo leave 0.9 * 0.9 * 0.85 = 0.6885 of S.
    for (uint8_t i = 0; i < b.Beams; ++i)
        if (b.GetBeamMaxPwr(i) > 0 && !g.bBeamFired[B][i] && (b.GetBeamArc(i) & arcBA))
            if (!g.bKnowsBeams[A][B] || b.GetCurBeamPwr(i) > 0) {
                S = S * 0.9;
                ++threat;
            }
    for (uint8_t i = 0; i < b.Torps; ++i)
        if (b.GetTorpArmPwr(i) > 0 && !g.bTorpFired[B][i] && (b.GetTorpArc(i) & arcBA))
            if (!g.bKnowsTorps[A][B] || b.GetCurTorpPwr(i) > 0) {
                S = S * 0.85;
                ++threat;
            }

    // 6. B's shield towards A.
    if (g.bKnowsShields[A][B] &&
        (b.GetShield(static_cast<uint8_t>(shB)) == 0 || b.GetbyStatus_ShieldGenerator(static_cast<uint8_t>(shB)) != 0))
        S = S * 2 + 10;

    // 7. A's shields.
    const auto shield = [&](int n) { return a.GetShield(static_cast<uint8_t>((n + 6) % 6)); };
    // When threatened, A values the shield facing B and its neighbours, with the index wrapping:
    // for shA 0 the adjacent facings are 5 and 1 and the far ones 4 and 2. Otherwise only the
    // maximum power of the facing shield counts, with no Add terms.
    if (threat > 0) {
        S += int32_t{st.MainShieldMult} * shield(shA) + st.MainShieldAdd;
        for (int n : {shA - 1, shA + 1}) S += int32_t{st.AdjShieldMult} * shield(n) + st.AdjShieldAdd;
        for (int n : {shA - 2, shA + 2}) S += int32_t{st.FarShieldMult} * shield(n) + st.FarShieldAdd;
    } else {
        S += int32_t{st.MainShieldMult} * a.GetMaxShieldPwr(static_cast<int16_t>(shA));
    }

    // 8. Astern of B.
    if (shB == 4) S = st.FavorTargAftMult * S + st.FavorTargAftAdd;

    // 9. Range and objectives.
    if (r >= r0 && !canFire && !bUnique && !bEscaping) S = st.RetreatMult * S + st.RetreatAdd;
    // A Unique or escaping A triples the score, plus 10, when the reply leaves the range larger.
    if (r > r0 && (aUnique || aEscaping)) S = S * 3 + 10;
    // Closing on B pays only when B is both Unique and escaping and A is not Unique.
    if (r < r0 && bUnique && !aUnique && bEscaping) S = S * 3 + 10;
    // Arc codes 2, 3 and 6 double the score, plus 10, unless A is blocked ahead or has an
    // objective.
    if ((arcAB == 2 || arcAB == 3 || arcAB == 6) && !fnIsBlockedAhead(g, A) && !aUnique && !aEscaping) S = S * 2 + 10;
    if (r < r0 && b.Side != a.Side && !aEscaping) S = S * 3 + 10;
    // An escaping A gains 30 per row, so a ship at row 40 adds 1200.
    if (aEscaping) S += 30 * a.Ypos;
    double W = S;
    // An escaping, unblocked A facing 4 to 6 doubles its score, and facing 5 passes on a further
    // 20%. Otherwise W keeps S from before this step.
    if (aEscaping && !fnIsBlockedAhead(g, A) && a.Facing >= 4 && a.Facing <= 6) {
        S = S * 2;
        W = a.Facing == 5 ? S * 1.2 : S;
    }

    // 10. Random share.
    double R = 0;
    // FinalRndMult 0 turns the random share off. With W 400 and the standard 20, the share is
    // g.fnRandom(20).
    if (st.FinalRndMult != 0) R = g.fnRandom(W / st.FinalRndMult);
    const int64_t v = num::roundToInt(W + R);
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// Fills score.v[c1][c2][c3], leaving unused later moves at index 0. A ship with 0 or more than 3
// moves this phase leaves the table all zero.
void scoreMoves(Game& g, uint8_t ship, ScoreTable& score) {
    using namespace modAI_Movement;
    score = ScoreTable{};
    ShipClass& me = g.Ships[ship];
    const int m = me.GetMovesForPhase(g.iCurPhase);
    // Records every ship's position and facing in the byStart arrays before any trial move is
    // made.
    for (int i = 0; i < g.byNumShips; ++i) {
        g.byStartXpos[i] = g.Ships[i].Xpos;
        g.byStartYpos[i] = g.Ships[i].Ypos;
        g.byStartFacing[i] = g.Ships[i].Facing;
    }

    // Runs with A already moved. r0 is taken before each enemy's reply so that evaluate can
    // compare it with the range after.
    const auto scoreSequence = [&](uint8_t c1, uint8_t c2, uint8_t c3) {
        int64_t& sum = score.v[c1][c2][c3];
        for (int kk = 0; kk < g.byNumShips; ++kk) {
            const auto k = static_cast<uint8_t>(kk);
            ShipClass& e = g.Ships[k];
            // Only enemies in play (status 0) on another side add to the sum.
            if (e.Status != 0 || e.Side == me.Side) continue;
            const uint8_t r0 = fnGetRange(g, ship, k);
            const int mk = e.GetMovesForPhase(g.iCurPhase);
            const auto eval = [&]() {
                sum += evaluate(g, ship, k, r0);
                ++g.lAIEvaluations;
            };
            // An enemy with no moves is scored once, where it stands.
            if (mk == 0) {
                eval();
                continue;
            }
            // An enemy with more than three moves is skipped and adds nothing to any entry.
            if (mk > 3) continue;
            // Every valid reply adds one evaluation, so enemies with more valid replies weigh
            // more. The saves and resets nest, and each reset returns the enemy to the state saved
            // one level up.
            for (uint8_t i = 0; i <= 8; ++i) {
                if (!e.fnIsMoveValid(i)) continue;
                e.MoveShip(i);
                if (mk == 1) {
                    eval();
                } else {
                    subSaveSimStep1(g, k);
                    for (uint8_t j = 0; j <= 8; ++j) {
                        // Redundant pairs are skipped only for the first two moves; the third move
                        // is not checked against the second.
                        if (!e.fnIsMoveValid(j) || fnIsRedundantMovePair(i, j)) continue;
                        e.MoveShip(j);
                        if (mk == 2) {
                            eval();
                        } else {
                            subSaveSimStep2(g, k);
                            for (uint8_t l = 0; l <= 8; ++l) {
                                if (!e.fnIsMoveValid(l)) continue;
                                e.MoveShip(l);
                                eval();
                                subResetToSimStep2(g, k);
                            }
                        }
                        subResetToSimStep1(g, k);
                    }
                }
                subResetToPhaseStart(g, k);
            }
        }
    };

    if (m == 1) {
        for (uint8_t c1 = 0; c1 <= 8; ++c1) {
            if (!me.fnIsMoveValid(c1)) continue;
            me.MoveShip(c1);
            scoreSequence(c1, 0, 0);
            subResetToPhaseStart(g, ship);
        }
    } else if (m == 2) {
        // With two moves the first is never move 0, while one and three moves try 0 through 8.
        for (uint8_t c1 = 1; c1 <= 8; ++c1) {
            if (!me.fnIsMoveValid(c1)) continue;
            me.MoveShip(c1);
            subSaveSimStep1(g, ship);
            for (uint8_t c2 = 0; c2 <= 8; ++c2) {
                if (!me.fnIsMoveValid(c2)) continue;
                me.MoveShip(c2);
                scoreSequence(c1, c2, 0);
                subResetToSimStep1(g, ship);
            }
            subResetToPhaseStart(g, ship);
        }
    } else if (m == 3) {
        for (uint8_t c1 = 0; c1 <= 8; ++c1) {
            if (!me.fnIsMoveValid(c1)) continue;
            me.MoveShip(c1);
            subSaveSimStep1(g, ship);
            for (uint8_t c2 = 0; c2 <= 8; ++c2) {
                if (!me.fnIsMoveValid(c2) || fnIsRedundantMovePair(c1, c2)) continue;
                me.MoveShip(c2);
                subSaveSimStep2(g, ship);
                for (uint8_t c3 = 0; c3 <= 8; ++c3) {
                    if (!me.fnIsMoveValid(c3)) continue;
                    me.MoveShip(c3);
                    scoreSequence(c1, c2, c3);
                    subResetToSimStep2(g, ship);
                }
                subResetToSimStep1(g, ship);
            }
            subResetToPhaseStart(g, ship);
        }
    }
}

// Keeps the strictly highest entry, the first in c1, c2, c3 order on ties. If no entry is above 0,
// the default MoveChoice remains.
MoveChoice chooseMoves(const Game& g, uint8_t ship, const ScoreTable& score) {
    MoveChoice ch;
    int64_t best = 0;
    for (uint8_t i = 0; i <= 8; ++i)
        for (uint8_t j = 0; j <= 8; ++j)
            for (uint8_t l = 0; l <= 8; ++l)
                if (score.v[i][j][l] > best) {
                    best = score.v[i][j][l];
                    ch = MoveChoice{{i, j, l}};
                }
    // An opening of 4 then 5, or 5 then 4, becomes two moves 0; the third move is kept.
    if ((ch.c[0] == 4 && ch.c[1] == 5) || (ch.c[0] == 5 && ch.c[1] == 4)) ch.c[0] = ch.c[1] = 0;
    // A non-zero movement control status overrides the scores with 1, 1, 1.
    if (g.Ships[ship].byStatus_MPC != 0) ch = MoveChoice{{1, 1, 1}};
    return ch;
}

void moveShip(Game& g, uint8_t ship) {
    g.byMovingShip = ship;
    g.map().CustomRefresh();
    ScoreTable score;
    scoreMoves(g, ship, score);
    const MoveChoice ch = chooseMoves(g, ship, score);
    // The pause is skipped when byGameMode is 2.
    if (g.byGameMode != 2) modPauses::subStandardPause(g);
    modAI_Movement::subAI_FlyMoves(g, ship, ch);
}

void runMovementPhase(Game& g, bool reference) {
    std::vector<uint8_t> order(g.byNumShips);
    std::iota(order.begin(), order.end(), uint8_t{0});
    // Ships move in ascending MovementPoints, with ties in index order because the sort is stable.
    std::stable_sort(order.begin(), order.end(),
                     [&](uint8_t x, uint8_t y) { return g.Ships[x].MovementPoints < g.Ships[y].MovementPoints; });
    for (int i = 0; i < 21; ++i) g.bHasMoved[i] = false;
    for (uint8_t s : order) {
        ShipClass& ship = g.Ships[s];
        // Skips ships out of play, ships with a non-zero controller and ships with no moves this
        // phase.
        if (ship.Status != 0 || ship.Controller != 0 || ship.GetMovesForPhase(g.iCurPhase) == 0) continue;
        ship.CenterMapOnThisShip();
        if (reference) moveShip(g, s);
        else modAI_Movement::subAI_MoveShip(g, s);
    }
}

void setStandardWeights(Game& g) {
    for (auto& st : g.Strategies) {
        st.BeamMult = 6; st.BeamAdd = 0; st.TorpMult = 15; st.TorpAdd = 0;
        st.MainShieldMult = 6; st.MainShieldAdd = 0; st.AdjShieldMult = 2; st.AdjShieldAdd = 0;
        st.FarShieldMult = 1; st.FarShieldAdd = 0; st.FavorTargAftMult = 2; st.FavorTargAftAdd = 0;
        st.AvoidEnemyFrontMult = 1; st.AvoidEnemyFrontAdd = 0; st.RetreatMult = 2; st.RetreatAdd = 0;
        st.FinalRndMult = 20;
    }
}

// The layout comes from a Mersenne Twister seeded with seed, while the game's dice get seed * 7919
// + 1, so layout draws and in-play dice draws are separate streams.
void buildRandomBattle(Game& g, uint64_t seed, const BattleSpec& spec) {
    std::mt19937_64 rng(seed);
    const auto rnd = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const auto chance = [&](int percent) { return rnd(0, 99) < percent; };

    g.dice.seed(seed * 7919 + 1);
    g.optStackingAllowed = spec.stacking;
    g.iCurPhase = static_cast<int16_t>(rnd(0, 2));
    setStandardWeights(g);

    // Positions: valid hexes (column and row of equal parity) inside the area.
    const int cx0 = std::max(0, (spec.centreX - spec.areaX / 2) / 2), cx1 = std::min(27, (spec.centreX + spec.areaX / 2) / 2);
    // Rows clamp to 0..66 and half-columns to 0..27. For example, centreX 20 and areaX 10 give cx
    // 7..12, which is x 14..24.
    const int y0 = std::max(0, spec.centreY - spec.areaY / 2), y1 = std::min(66, spec.centreY + spec.areaY / 2);
    // Redraws until column and row share parity and returns x = 2 * cx. cx 7 with row 9 gives (14,
    // 9), while cx 7 with row 10 is redrawn.
    const auto randomHex = [&]() {
        for (;;) {
            const int cx = rnd(cx0, cx1);
            const int y = rnd(y0, y1);
            if ((cx - y) % 2 == 0) return std::pair<int16_t, int16_t>(static_cast<int16_t>(2 * cx), static_cast<int16_t>(y));
        }
    };
    std::set<std::pair<int16_t, int16_t>> used;
    for (int i = 0; i < spec.ships; ++i) {
        auto pos = randomHex();
        // Without stacking, at most 100 redraws avoid an occupied hex, and after that the last
        // draw is used even if the hex is taken.
        for (int t = 0; !spec.stacking && used.count(pos) && t < 100; ++t) pos = randomHex();
        used.insert(pos);
        ShipFixture f(g, static_cast<uint8_t>(i));
        f.at(pos.first, pos.second, static_cast<int16_t>(rnd(1, 6)));
        // The first sides ships take sides 0, 1, … in turn, so every side has a ship when there
        // are enough ships; the rest pick a side at random.
        f.side(static_cast<uint8_t>(i < spec.sides ? i : rnd(0, spec.sides - 1)));
        ShipClass& s = f.ship();
        const int nb = rnd(0, 4);
        for (int b = 0; b < nb; ++b) {
            const uint8_t maxP = static_cast<uint8_t>(rnd(1, 5));
            f.beam(static_cast<uint8_t>(rnd(1, 15)), static_cast<uint8_t>(rnd(0, 26)), maxP, static_cast<uint8_t>(rnd(0, 8)));
            s.LetCurBeamPwr(static_cast<uint8_t>(b), static_cast<uint8_t>(rnd(0, maxP)));
            if (chance(15)) s.LetbyStatus_Beam(static_cast<uint8_t>(b), static_cast<uint8_t>(rnd(1, 3)));
            if (chance(10)) g.bBeamFired[i][b] = true;
        }
        const int nt = rnd(0, 3);
        for (int t = 0; t < nt; ++t) {
            const uint8_t arm = static_cast<uint8_t>(rnd(1, 4));
            const uint8_t dam = chance(25) ? static_cast<uint8_t>(rnd(253, 255)) : static_cast<uint8_t>(rnd(4, 12));
            f.torp(static_cast<uint8_t>(rnd(1, 15)), static_cast<uint8_t>(rnd(0, 26)), arm, dam);
            if (chance(70)) s.LetCurTorpPwr(static_cast<uint8_t>(t), arm);
            if (chance(15)) s.LetbyStatus_Torp(static_cast<uint8_t>(t), static_cast<uint8_t>(rnd(1, 3)));
            if (chance(10)) g.bTorpFired[i][t] = true;
        }
        const uint8_t maxS = static_cast<uint8_t>(rnd(0, 30));
        f.maxShield(maxS);
        // With chance tiePercent all six shields share one value, so evaluate sees equal shields.
        const bool equal = chance(spec.tiePercent);
        const int16_t common = static_cast<int16_t>(rnd(0, maxS));
        for (uint8_t sh = 0; sh < 6; ++sh) {
            s.LetShield(sh, equal ? common : static_cast<int16_t>(rnd(0, maxS)));
            if (chance(8)) s.LetbyStatus_ShieldGenerator(sh, static_cast<uint8_t>(rnd(2, 3)));
        }
        s.Casualties = static_cast<int16_t>(chance(20) ? rnd(0, 80) : 0);
        s.SkillBonus_HelmMod = static_cast<uint8_t>(chance(20) ? 10 : 0);
        s.RealMovesForTurn = static_cast<int16_t>(rnd(0, 9));
        s.MovementPoints = static_cast<uint8_t>(rnd(0, 9));
        if (chance(spec.damagePercent)) s.byStatus_Sensors = static_cast<uint8_t>(rnd(1, 3));
        if (chance(spec.damagePercent)) s.byStatus_WPG = static_cast<uint8_t>(rnd(2, 3));
        if (chance(spec.damagePercent)) s.byStatus_MPC = static_cast<uint8_t>(rnd(2, 3));
        // Status 2 or 8 keeps the ship out of scoreMoves and runMovementPhase.
        if (chance(spec.outPercent)) s.Status = static_cast<uint8_t>(chance(50) ? 2 : 8);
        s.LetMovesForPhase(g.iCurPhase, static_cast<uint8_t>(rnd(spec.movesMin, spec.movesMax)));
        ScenarioShipSlot& slot = g.ScenarioData.ShipSlots[static_cast<size_t>(i)];
        if (chance(spec.flagPercent)) slot.EscapeFlag = 1;
        if (chance(spec.flagPercent)) slot.UniqueFlag = 1;
        if (spec.randomWeights) {
            StrategyRecord& st = g.Strategies[static_cast<size_t>(i)];
            for (int16_t* w : {&st.BeamMult, &st.BeamAdd, &st.TorpMult, &st.TorpAdd, &st.MainShieldMult,
                               &st.MainShieldAdd, &st.AdjShieldMult, &st.AdjShieldAdd, &st.FarShieldMult,
                               &st.FarShieldAdd, &st.FavorTargAftMult, &st.FavorTargAftAdd, &st.RetreatMult,
                               &st.RetreatAdd})
                *w = static_cast<int16_t>(rnd(-3, 20));
            // FinalRndMult is 0 one time in five, which exercises the path with no random share.
            st.FinalRndMult = static_cast<int16_t>(chance(20) ? 0 : rnd(-5, 40));
        }
    }
    // Knowledge is drawn for each ordered pair, so A may know B's shields while B does not know
    // A's.
    for (int a = 0; a < spec.ships; ++a)
        for (int b = 0; b < spec.ships; ++b) {
            g.bKnowsShields[a][b] = chance(50);
            g.bKnowsBeams[a][b] = chance(50);
            g.bKnowsTorps[a][b] = chance(50);
        }
    for (int m = 0; m < spec.features && m < 10; ++m) {
        const auto pos = randomHex();
        g.MapElements[static_cast<size_t>(m)].Xpos = pos.first;
        g.MapElements[static_cast<size_t>(m)].Ypos = pos.second;
        g.MapElements[static_cast<size_t>(m)].BlocksMovementFlag = true;
    }
}

// Builds sides fleets of perSide identical ships, each with three moves in phase 0; only beam
// power and some shield values come from the seed.
void buildStandardBattle(Game& g, int sides, int perSide, uint64_t seed) {
    std::mt19937_64 rng(seed);
    const auto rnd = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    g.dice.seed(seed);
    g.iCurPhase = 0;
    g.optStackingAllowed = false;
    g.optFivePhases = true;
    g.byGameMode = 1;
    setStandardWeights(g);
    // Fleets in lines facing the middle of the map: top, bottom, left, right.
    struct Line { int cx0, y0, dcx, dy; int16_t facing; };
    const Line four[4] = {{6, 18, 3, 0, 5}, {7, 47, 3, 0, 2}, {2, 23, 0, 4, 4}, {25, 24, 0, 4, 6}};
    const Line two[2] = {{2, 22, 2, 0, 5}, {3, 43, 2, 0, 2}};
    int id = 0;
    for (int side = 0; side < sides; ++side)
        for (int j = 0; j < perSide; ++j, ++id) {
            // Two sides use the two-line layout, and any other count uses the first sides rows of
            // the four-line one.
            const Line& L = sides == 2 ? two[side] : four[side];
            const int cx = std::min(L.cx0 + j * L.dcx, 27);
            int y = L.y0 + j * L.dy;
            // Makes the row match the column parity. The four-side left line starts at cx 2, row
            // 23, so its first ship goes to row 24.
            if ((cx - y) % 2 != 0) ++y;
            ShipFixture f(g, static_cast<uint8_t>(id));
            f.at(static_cast<int16_t>(2 * cx), static_cast<int16_t>(y), L.facing).side(static_cast<uint8_t>(side));
            f.hull(40).power(30).moveRatio(1, 1).shieldRatio(1, 1).maxShield(24).chart(1);
            ShipClass& s = f.ship();
            f.beam(2, 8, 3, 4).beam(3, 12, 3, 4).beam(6, 12, 3, 4).beam(8, 10, 2, 3);
            // Ships with id 0, 3, 6, … get damage 254 on their second torpedo, and the others get
            // 16.
            f.torp(2, 14, 2, 12).torp(2, 16, 3, static_cast<uint8_t>(id % 3 == 0 ? 254 : 16));
            for (uint8_t b = 0; b < 4; ++b) s.LetCurBeamPwr(b, static_cast<uint8_t>(rnd(1, 3)));
            s.LetCurTorpPwr(0, 2);
            s.LetCurTorpPwr(1, 3);
            const int16_t base = static_cast<int16_t>(rnd(8, 16));
            // Odd facings share one base value, and even facings are drawn one by one.
            for (uint8_t sh = 0; sh < 6; ++sh) s.LetShield(sh, static_cast<int16_t>(sh % 2 ? base : rnd(8, 16)));
            s.MovementPoints = 15;
            s.RealMovesForTurn = 15;
            s.LetMovesForPhase(0, 3);
        }
}

}  // namespace ai_reference
