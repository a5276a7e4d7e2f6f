// The computer's movement search, built for speed but giving exactly the
// sums, the choice and the dice state of the plain search that moves the
// ships through every sequence and reply and evaluates each leaf in turn.
//
// How it stays exact:
//  * The own sequences and every enemy's replies are enumerated once with the
//    real move tests and moves (ships really moved and put back).
//  * An enemy's replies depend on where the own ship ends only through the one
//    hex it occupies (when stacking is off): a reply is dropped exactly when a
//    hex its moves test is that hex. So each enemy's reply list is built once,
//    and the list for an own end hex that the replies test is derived from it.
//  * An evaluation's result before its random share depends only on the two
//    ships' final places, the range trend and the fixed pair data, so it is
//    computed once per (own end state, enemy end state) and reused.
//  * The draws are counted first (one random share per evaluation, plus the
//    shield-choice draws on sector boundaries), so every own sequence knows
//    where its draws begin in the dice's stream; the dice jump there in
//    constant time, and sequences can be scored in any order, on any thread.
#include "ai/movement.h"

#include <sched.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <exception>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "ai/eval_pair.h"
#include "rules/animations.h"
#include "rules/assessments.h"
#include "game/game.h"
#include "shell/pauses.h"


namespace modAI_Movement {

unsigned fnSearchThreadsFor(int cpus) { return static_cast<unsigned>(std::clamp(cpus, 1, 8)); }

unsigned fnSearchThreads() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    int n = 0;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) n = CPU_COUNT(&allowed);
    else n = static_cast<int>(std::thread::hardware_concurrency());
    return fnSearchThreadsFor(n);
}

bool fnIsRedundantMovePair(uint8_t a, uint8_t b) {
    if (a == 0) return true;
    switch (a * 16 + b) {
        case 1 * 16 + 1: case 1 * 16 + 4: case 1 * 16 + 5: case 1 * 16 + 6:
        case 2 * 16 + 3: case 2 * 16 + 5: case 3 * 16 + 2: case 3 * 16 + 4:
        case 4 * 16 + 5: case 5 * 16 + 4: case 7 * 16 + 8: case 8 * 16 + 7:
            return true;
        default:
            return false;
    }
}

namespace {

// A ship's place kept in three per-ship tables (X, Y, facing).
void putPlace(ShipClass& s, const int16_t (&x)[21], const int16_t (&y)[21], const int16_t (&f)[21], uint8_t ship) {
    s.Xpos = x[ship];
    s.Ypos = y[ship];
    s.Facing = f[ship];
}

void keepPlace(const ShipClass& s, int16_t (&x)[21], int16_t (&y)[21], int16_t (&f)[21], uint8_t ship) {
    x[ship] = s.Xpos;
    y[ship] = s.Ypos;
    f[ship] = s.Facing;
}

}  // namespace

void subResetToPhaseStart(Game& g, uint8_t ship) {
    putPlace(g.Ships[ship], g.byStartXpos, g.byStartYpos, g.byStartFacing, ship);
}

void subSaveSimStep1(Game& g, uint8_t ship) { keepPlace(g.Ships[ship], g.iSimXpos1, g.iSimYpos1, g.bySimFacing1, ship); }

void subResetToSimStep1(Game& g, uint8_t ship) {
    putPlace(g.Ships[ship], g.iSimXpos1, g.iSimYpos1, g.bySimFacing1, ship);
}

void subSaveSimStep2(Game& g, uint8_t ship) { keepPlace(g.Ships[ship], g.iSimXpos2, g.iSimYpos2, g.bySimFacing2, ship); }

void subResetToSimStep2(Game& g, uint8_t ship) {
    putPlace(g.Ships[ship], g.iSimXpos2, g.iSimYpos2, g.bySimFacing2, ship);
}

