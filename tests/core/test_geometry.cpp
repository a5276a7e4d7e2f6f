/*
 * Checks the hex geometry helpers of modAssessments: direction wrapping and steps, arc codes,
 * range, the shield an attack strikes, the nearest enemy, the hex ahead and whether a hex is free.
 * Board places ships on a fresh Game, and the local rotateCw turns an offset by one direction, so
 * a table written for a ship facing up checks all six facings. Two tests compare with independent
 * sums, bearings from atan2 and breadth-first shortest paths, and empty scripted dice show where
 * no draw is made.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <queue>
#include <utility>

#include "rules/assessments.h"
#include "rules/hex.h"
#include "rules/numeric.h"
#include "support/board.h"
#include "support/test_support.h"

using namespace modAssessments;

namespace {

// Turns a hex offset clockwise by one direction (direction k becomes k + 1).
std::pair<int, int> rotateCw(int dX, int dY) {
    // The halvings are exact only for offsets between hex centres, where dX and dX / 2 - dY are
    // even; the decomposition makes step 1 (-2, -1), step 2 (0, -2) and step 3 (2, -1), so (-2,
    // -1) gives a = 1, b = 0 and turns into (0, -2).
    const int a = -dX / 2;            // offset = a * step(1) + b * step(2)
    const int b = (dX / 2 - dY) / 2;
    return {2 * b, -2 * a - b};       // a * step(2) + b * step(3)
}

std::pair<int, int> rotateCw(int dX, int dY, int times) {
    for (int i = 0; i < times; ++i) std::tie(dX, dY) = rotateCw(dX, dY);
    return {dX, dY};
}

constexpr int16_t kX = 26, kY = 33;  // a hex centre in the middle of the map

}  // namespace

TEST(HexDirections, WrapAndRotate) {
    const std::pair<int, int> wraps[] = {{0, 6}, {-1, 5}, {7, 1}, {8, 2}, {-5, 1}, {13, 1}, {3, 3}};
    // wrapDir brings any direction into 1 to 6: 0 gives 6, -1 gives 5 and 13 gives 1.
    for (auto [in, out] : wraps) EXPECT_EQ(hex::wrapDir(in), out) << in;
    for (int k = 1; k <= 6; ++k)
        EXPECT_EQ(rotateCw(hex::stepX(k), hex::stepY(k)), std::make_pair(hex::stepX(k + 1), hex::stepY(k + 1))) << k;
}

// The arc table for an observer facing up, turned through all six facings.
TEST(ArcCode, TableHoldsForEveryFacing) {
    struct Case { int dX, dY; uint8_t code; };
    // Codes are bit sets, as the bearing test spells out: 1 port, 2 forward, 4 starboard, 8 aft,
    // so 3 is forward and port and 12 aft and starboard.
    const Case facingUp[] = {
        {0, -2, 2},  {-2, -1, 1}, {2, -1, 4}, {-2, 1, 1}, {2, 1, 4},  {0, 2, 8},
        {0, -4, 2},  {-2, -3, 3}, {2, -3, 6}, {-4, -2, 1}, {4, -2, 4}, {-4, 0, 1},
        {4, 0, 4},   {-4, 2, 1},  {4, 2, 4},  {-2, 3, 9},  {2, 3, 12}, {0, 4, 8},
    };
    for (int f = 1; f <= 6; ++f) {
        Board b;
        b.place(0, kX, kY, static_cast<int16_t>(f));
        for (const Case& c : facingUp) {
            // Facing 2 is up and needs no turn; facing f needs (f - 2) turns modulo 6, so facing 1
            // takes five clockwise turns, one counter-clockwise.
            const auto [dX, dY] = rotateCw(c.dX, c.dY, num::modNonNeg(f - 2, 6));
            const int16_t x = static_cast<int16_t>(kX + dX), y = static_cast<int16_t>(kY + dY);
            EXPECT_EQ(fnGetArcCodeOfHex(b.g, 0, x, y), c.code) << "facing " << f << " offset " << c.dX << "," << c.dY;
            b.place(1, x, y, 1);
            // The arc code between two ships must agree with the hex form, with ship 1 moved onto
            // each offset in turn.
            EXPECT_EQ(fnGetArcCode(b.g, 0, 1), c.code) << "facing " << f << " offset " << c.dX << "," << c.dY;
        }
        EXPECT_EQ(fnGetArcCodeOfHex(b.g, 0, kX, kY), 0) << "own hex, facing " << f;
    }
}

// Independent check against bearings: forward |t| < 60, aft |t| > 120,
// port 0 < t < 180, starboard t < 0, boundaries excluded.
TEST(ArcCode, AgreesWithBearingsOnEveryHexNearby) {
    const double bearingOf[7] = {0, 150, 90, 30, -30, -90, -150};
    const double eps = 1e-6;
    for (int f = 1; f <= 6; ++f) {
        Board b;
        b.place(0, kX, kY, static_cast<int16_t>(f));
        for (int dX = -12; dX <= 12; dX += 2)
            for (int dY = -13; dY <= 13; ++dY) {
                // Skips offsets that are not hex centres and the observer's own hex.
                if ((dX / 2 + dY) % 2 != 0 || (dX == 0 && dY == 0)) continue;
                // The scaling puts every neighbour at distance 1 (dX 2 is the square root of 3
                // over 2 across, dY 2 is one up), and the bearing is taken relative to the
                // facing's, with facing 2 at 90 degrees, then brought into (-180, 180].
                double t = std::atan2(-dY / 2.0, dX * std::sqrt(3.0) / 4.0) * 180.0 / std::numbers::pi - bearingOf[f];
                while (t <= -180 + eps) t += 360;
                while (t > 180 + eps) t -= 360;
                uint8_t want = 0;
                if (t > eps && t < 180 - eps) want |= 1;
                if (t < -eps) want |= 4;
                if (std::fabs(t) < 60 - eps) want |= 2;
                if (std::fabs(t) > 120 + eps) want |= 8;
                EXPECT_EQ(fnGetArcCodeOfHex(b.g, 0, static_cast<int16_t>(kX + dX), static_cast<int16_t>(kY + dY)), want)
                    << "facing " << f << " offset " << dX << "," << dY;
            }
    }
}

TEST(ArcCode, BadFacingGivesZero) {
    Board b;
    // Facing 0 and facing 7 lie outside 1 to 6 and give code 0 even for the hex above.
    b.place(0, kX, kY, 0);
    EXPECT_EQ(fnGetArcCodeOfHex(b.g, 0, kX, kY - 2), 0);
    b.g.Ships[0].Facing = 7;
    EXPECT_EQ(fnGetArcCodeOfHex(b.g, 0, kX, kY - 2), 0);
}

TEST(Range, TableAndSymmetry) {
    struct Case { int dX, dY, range; };
    // A row step changes Y by 2 and a column step changes X by 2 and Y by 1, so (0, 6) is 3 steps
    // and (4, 0) is 2; the range must come out the same from either ship.
    const Case cases[] = {{0, 0, 0}, {4, 0, 2}, {2, -3, 2}, {0, 6, 3}, {10, 1, 5}, {2, 9, 5}, {-2, -1, 1}, {0, 2, 1}};
    Board b;
    b.place(0, kX, kY, 1);
    for (const Case& c : cases) {
        b.place(1, static_cast<int16_t>(kX + c.dX), static_cast<int16_t>(kY + c.dY), 1);
        EXPECT_EQ(fnGetRange(b.g, 0, 1), c.range) << c.dX << "," << c.dY;
        EXPECT_EQ(fnGetRange(b.g, 1, 0), c.range) << c.dX << "," << c.dY;
    }
}

// Range equals the number of steps of a shortest path, on and just off the map
// (ships that escaped stand at Xpos -2 or 56, or below row 66).
TEST(Range, EqualsShortestPathLength) {
    const int lo = -24, hiX = 80, hiY = 92;
    const std::pair<int, int> origins[] = {{0, 0}, {kX, kY}, {54, 1}, {56, 42}, {-2, 67}, {26, 68}};
    for (auto [ox, oy] : origins) {
        // Distances come from a breadth-first search over the six steps inside a box reaching well
        // past the compared window, each hex's step count fixed at its first visit.
        std::map<std::pair<int, int>, int> dist{{{ox, oy}, 0}};
        std::queue<std::pair<int, int>> todo;
        todo.push({ox, oy});
        while (!todo.empty()) {
            auto [x, y] = todo.front();
            todo.pop();
            for (int k = 1; k <= 6; ++k) {
                const std::pair<int, int> n{x + hex::stepX(k), y + hex::stepY(k)};
                if (n.first < lo || n.first > hiX || n.second < lo || n.second > hiY || dist.count(n)) continue;
                dist[n] = dist[{x, y}] + 1;
                todo.push(n);
            }
        }
        Board b;
        b.place(0, static_cast<int16_t>(ox), static_cast<int16_t>(oy), 1);
        for (const auto& [p, d] : dist) {
            // Only hexes from -2 to 56 across and -2 to 70 down are compared.
            if (p.first < -2 || p.first > 56 || p.second < -2 || p.second > 70) continue;
            b.place(1, static_cast<int16_t>(p.first), static_cast<int16_t>(p.second), 1);
            ASSERT_EQ(fnGetRange(b.g, 0, 1), d) << "from " << ox << "," << oy << " to " << p.first << "," << p.second;
        }
    }
}

// Neighbours lie strictly inside their sectors: no draw, and the shield table
// (fore-port faces F - 1, fore F, ... aft-port F + 4) holds for every facing.
TEST(ShieldFacing, NeighboursHitTheShieldFacingThem) {
    for (int f = 1; f <= 6; ++f)
        for (int shield = 1; shield <= 6; ++shield) {
            Board b;
            ScriptedRandom none;
            ScriptGuard guard(b.g, none);
            // Shield s faces direction f + s - 2 wrapped, so facing 2 puts shield k in direction k
            // and facing 6 puts shield 1 in direction 5; attackers one and three hexes away along
            // it must both hit it.
            const int dir = hex::wrapDir(f + shield - 2);
            b.place(0, kX, kY, static_cast<int16_t>(f));
            for (int dist : {1, 3}) {
                b.place(1, static_cast<int16_t>(kX + dist * hex::stepX(dir)), static_cast<int16_t>(kY + dist * hex::stepY(dir)), 1);
                EXPECT_EQ(fnGetShieldFacing(b.g, 1, 0), shield) << "facing " << f << " attacker in direction " << dir;
            }
            EXPECT_TRUE(none.asked.empty());
        }
}

TEST(ShieldFacing, Cases) {
    struct Case { int facing, dX, dY, shield; };
    // For example (4, -2) is two steps in direction 3, so facing 2 gives shield 3, and (0, -20) is
    // ten steps in direction 2, so facing 6 gives 2 - 6 + 2 = -2, wrapped to 4.
    const Case cases[] = {
        {2, 0, -2, 2}, {2, 2, 1, 4}, {2, -2, 1, 6}, {2, 4, -2, 3}, {2, -4, 2, 6},
        {6, -2, -1, 3},  // facing 6 against direction 1: the fore-starboard shield
        {6, 0, -20, 4}, {1, 0, 2, 6}, {5, -2, -1, 4}, {3, 0, 4, 4}, {3, -4, 2, 5},
    };
    for (const Case& c : cases) {
        Board b;
        ScriptedRandom none;
        ScriptGuard guard(b.g, none);
        b.place(0, kX, kY, static_cast<int16_t>(c.facing));
        b.place(1, static_cast<int16_t>(kX + c.dX), static_cast<int16_t>(kY + c.dY), 1);
        EXPECT_EQ(fnGetShieldFacing(b.g, 1, 0), c.shield) << "facing " << c.facing << " offset " << c.dX << "," << c.dY;
    }
}

// On the six boundary rays the stronger shield is hit; equal shields draw once
// with n = 1, 0 picking the first sector of the pair and 1 the second.
TEST(ShieldFacing, RayTies) {
    struct Ray { int dX, dY, first, second; };
    const Ray rays[] = {
        {4, 0, 3, 4}, {2, -3, 2, 3}, {-2, -3, 1, 2}, {-4, 0, 1, 6}, {-2, 3, 5, 6}, {2, 3, 4, 5},
        {8, 0, 3, 4}, {-4, 6, 5, 6}, {4, -6, 2, 3},
    };
    for (const Ray& r : rays) {
        const std::string where = std::to_string(r.dX) + "," + std::to_string(r.dY);
        // Facing up: shield numbers equal sector numbers.
        for (int draw : {0, 1}) {
            Board b;
            ShipClass& t = b.place(0, kX, kY, 2);
            // With all six shields at 5 the tie is drawn with fnRandom(1); LetShield takes an
            // index one below the shield number.
            for (int i = 0; i < 6; ++i) t.LetShield(static_cast<uint8_t>(i), 5);
            b.place(1, static_cast<int16_t>(kX + r.dX), static_cast<int16_t>(kY + r.dY), 1);
            ScriptedRandom s{static_cast<double>(draw)};
            ScriptGuard guard(b.g, s);
            EXPECT_EQ(fnGetShieldFacing(b.g, 1, 0), draw == 0 ? r.first : r.second) << where << " draw " << draw;
            EXPECT_EQ(s.asked, std::vector<double>{1}) << where;
        }
        // A stronger shield on either side of the ray wins with no draw.
        for (int stronger : {r.first, r.second}) {
            Board b;
            ScriptedRandom none;
            ScriptGuard guard(b.g, none);
            ShipClass& t = b.place(0, kX, kY, 2);
            t.LetShield(static_cast<uint8_t>(r.first - 1), stronger == r.first ? 5 : 3);
            t.LetShield(static_cast<uint8_t>(r.second - 1), stronger == r.second ? 5 : 3);
            b.place(1, static_cast<int16_t>(kX + r.dX), static_cast<int16_t>(kY + r.dY), 1);
            EXPECT_EQ(fnGetShieldFacing(b.g, 1, 0), stronger) << where;
            EXPECT_TRUE(none.asked.empty()) << where;
        }
    }
}

TEST(ShieldFacing, RayTieComparesTheShieldsFacingTheSectors) {
    // Facing 5 (down): sector 3 is faced by shield 6 (index 5), sector 4 by shield 1 (index 0).
    for (int strongIndex : {0, 5}) {
        Board b;
        ScriptedRandom none;
        ScriptGuard guard(b.g, none);
        ShipClass& t = b.place(0, kX, kY, 5);
        t.LetShield(static_cast<uint8_t>(strongIndex), 9);
        b.place(1, kX + 4, kY, 1);
        // The strong shield's number comes back, 1 or 6, never 3 or 4.
        EXPECT_EQ(fnGetShieldFacing(b.g, 1, 0), strongIndex + 1);
    }
}

// Attacker on the target's own hex: the shields facing directions 5 and 6
// choose sector 3 or 4; equal shields draw three times and the last decides.
TEST(ShieldFacing, OwnHex) {
    struct Case { int facing, idx5, idx6; };
    const Case facings[] = {{2, 4, 5}, {4, 2, 3}};
    for (const Case& c : facings) {
        // Sector s is faced by shield (s - facing + 1) mod 6 + 1, so facing 4 gives shield 1 for
        // sector 3; idx5 and idx6 index the shields facing directions 5 and 6.
        const auto shieldOf = [&](int sector) { return num::modNonNeg(sector - c.facing + 1, 6) + 1; };
        {
            Board b;
            ScriptedRandom none;
            ScriptGuard guard(b.g, none);
            ShipClass& t = b.place(0, kX, kY, static_cast<int16_t>(c.facing));
            b.place(1, kX, kY, 1);
            t.LetShield(static_cast<uint8_t>(c.idx5), 6);
            t.LetShield(static_cast<uint8_t>(c.idx6), 2);
            // A shield towards direction 5 stronger than the one towards 6 gives sector 3, a
            // weaker one sector 4.
            EXPECT_EQ(fnGetShieldFacing(b.g, 1, 0), shieldOf(3));
            t.LetShield(static_cast<uint8_t>(c.idx5), 1);
            EXPECT_EQ(fnGetShieldFacing(b.g, 1, 0), shieldOf(4));
            EXPECT_TRUE(none.asked.empty());
        }
        // With equal shields three fnRandom(1) draws are made and only the last counts: 1, 1, 0
        // gives sector 3 and 0, 0, 1 sector 4.
        for (auto [script, sector] : {std::pair{std::vector<double>{1, 1, 0}, 3}, std::pair{std::vector<double>{0, 0, 1}, 4}}) {
            Board b;
            ShipClass& t = b.place(0, kX, kY, static_cast<int16_t>(c.facing));
            b.place(1, kX, kY, 1);
            t.LetShield(static_cast<uint8_t>(c.idx5), 4);
            t.LetShield(static_cast<uint8_t>(c.idx6), 4);
            ScriptedRandom s;
            for (double v : script) s.push(v);
            ScriptGuard guard(b.g, s);
            EXPECT_EQ(fnGetShieldFacing(b.g, 1, 0), shieldOf(sector)) << "facing " << c.facing;
            EXPECT_EQ(s.asked, (std::vector<double>{1, 1, 1}));
        }
    }
}

TEST(NearestEnemy, TiesAndAbsence) {
    Board b;
    b.place(0, kX, kY, 1, 0);
    b.place(1, kX, kY - 2, 1, 0);   // a friend next door
    b.place(2, kX + 2, kY + 1, 1, 1).Status = 2;  // a destroyed enemy next door
    b.place(3, kX, kY - 8, 1, 1);   // range 4
    b.place(7, kX + 8, kY, 1, 1);   // range 4, highest enemy in play
    // Ships 3 and 7 are both at range 4; the expected answer is 7 here and turns to 3 once ship 9,
    // farther away, is added.
    EXPECT_EQ(fnGetNearestEnemy(b.g, 0), 7);
    b.place(9, kX, kY + 12, 1, 1);  // range 6, now the highest enemy in play
    EXPECT_EQ(fnGetNearestEnemy(b.g, 0), 3);
    b.g.Ships[9].Status = 8;
    b.place(8, kX - 4, kY, 1, 1);   // range 2
    EXPECT_EQ(fnGetNearestEnemy(b.g, 0), 8);
    // With every enemy out of play the result is 0, the same number as ship 0 itself; ship 1, a
    // friend of ship 0, also gets 0.
    for (int i : {3, 7, 8}) b.g.Ships[i].Status = 1;
    EXPECT_EQ(fnGetNearestEnemy(b.g, 0), 0);
    EXPECT_EQ(fnGetNearestEnemy(b.g, 1), 0);
}

TEST(BlockedAhead, OnlyBlockingFeaturesOnTheHexAhead) {
    Board b;
    b.place(0, kX, kY, 3);
    b.place(1, kX + 2, kY - 1, 1);  // ships never block here
    // Facing 3 looks one step in direction 3, (2, -1) away, where ship 1 stands; a ship there does
    // not count, and a map element there blocks only once its flag is set.
    EXPECT_FALSE(fnIsBlockedAhead(b.g, 0));
    auto& m = b.g.MapElements[4];
    m.Xpos = kX + 2;
    m.Ypos = kY - 1;
    EXPECT_FALSE(fnIsBlockedAhead(b.g, 0));
    m.BlocksMovementFlag = true;
    EXPECT_TRUE(fnIsBlockedAhead(b.g, 0));
    // Facing 4 looks at (2, 1) instead, so the same feature no longer counts.
    b.g.Ships[0].Facing = 4;
    EXPECT_FALSE(fnIsBlockedAhead(b.g, 0));
}

TEST(HexFree, ShipsFeaturesAndStacking) {
    Board b;
    b.g.optStackingAllowed = false;
    b.place(0, kX, kY, 1);
    b.place(1, 10, 10, 1).Status = 2;
    b.place(2, 56, 42, 4);  // escaped off the right edge, still in play
    b.g.MapElements[0].Xpos = 30;
    b.g.MapElements[0].Ypos = 31;
    b.g.MapElements[1].Xpos = 40;
    b.g.MapElements[1].Ypos = 40;
    b.g.MapElements[1].BlocksMovementFlag = true;

    // With stacking off a live ship takes its hex, one escaped to column 56 included; a destroyed
    // ship or a feature without the blocking flag leaves it free, and empty off-map hexes are
    // free.
    EXPECT_FALSE(fnIsHexFree(b.g, kX, kY));
    EXPECT_TRUE(fnIsHexFree(b.g, 10, 10));   // destroyed ship
    EXPECT_TRUE(fnIsHexFree(b.g, 30, 31));   // feature that does not block
    EXPECT_FALSE(fnIsHexFree(b.g, 40, 40));  // blocking feature
    EXPECT_FALSE(fnIsHexFree(b.g, 56, 42));
    EXPECT_TRUE(fnIsHexFree(b.g, 58, 43));   // off the map, nothing there
    EXPECT_TRUE(fnIsHexFree(b.g, -2, 41));

    // Allowing stacking frees hexes holding ships but not the one with the blocking feature.
    b.g.optStackingAllowed = true;
    EXPECT_TRUE(fnIsHexFree(b.g, kX, kY));
    EXPECT_TRUE(fnIsHexFree(b.g, 56, 42));
    EXPECT_FALSE(fnIsHexFree(b.g, 40, 40));
}