namespace {

using detail::PairData;

struct Place {
    int16_t x, y, f;
    bool operator==(const Place&) const = default;
};

uint64_t placeKey(const Place& p) {
    return (uint64_t{static_cast<uint16_t>(p.x)} << 32) | (uint64_t{static_cast<uint16_t>(p.y)} << 16) |
           static_cast<uint16_t>(p.f);
}

uint32_t hexKey(int x, int y) { return (uint32_t{static_cast<uint16_t>(x)} << 16) | static_cast<uint16_t>(y); }

// The hexes whose freedom decides whether `code` may be made from place p
// (the forward hex, and for codes 6, 7 and 8 the hex after it).
int moveTargets(const Place& p, uint8_t code, uint32_t out[2]) {
    if (code == 0 || code == 4 || code == 5 || code > 8) return 0;
    const int k = hex::wrapDir(p.f);
    const int x1 = num::wrapI16(p.x + hex::kStepX[k]);
    const int y1 = num::wrapI16(p.y + hex::kStepY[k]);
    out[0] = hexKey(x1, y1);
    if (code <= 3) return 1;
    const int k2 = hex::wrapDir(code == 6 ? p.f : code == 7 ? p.f - 1 : p.f + 1);
    out[1] = hexKey(num::wrapI16(x1 + hex::kStepX[k2]), num::wrapI16(y1 + hex::kStepY[k2]));
    return 2;
}

Place placeOf(const ShipClass& s) { return {s.Xpos, s.Ypos, s.Facing}; }

// Enumerates a ship's sequences of `depth` codes with the real move tests and
// moves, saving and resetting through the copy operations. `firstMin` is the
// lowest first code; `pairFilter` drops redundant first pairs. For each code
// tried, edge(level, place before, code) runs before the move; leaf(c1, c2, c3)
// runs with the ship at the sequence's end.
template <class Edge, class Leaf>
void enumerateSequences(Game& g, uint8_t id, int depth, int firstMin, bool pairFilter, Edge&& edge, Leaf&& leaf) {
    ShipClass& s = g.Ships[id];
    if (depth == 0) {
        leaf(0, 0, 0);
        return;
    }
    if (depth < 0 || depth > 3) return;
    for (uint8_t c1 = static_cast<uint8_t>(firstMin); c1 <= 8; ++c1) {
        if (!s.fnIsMoveValid(c1)) continue;
        edge(0, placeOf(s), c1);
        s.MoveShip(c1);
        if (depth == 1) {
            leaf(c1, 0, 0);
        } else {
            subSaveSimStep1(g, id);
            for (uint8_t c2 = 0; c2 <= 8; ++c2) {
                if (pairFilter && fnIsRedundantMovePair(c1, c2)) continue;
                if (!s.fnIsMoveValid(c2)) continue;
                edge(1, placeOf(s), c2);
                s.MoveShip(c2);
                if (depth == 2) {
                    leaf(c1, c2, 0);
                } else {
                    subSaveSimStep2(g, id);
                    for (uint8_t c3 = 0; c3 <= 8; ++c3) {
                        if (!s.fnIsMoveValid(c3)) continue;
                        edge(2, placeOf(s), c3);
                        s.MoveShip(c3);
                        leaf(c1, c2, c3);
                        subResetToSimStep2(g, id);
                    }
                }
                subResetToSimStep1(g, id);
            }
        }
        subResetToPhaseStart(g, id);
    }
}

struct OwnSequence {
    uint8_t c1, c2, c3;
    uint16_t a;  // own end state
};

struct OwnEnd {
    Place p;
    bool blocked;
};

// One enemy's replies and its pair data against the own ship.
struct Enemy {
    uint8_t id = 0;
    int16_t x0 = 0, y0 = 0;
    std::vector<Place> states;                 // distinct reply end states
    std::vector<uint16_t> leafState;           // the free replies in order
    std::vector<std::array<uint32_t, 6>> leafHexes;
    std::vector<uint8_t> leafHexCount;
    std::unordered_set<uint32_t> testedHexes;  // hexes the valid moves test
    std::unordered_map<uint32_t, uint16_t> listForHex;
    std::vector<std::vector<uint16_t>> lists;  // 0: free; others: an own hex blocking
    std::vector<std::vector<uint16_t>> listCounts;
    // States grouped by position, for counting shield-choice draws.
    std::vector<std::pair<int16_t, int16_t>> positions;
    std::vector<uint32_t> positionStart;       // into statesByPosition, one past the end last
    std::vector<uint16_t> statesByPosition;
    PairData pd;
    size_t cellBase = 0;
};

struct TieCell {
    uint8_t drawsB, drawsA;
    double W[4];
    double n[4];
};

// One evaluation's precomputed part: W and the random share's n; a placement
// whose shield choice draws has n = NaN and W = the index of its TieCell.
struct Cell {
    double W;
    double n;
};

// One thread's evaluation cache for one own end state.
struct Cells {
    std::vector<Cell> cell;
    std::vector<TieCell> ties;
};

class Search {
public:
    Search(Game& g, uint8_t own, ScoreTable& score) : g_(g), own_(own), score_(score) {}

    void run() {
        const ShipClass& me = g_.Ships[own_];
        const int m = me.GetMovesForPhase(g_.iCurPhase);
        enumerateOwn(m);
        if (seqs_.empty()) return;
        collectEnemies();
        if (enemies_.empty()) return;
        buildReplies();
        buildPairs();
        assignLists();
        countDraws();
        score();
    }

private:
    void enumerateOwn(int m) {
        if (m < 1 || m > 3) return;  // no sequence to try
        std::unordered_map<uint64_t, uint16_t> index;
        const int firstMin = m == 2 ? 1 : 0;
        enumerateSequences(
            g_, own_, m, firstMin, m == 3, [](int, const Place&, uint8_t) {},
            [&](uint8_t c1, uint8_t c2, uint8_t c3) {
                const Place p = placeOf(g_.Ships[own_]);
                auto [it, fresh] = index.try_emplace(placeKey(p), static_cast<uint16_t>(ends_.size()));
                if (fresh) ends_.push_back({p, modAssessments::fnIsBlockedAhead(g_, own_)});
                seqs_.push_back({c1, c2, c3, it->second});
            });
    }

    void collectEnemies() {
        const ShipClass& me = g_.Ships[own_];
        for (int k = 0; k < g_.byNumShips; ++k) {
            const ShipClass& s = g_.Ships[k];
            if (s.Status != 0 || s.Side == me.Side) continue;
            Enemy e;
            e.id = static_cast<uint8_t>(k);
            e.x0 = s.Xpos;
            e.y0 = s.Ypos;
            enemies_.push_back(std::move(e));
        }
    }

    // Each enemy's replies with the own ship off the board (it blocks no hex).
    void buildReplies() {
        ShipClass& me = g_.Ships[own_];
        ownBlocks_ = !g_.optStackingAllowed && me.Status == 0 && own_ < 20;
        me.Xpos = -32000;
        me.Ypos = -32000;
        for (Enemy& e : enemies_) {
            const int mk = g_.Ships[e.id].GetMovesForPhase(g_.iCurPhase);
            std::unordered_map<uint64_t, uint16_t> index;
            std::array<uint32_t, 6> path{};
            int pathLen[4] = {0, 0, 0, 0};
            enumerateSequences(
                g_, e.id, mk, 0, true,
                [&](int level, const Place& p, uint8_t code) {
                    uint32_t t[2];
                    const int n = moveTargets(p, code, t);
                    int len = pathLen[level];
                    for (int i = 0; i < n; ++i) {
                        path[static_cast<size_t>(len++)] = t[i];
                        e.testedHexes.insert(t[i]);
                    }
                    pathLen[level + 1] = len;
                },
                [&](uint8_t, uint8_t, uint8_t) {
                    const Place p = placeOf(g_.Ships[e.id]);
                    auto [it, fresh] = index.try_emplace(placeKey(p), static_cast<uint16_t>(e.states.size()));
                    if (fresh) e.states.push_back(p);
                    e.leafState.push_back(it->second);
                    e.leafHexes.push_back(path);
                    e.leafHexCount.push_back(static_cast<uint8_t>(pathLen[mk]));
                });
            e.lists.push_back(e.leafState);
            subResetToPhaseStart(g_, e.id);
        }
        subResetToPhaseStart(g_, own_);
    }

    void buildPairs() {
        size_t cellBase = 0;
        for (Enemy& e : enemies_) {
            // Positions of the enemy's end states.
            std::unordered_map<uint32_t, uint32_t> posIndex;
            std::vector<std::vector<uint16_t>> byPos;
            for (size_t s = 0; s < e.states.size(); ++s) {
                const uint32_t key = hexKey(e.states[s].x, e.states[s].y);
                auto [it, fresh] = posIndex.try_emplace(key, static_cast<uint32_t>(byPos.size()));
                if (fresh) {
                    byPos.emplace_back();
                    e.positions.emplace_back(e.states[s].x, e.states[s].y);
                }
                byPos[it->second].push_back(static_cast<uint16_t>(s));
            }
            for (const auto& v : byPos) {
                e.positionStart.push_back(static_cast<uint32_t>(e.statesByPosition.size()));
                e.statesByPosition.insert(e.statesByPosition.end(), v.begin(), v.end());
            }
            e.positionStart.push_back(static_cast<uint32_t>(e.statesByPosition.size()));

            // The ranges that can occur between the two ships.
            int rLo = 255, rHi = 0;
            for (const auto& [px, py] : e.positions)
                for (const auto& [ax, ay] : ownPositions()) {
                    const int r = detail::rangeOf(px - ax, py - ay);
                    rLo = std::min(rLo, r);
                    rHi = std::max(rHi, r);
                }
            if (rLo > rHi) rLo = rHi = 0;
            e.pd.buildFixed(g_, own_, e.id);
            e.pd.buildOwnFire(g_, own_, e.id, rLo, rHi);
            e.cellBase = cellBase;
            cellBase += e.states.size();
        }
        cellCount_ = cellBase;
    }

    const std::vector<std::pair<int16_t, int16_t>>& ownPositions() {
        if (ownPositions_.empty()) {
            std::unordered_set<uint32_t> seen;
            for (const OwnEnd& a : ends_)
                if (seen.insert(hexKey(a.p.x, a.p.y)).second) ownPositions_.emplace_back(a.p.x, a.p.y);
        }
        return ownPositions_;
    }

    // The reply list of every enemy for every own end state.
    void assignLists() {
        const size_t K = enemies_.size();
        listOf_.assign(ends_.size() * K, 0);
        r0_.assign(ends_.size() * K, 0);
        for (size_t a = 0; a < ends_.size(); ++a) {
            const Place& p = ends_[a].p;
            for (size_t k = 0; k < K; ++k) {
                Enemy& e = enemies_[k];
                r0_[a * K + k] = detail::rangeOf(e.x0 - p.x, e.y0 - p.y);
                if (!ownBlocks_) continue;
                const uint32_t h = hexKey(p.x, p.y);
                if (!e.testedHexes.count(h)) continue;
                auto [it, fresh] = e.listForHex.try_emplace(h, static_cast<uint16_t>(e.lists.size()));
                if (fresh) {
                    std::vector<uint16_t> list;
                    for (size_t i = 0; i < e.leafState.size(); ++i) {
                        const auto& hx = e.leafHexes[i];
                        if (std::find(hx.begin(), hx.begin() + e.leafHexCount[i], h) == hx.begin() + e.leafHexCount[i])
                            list.push_back(e.leafState[i]);
                    }
                    e.lists.push_back(std::move(list));
                }
                listOf_[a * K + k] = it->second;
            }
        }
        for (Enemy& e : enemies_) {
            e.listCounts.resize(e.lists.size());
            for (size_t l = 0; l < e.lists.size(); ++l) {
                e.listCounts[l].assign(e.states.size(), 0);
                for (uint16_t s : e.lists[l]) ++e.listCounts[l][s];
            }
        }
    }

    // Draws and evaluations of each own end state, then where each sequence's
    // draws begin.
    void countDraws() {
        const size_t K = enemies_.size();
        drawsOfEnd_.assign(ends_.size(), 0);
        evalsOfEnd_.assign(ends_.size(), 0);
        const bool share = g_.Strategies[own_].FinalRndMult != 0;
        for (size_t a = 0; a < ends_.size(); ++a) {
            const Place& p = ends_[a].p;
            uint64_t draws = 0, evals = 0;
            for (size_t k = 0; k < K; ++k) {
                const Enemy& e = enemies_[k];
                const uint16_t l = listOf_[a * K + k];
                evals += e.lists[l].size();
                const auto& cnt = e.listCounts[l];
                for (size_t q = 0; q < e.positions.size(); ++q) {
                    const int dX = e.positions[q].first - p.x;
                    const int dY = e.positions[q].second - p.y;
                    if (!detail::onShieldRay(dX, dY)) continue;  // includes the same hex
                    for (uint32_t i = e.positionStart[q]; i < e.positionStart[q + 1]; ++i) {
                        const uint16_t s = e.statesByPosition[i];
                        if (!cnt[s]) continue;
                        const int d = detail::shieldPick(e.states[s].f, e.pd.bShield, -dX, -dY).draws +
                                      detail::shieldPick(p.f, e.pd.aShield, dX, dY).draws;
                        draws += static_cast<uint64_t>(d) * cnt[s];
                    }
                }
            }
            evalsOfEnd_[a] = evals;
            drawsOfEnd_[a] = draws + (share ? evals : 0);
        }
        seqOffset_.resize(seqs_.size());
        uint64_t off = 0;
        for (size_t q = 0; q < seqs_.size(); ++q) {
            seqOffset_[q] = off;
            off += drawsOfEnd_[seqs_[q].a];
        }
        totalDraws_ = off;
    }

    void fillCells(size_t a, Cells& c) const {
        const OwnEnd& own = ends_[a];
        const size_t K = enemies_.size();
        const detail::GeoTable& table = detail::GeoTable::instance();
        c.cell.resize(cellCount_);
        c.ties.clear();
        for (size_t k = 0; k < K; ++k) {
            const Enemy& e = enemies_[k];
            const PairData& pd = e.pd;
            const bool share = pd.hasRandomShare();
            const int r0 = r0_[a * K + k];
            const uint16_t* cnt = e.listCounts[listOf_[a * K + k]].data();
            Cell* out = c.cell.data() + e.cellBase;
            for (size_t s = 0; s < e.states.size(); ++s) {
                if (!cnt[s]) continue;
                const Place& b = e.states[s];
                const int dX = b.x - own.p.x;
                const int dY = b.y - own.p.y;
                detail::Geo local;
                const detail::Geo* geo = table.find(dX, dY);
                if (!geo) geo = &(local = detail::computeGeo(dX, dY));
                const uint8_t arcAB = detail::arcByFacing(geo->arcAB, own.p.f);
                const uint8_t arcBA = detail::arcByFacing(geo->arcBA, b.f);
                const uint8_t r = geo->range;
                const int trend = r > r0 ? 1 : r < r0 ? -1 : 0;
                const auto W = [&](int shB, int shA) {
                    return pd.score(pd.ownFire(own.blocked, r, arcAB), arcAB, arcBA, shB, shA, own.blocked, own.p.y,
                                    own.p.f, trend);
                };
                if ((geo->sectorOfA | geo->sectorOfB) < 64) {
                    // Both inside a sector: no draw.
                    const double w = W(detail::shieldIndexFacing(b.f, geo->sectorOfA),
                                       detail::shieldIndexFacing(own.p.f, geo->sectorOfB));
                    out[s] = {w, share ? pd.randomShareN(w) : 0};
                    continue;
                }
                const detail::ShieldPick pB = detail::shieldPickIn(b.f, pd.bShield, geo->sectorOfA);
                const detail::ShieldPick pA = detail::shieldPickIn(own.p.f, pd.aShield, geo->sectorOfB);
                if (pB.draws == 0 && pA.draws == 0) {
                    const double w = W(pB.idx0, pA.idx0);
                    out[s] = {w, share ? pd.randomShareN(w) : 0};
                    continue;
                }
                TieCell t{pB.draws, pA.draws, {}, {}};
                for (int ob = 0; ob < 2; ++ob)
                    for (int oa = 0; oa < 2; ++oa) {
                        const double w = W(ob ? pB.idx1 : pB.idx0, oa ? pA.idx1 : pA.idx0);
                        t.W[ob * 2 + oa] = w;
                        t.n[ob * 2 + oa] = share ? pd.randomShareN(w) : 0;
                    }
                out[s] = {static_cast<double>(c.ties.size()), std::numeric_limits<double>::quiet_NaN()};
                c.ties.push_back(t);
            }
        }
    }

    template <class Draw>
    static int tieOutcome(Draw& draw, uint8_t draws) {
        if (draws == 0) return 0;
        if (draws == 3) {
            draw(1);
            draw(1);
        }
        return draw(1) == 0 ? 0 : 1;
    }

    // The sum of one own sequence, drawing with `draw` (fnRandom's contract)
    // in the plain search's order.
    template <class Draw>
    int64_t scoreSequence(size_t a, const Cells& c, Draw& draw) const {
        const size_t K = enemies_.size();
        const bool share = g_.Strategies[own_].FinalRndMult != 0;
        int64_t sum = 0;
        for (size_t k = 0; k < K; ++k) {
            const Enemy& e = enemies_[k];
            const std::vector<uint16_t>& list = e.lists[listOf_[a * K + k]];
            const Cell* C = c.cell.data() + e.cellBase;
            for (const uint16_t s : list) {
                double w = C[s].W, n = C[s].n;
                if (n != n) {
                    const TieCell& t = c.ties[static_cast<size_t>(w)];
                    const int ob = tieOutcome(draw, t.drawsB);
                    const int oa = tieOutcome(draw, t.drawsA);
                    w = t.W[ob * 2 + oa];
                    n = t.n[ob * 2 + oa];
                }
                sum += detail::roundToI32(share ? w + draw(n) : w);
            }
        }
        return sum;
    }

    void store(const OwnSequence& q, int64_t v) { score_.v[q.c1][q.c2][q.c3] = v; }

    void score() {
        if (g_.dice.script()) {
            // A scripted dice answers in call order: score the sequences in turn.
            Cells c;
            size_t last = SIZE_MAX;
            const auto draw = [this](double n) { return g_.dice.fnRandom(n); };
            for (const OwnSequence& q : seqs_) {
                if (q.a != last) fillCells(q.a, c);
                last = q.a;
                store(q, scoreSequence(q.a, c, draw));
                g_.lAIEvaluations += evalsOfEnd_[q.a];
            }
            return;
        }

        // Group the sequences by own end state; each group shares one cache.
        std::vector<std::vector<uint32_t>> group(ends_.size());
        for (size_t q = 0; q < seqs_.size(); ++q) group[seqs_[q].a].push_back(static_cast<uint32_t>(q));
        std::vector<uint32_t> order;
        for (size_t a = 0; a < ends_.size(); ++a)
            if (!group[a].empty()) order.push_back(static_cast<uint32_t>(a));
        // Largest groups first, so the threads finish together.
        std::stable_sort(order.begin(), order.end(), [&](uint32_t x, uint32_t y) {
            return evalsOfEnd_[x] * group[x].size() > evalsOfEnd_[y] * group[y].size();
        });

        uint64_t totalEvals = 0;
        for (const OwnSequence& q : seqs_) totalEvals += evalsOfEnd_[q.a];
        unsigned threads = g_.iAISearchThreads;
        if (threads == 0) {
            // Small searches are not worth the threads' start-up.
            threads = totalEvals < 200000 ? 1 : fnSearchThreads();
        }
        threads = std::min<unsigned>(threads, static_cast<unsigned>(order.size()));

        const uint64_t start = g_.dice.streamPosition(), step = g_.dice.streamStep();
        std::vector<int64_t> sums(seqs_.size(), 0);
        std::atomic<size_t> next{0};
        const auto work = [&]() {
            Cells c;
            for (size_t i; (i = next.fetch_add(1)) < order.size();) {
                const uint32_t a = order[i];
                fillCells(a, c);
                for (const uint32_t q : group[a]) {
                    // The dice's stream from this sequence's first draw on.
                    uint64_t pos = start + seqOffset_[q] * step;
                    const auto draw = [&pos, step](double n) { return Dice::drawAt(pos += step, n); };
                    sums[q] = scoreSequence(a, c, draw);
                }
            }
        };
        if (threads <= 1) {
            work();
        } else {
            std::vector<std::thread> pool;
            std::exception_ptr failure;
            std::mutex failureLock;
            for (unsigned t = 1; t < threads; ++t) {
                try {
                    pool.emplace_back([&]() {
                        try {
                            work();
                        } catch (...) {
                            std::lock_guard<std::mutex> lock(failureLock);
                            failure = std::current_exception();
                        }
                    });
                } catch (const std::system_error&) {
                    break;  // no more threads to be had: the others share the work
                }
            }
            try {
                work();
            } catch (...) {
                std::lock_guard<std::mutex> lock(failureLock);
                failure = std::current_exception();
            }
            for (auto& th : pool) th.join();
            g_.iAISearchThreadsUsed = static_cast<uint8_t>(1 + pool.size());
            if (failure) std::rethrow_exception(failure);
        }
        for (size_t q = 0; q < seqs_.size(); ++q) store(seqs_[q], sums[q]);
        g_.dice.discard(totalDraws_);
        g_.lAIEvaluations += totalEvals;
    }

    Game& g_;
    uint8_t own_;
    ScoreTable& score_;
    bool ownBlocks_ = false;
    std::vector<OwnSequence> seqs_;
    std::vector<OwnEnd> ends_;
    std::vector<std::pair<int16_t, int16_t>> ownPositions_;
    std::vector<Enemy> enemies_;
    std::vector<uint16_t> listOf_;  // (own end, enemy) -> list
    std::vector<uint8_t> r0_;       // (own end, enemy) -> range before the reply
    std::vector<uint64_t> drawsOfEnd_, evalsOfEnd_, seqOffset_;
    uint64_t totalDraws_ = 0;
    size_t cellCount_ = 0;
};

}  // namespace

void fnAI_ScoreMoves(Game& g, uint8_t byShip, ScoreTable& score) {
    score = ScoreTable{};
    g.iAISearchThreadsUsed = 1;
    const int n = std::min<int>(g.byNumShips, 21);
    for (int i = 0; i < n; ++i) {
        const ShipClass& s = g.Ships[i];
        g.byStartXpos[i] = s.Xpos;
        g.byStartYpos[i] = s.Ypos;
        g.byStartFacing[i] = s.Facing;
    }
    // Whatever happens, every ship ends where it stood.
    struct Restore {
        Game& g;
        int n;
        ~Restore() {
            for (int i = 0; i < n; ++i) subResetToPhaseStart(g, static_cast<uint8_t>(i));
        }
    } restore{g, n};
    Search(g, byShip, score).run();
}

MoveChoice fnAI_ChooseMoves(const Game& g, uint8_t byShip, const ScoreTable& score) {
    MoveChoice ch;
    int64_t best = 0;
    for (uint8_t i = 0; i <= 8; ++i)
        for (uint8_t j = 0; j <= 8; ++j)
            for (uint8_t l = 0; l <= 8; ++l)
                if (score.v[i][j][l] > best) {
                    best = score.v[i][j][l];
                    ch.c[0] = i;
                    ch.c[1] = j;
                    ch.c[2] = l;
                }
    if ((ch.c[0] == 4 && ch.c[1] == 5) || (ch.c[0] == 5 && ch.c[1] == 4)) ch.c[0] = ch.c[1] = 0;
    if (g.Ships[byShip].byStatus_MPC != 0) ch.c[0] = ch.c[1] = ch.c[2] = 1;
    return ch;
}

void subAI_FlyMoves(Game& g, uint8_t byShip, const MoveChoice& choice) {
    ShipClass& s = g.Ships[byShip];
    const bool breeding = g.byGameMode == 2;
    const auto movesLeft = [&]() { return s.GetMovesForPhase(g.iCurPhase); };
    const auto slide = [&](int16_t X0, int16_t Y0, int16_t F0, uint8_t type) {
        if (!breeding && (s.Xpos != X0 || s.Ypos != Y0)) modMyGraphics::subAnimateShipSlide(g, byShip, X0, Y0, F0, type);
    };
    const auto fly = [&](uint8_t code, bool first) {
        if (code == 0 || code > 8) return;
        int16_t X0 = s.Xpos, Y0 = s.Ypos;
        const int16_t F0 = s.Facing;
        if (code <= 5) {
            s.MoveShip(code);
            slide(X0, Y0, F0, code);
        } else {
            s.MoveShip(1);
            slide(X0, Y0, F0, 1);
            modPauses::subOfferLeave(g);  // between the two slides of a double move
            X0 = s.Xpos;
            Y0 = s.Ypos;
            s.MoveShip(code == 6 ? 1 : static_cast<uint8_t>(code + 2));
            slide(X0, Y0, F0, code == 6 ? 1 : code);
        }
        s.LetMovesForPhase(g.iCurPhase, num::wrapU8(movesLeft() - 1));
        if (!breeding) {
            if (first && code <= 5) g.map().UpdateMovingShipImg();
            g.map().CustomRefresh();
        }
        modPauses::subOfferLeave(g);
        if (!breeding) {
            modPauses::subStandardPause(g);
            modPauses::subOfferLeave(g);
        }
    };
    // A ship with no move left flies nothing (the caller never asks for one).
    if (movesLeft() > 0) {
        fly(choice.c[0], true);
        if (movesLeft() > 0) {
            fly(choice.c[1], false);
            if (movesLeft() > 0) fly(choice.c[2], false);
        }
    }
    g.bHasMoved[byShip] = true;
}

void subAI_MoveShip(Game& g, uint8_t byShip) {
    g.byMovingShip = byShip;
    g.map().CustomRefresh();
    ScoreTable score;
    fnAI_ScoreMoves(g, byShip, score);
    const MoveChoice choice = fnAI_ChooseMoves(g, byShip, score);
    // The search may take a while: the player can ask for the options on either side of the pause.
    modPauses::subOfferLeave(g);
    if (g.byGameMode != 2) {
        modPauses::subStandardPause(g);
        modPauses::subOfferLeave(g);
    }
    subAI_FlyMoves(g, byShip, choice);
}

}  // namespace modAI_Movement
