/*
 * Checks how ShipClass moves on the hex map through move codes, turns and slides, and how
 * fnIsMoveValid and the fnTestMove helpers judge a move against map edges, blocking features,
 * other ships, the escape objective and bad facings. Each case builds its own Board, places ships
 * and features on it and drives the ship directly, so no state carries from one case to the next.
 * Offsets use doubled coordinates: a straight step up or down changes Y by 2, and a diagonal step
 * changes X by 2 and Y by 1. The last two tests check how InitMovesPerPhase spreads MovementPoints
 * over three or five phases.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>

#include "rules/assessments.h"
#include "rules/hex.h"
#include "support/board.h"
#include "support/test_support.h"

namespace {

// Renders a ship as "(x,y) facing f" so failure messages and whole-position checks read as one
// string, for example "(24,32) facing 1".
std::string at(const ShipClass& s) {
    return "(" + std::to_string(s.Xpos) + "," + std::to_string(s.Ypos) + ") facing " + std::to_string(s.Facing);
}

// A start hex far enough inside the map that every move tested from it stays on the map.
constexpr int16_t kX = 26, kY = 33;

}  // namespace

TEST(MoveShip, EndOffsetsOfForwardMovesForEveryFacing) {
    // Expected end offsets per facing for code 1 (one step forward), 6 (two steps), 7 (a step,
    // then a slide toward facing - 1) and 8 (a step, then a slide toward facing + 1). Row 0 is
    // left empty so the facing indexes the table directly. For facing 2, code 7 adds the
    // direction-1 step (-2,-1) to (0,-2), giving (-2,-3).
    struct Ends { int code1[2], code6[2], code7[2], code8[2]; };
    const Ends ends[7] = {
        {},
        {{-2, -1}, {-4, -2}, {-4, 0}, {-2, -3}},
        {{0, -2}, {0, -4}, {-2, -3}, {2, -3}},
        {{2, -1}, {4, -2}, {2, -3}, {4, 0}},
        {{2, 1}, {4, 2}, {4, 0}, {2, 3}},
        {{0, 2}, {0, 4}, {2, 3}, {-2, 3}},
        {{-2, 1}, {-4, 2}, {-2, 3}, {-4, 0}},
    };
    for (int f = 1; f <= 6; ++f) {
        const std::pair<uint8_t, const int*> codes[] = {
            {1, ends[f].code1}, {6, ends[f].code6}, {7, ends[f].code7}, {8, ends[f].code8}};
        // Each code gets a fresh Board so an earlier move never shifts the start hex.
        for (auto [code, end] : codes) {
            Board b;
            ShipClass& s = b.place(0, kX, kY, static_cast<int16_t>(f));
            EXPECT_TRUE(s.fnIsMoveValid(code)) << "code " << int(code) << " facing " << f;
            s.MoveShip(code);
            EXPECT_EQ(s.Xpos, kX + end[0]) << "code " << int(code) << " facing " << f;
            EXPECT_EQ(s.Ypos, kY + end[1]) << "code " << int(code) << " facing " << f;
            // None of these four codes turns the ship.
            EXPECT_EQ(s.Facing, f);
        }
    }
}

// Codes 4 and 5 only turn left and right, codes 2 and 3 step forward and then turn, and code 10
// slides starboard. Each part resets the ship first because the part before it changed its facing
// or its hex.
TEST(MoveShip, TurnsAndSlides) {
    for (int f = 1; f <= 6; ++f) {
        Board b;
        ShipClass& s = b.place(0, kX, kY, static_cast<int16_t>(f));
        // Facings wrap: left of 1 is 6 and right of 6 is 1.
        const int left = f == 1 ? 6 : f - 1, right = f == 6 ? 1 : f + 1;
        EXPECT_EQ(s.TurnLeft(), left);
        EXPECT_EQ(s.TurnRight(), right);
        EXPECT_EQ(s.Facing, f) << "turns only return the new facing";

        s.MoveShip(4);
        EXPECT_EQ(s.Facing, left);
        // Two right turns from the left facing go back through f to f + 1, and none of the three
        // turns moves the ship.
        s.MoveShip(5);
        s.MoveShip(5);
        EXPECT_EQ(s.Facing, right);
        EXPECT_EQ(std::make_pair(s.Xpos, s.Ypos), std::make_pair(kX, kY));

        s.Facing = static_cast<int16_t>(f);
        // Code 2 steps along the old facing f before it turns left, so the ship ends on the
        // facing-f neighbour.
        s.MoveShip(2);
        EXPECT_EQ(s.Facing, left);
        EXPECT_EQ(s.Xpos, kX + hex::stepX(f));
        EXPECT_EQ(s.Ypos, kY + hex::stepY(f));

        s.Xpos = kX, s.Ypos = kY, s.Facing = static_cast<int16_t>(f);
        s.MoveShip(3);
        EXPECT_EQ(s.Facing, right);

        s.Xpos = kX, s.Ypos = kY, s.Facing = static_cast<int16_t>(f);
        // SlidePort reports success as 255 and moves one hex toward facing - 1 without turning.
        EXPECT_EQ(s.SlidePort(), 255);
        EXPECT_EQ(s.Xpos, kX + hex::stepX(f - 1));
        EXPECT_EQ(s.Ypos, kY + hex::stepY(f - 1));
        s.Xpos = kX, s.Ypos = kY;
        s.MoveShip(10);
        EXPECT_EQ(s.Xpos, kX + hex::stepX(f + 1));
        EXPECT_EQ(s.Ypos, kY + hex::stepY(f + 1));
        EXPECT_EQ(s.Facing, f);
    }
}

// The ship faces 2 with a blocking feature on the hex straight ahead. Only codes that never leave
// the hex (0, and the turns 4 and 5) stay valid. Every code that starts with a forward step fails
// until the feature's flag is cleared.
TEST(MoveValid, CodeTable) {
    Board b;
    ShipClass& s = b.place(0, kX, kY, 2);
    b.feature(0, kX, kY - 2);  // blocks the hex ahead
    for (uint8_t code : {0, 4, 5}) EXPECT_TRUE(s.fnIsMoveValid(code)) << int(code);
    for (uint8_t code : {1, 2, 3, 6, 7, 8}) EXPECT_FALSE(s.fnIsMoveValid(code)) << int(code);
    // Feature 0 is MapElements[0], so clearing its flag unblocks the hex while the feature stays
    // placed.
    b.g.MapElements[0].BlocksMovementFlag = false;
    for (uint8_t code : {1, 2, 3, 6, 7, 8}) EXPECT_TRUE(s.fnIsMoveValid(code)) << int(code);
    // Slides alone are never valid moves, though the slide itself is allowed.
    for (int code = 9; code <= 255; ++code) EXPECT_FALSE(s.fnIsMoveValid(static_cast<uint8_t>(code))) << code;
    // The port slide from (26,33) at facing 2 goes in direction 1 to (24,32). Codes 11 and 0 then
    // leave both the hex and the facing as they are.
    EXPECT_EQ(s.SlidePort(), 255);
    s.MoveShip(11);
    s.MoveShip(0);
    EXPECT_EQ(at(s), "(24,32) facing 2");
}

// The map's edges, with and without the escape objective.
TEST(MoveValid, BoundsAndEscape) {
    // Each row gives a start hex, facing, code and whether escape is set, then the expected
    // validity and the hex MoveShip ends on. In these rows columns 0 and 54 and rows 0 and 66 are
    // the last on-map hexes. Leaving by the top, or by the right edge going up, is refused even
    // with escape. With escape a ship may leave by the left, right or bottom edge going down.
    // Multi-step codes move one step at a time, so (20,2) facing 1 code 8 makes its forward step
    // to (18,1) and is then refused the slide to row -1.
    struct Case { int x, y, facing; uint8_t code; bool escape; bool valid; int endX, endY; };
    const Case cases[] = {
        {20, 0, 2, 1, false, false, 20, 0},
        {20, 0, 1, 1, false, false, 20, 0},
        {20, 0, 2, 1, true, false, 20, 0},   // escape never leaves by the top
        {52, 10, 3, 1, false, true, 54, 9},
        {54, 10, 3, 1, false, false, 54, 10},
        {54, 11, 3, 1, true, false, 54, 11},  // nor by the right edge going up
        {52, 10, 3, 7, false, true, 54, 7},
        {2, 11, 6, 7, false, true, 0, 14},
        {0, 40, 6, 1, false, false, 0, 40},
        {0, 40, 6, 1, true, true, -2, 41},   // off the left edge going down-left
        {20, 2, 1, 8, false, false, 18, 1},  // the slide would reach row -1; the forward step stays made
        {26, 66, 5, 1, false, false, 26, 66},
        {26, 66, 5, 1, true, true, 26, 68},  // off the bottom
        {26, 64, 5, 6, true, true, 26, 68},
        {26, 64, 5, 6, false, false, 26, 66},
        {54, 41, 4, 1, false, false, 54, 41},
        {54, 41, 4, 1, true, true, 56, 42},  // off the right edge going down-right
        {52, 66, 5, 7, true, true, 54, 69},  // forward, then slide port (direction 4), both below the map
        {2, 66, 5, 8, true, true, 0, 69},
        {2, 66, 5, 8, false, false, 2, 66},
    };
    for (const Case& c : cases) {
        Board b;
        ShipClass& s = b.place(3, static_cast<int16_t>(c.x), static_cast<int16_t>(c.y), static_cast<int16_t>(c.facing));
        // The escape objective is set on slot 3, the ship's own slot; the next test shows that
        // only this slot counts.
        if (c.escape) b.escape(3);
        const std::string what = "code " + std::to_string(c.code) + " from " + at(s) + (c.escape ? " escaping" : "");
        EXPECT_EQ(s.fnIsMoveValid(c.code), c.valid) << what;
        s.MoveShip(c.code);
        EXPECT_EQ(s.Xpos, c.endX) << what;
        EXPECT_EQ(s.Ypos, c.endY) << what;
    }
}

// Setting escape on another slot, or on slot 3 with a value other than 1, leaves the bottom edge
// closed. Only the plain escape(3) opens it, and MoveForward then takes the ship from row 66 to
// row 68.
TEST(MoveValid, EscapeComesFromTheShipsOwnScenarioSlot) {
    Board b;
    ShipClass& s = b.place(3, 26, 66, 5);
    b.escape(0);
    b.escape(3, 2);  // only the value 1 is the objective
    EXPECT_FALSE(s.fnTestMoveForward());
    EXPECT_FALSE(s.MoveForward());
    b.escape(3);
    EXPECT_TRUE(s.fnTestMoveForward());
    EXPECT_TRUE(s.MoveForward());
    EXPECT_EQ(s.Ypos, 68);
}

// At row 0, facing 2, both slides (directions 1 and 3) would reach row -1, so each returns 0 and
// the ship stays put. Turned to facing 4, the port slide (direction 3) still fails, while the
// starboard slide (direction 5) moves down and returns 255.
TEST(MoveValid, SlidePortAtTheTopIsRefused) {
    Board b;
    ShipClass& s = b.place(0, 20, 0, 2);
    EXPECT_EQ(s.SlidePort(), 0);
    EXPECT_EQ(s.SlideStarb(), 0);
    EXPECT_EQ(at(s), "(20,0) facing 2");
    s.Facing = 4;
    EXPECT_EQ(s.SlidePort(), 0);  // direction 3 reaches row -1
    EXPECT_EQ(s.SlideStarb(), 255);
}

// Ship 1 is in play on the hex straight ahead, and ship 2 is destroyed on the direction-1
// neighbour. With stacking off, the ship in play blocks every move that enters its hex, including
// passing through it on a double step. The destroyed ship never blocks.
TEST(MoveValid, Stacking) {
    for (bool stacking : {false, true}) {
        Board b;
        b.g.optStackingAllowed = stacking;
        ShipClass& s = b.place(0, kX, kY, 2);
        b.place(1, kX, kY - 2, 1, 1);           // in play, straight ahead
        b.place(2, kX - 2, kY - 1, 1, 1).Status = 2;  // destroyed, in direction 1
        EXPECT_EQ(s.fnTestMoveForward(), stacking);
        EXPECT_EQ(s.fnTestMoveDblForward(), stacking) << "through another ship";
        EXPECT_EQ(s.fnTestMoveForwardSlidePort(), stacking);
        s.Facing = 3;
        s.MoveShip(9);  // direction 2: onto the ship in play
        // A refused slide leaves the ship on its start hex.
        EXPECT_EQ(s.Ypos, stacking ? kY - 2 : kY);
        // At facing 1, code 10 is a starboard slide, which reaches the same direction-2 hex from
        // another facing.
        s.Xpos = kX, s.Ypos = kY, s.Facing = 1;
        s.MoveShip(10);  // direction 2 again
        EXPECT_EQ(s.Ypos, stacking ? kY - 2 : kY);
        s.Xpos = kX, s.Ypos = kY, s.Facing = 1;
        EXPECT_TRUE(s.MoveForward()) << "a destroyed ship never blocks";
        EXPECT_EQ(at(s), "(24,32) facing 1");
    }
}

// With stacking on, only features block. Feature 0 is on the second hex of a double step from
// facing 1, (26,33) to (24,32) to (22,31). Feature 1 is on (24,30), the starboard slide target
// after one step, while the port slide goes to (22,33).
TEST(MoveValid, BlockingFeatures) {
    Board b;
    b.g.optStackingAllowed = true;
    ShipClass& s = b.place(0, kX, kY, 1);
    b.feature(0, kX - 4, kY - 2);  // second hex of forward twice
    EXPECT_TRUE(s.fnTestMoveForward());
    EXPECT_FALSE(s.fnTestMoveDblForward());
    EXPECT_TRUE(s.fnTestMoveForwardSlideStarb());
    b.feature(1, kX - 2, kY - 3);  // starboard slide target after one step
    EXPECT_FALSE(s.fnTestMoveForwardSlideStarb());
    EXPECT_TRUE(s.fnTestMoveForwardSlidePort());

    s.MoveShip(6);  // the first step is made, the second refused
    EXPECT_EQ(at(s), "(24,32) facing 1");

    // Clearing feature 0's flag opens the double step; feature 1 lies off that path.
    b.g.MapElements[0].BlocksMovementFlag = false;
    s.Xpos = kX, s.Ypos = kY;
    EXPECT_TRUE(s.fnTestMoveDblForward());
}

// Ships that left the map by a side edge stay in play off the map.
TEST(MoveValid, OffMapShipsAreSafe) {
    // These spots are off the right, left and bottom edges and at two corners below the map. Each
    // facing and every code from 0 to 12 is tried with escape set, and then the assessment calls
    // run on the resulting positions.
    const std::pair<int16_t, int16_t> spots[] = {{56, 42}, {-2, 41}, {26, 68}, {56, 68}, {-2, 67}};
    for (auto [x, y] : spots)
        for (int f = 1; f <= 6; ++f)
            for (int code = 0; code <= 12; ++code) {
                Board b;
                ShipClass& s = b.place(0, x, y, static_cast<int16_t>(f));
                b.place(1, kX, kY, 1, 1);
                b.escape(0);
                // The validity result is discarded, so MoveShip runs whether or not the move is
                // valid.
                s.fnIsMoveValid(static_cast<uint8_t>(code));
                s.MoveShip(static_cast<uint8_t>(code));
                // These results are discarded too; the calls only have to complete for a ship off
                // the map.
                modAssessments::fnGetRange(b.g, 0, 1);
                modAssessments::fnGetArcCode(b.g, 0, 1);
                modAssessments::fnGetArcCode(b.g, 1, 0);
                modAssessments::fnGetNearestEnemy(b.g, 1);
                modAssessments::fnIsBlockedAhead(b.g, 0);
                modAssessments::fnIsHexFree(b.g, s.Xpos, s.Ypos);
                ScriptedRandom r{0, 0, 0};
                ScriptGuard guard(b.g, r);
                // Only the shield facing is checked, and it must still come back as a facing from
                // 1 to 6.
                const int16_t shield = modAssessments::fnGetShieldFacing(b.g, 1, 0);
                EXPECT_GE(shield, 1);
                EXPECT_LE(shield, 6);
            }
}

// Facings outside 1 to 6 (0, 7 and -1) make MoveForward, both slides and every forward code fail,
// and the ship keeps its hex.
TEST(MoveValid, BadFacingRefusesEveryStep) {
    for (int16_t f : {0, 7, -1}) {
        Board b;
        ShipClass& s = b.place(0, kX, kY, f);
        EXPECT_FALSE(s.MoveForward());
        EXPECT_EQ(s.SlidePort(), 0);
        EXPECT_EQ(s.SlideStarb(), 0);
        for (uint8_t code : {1, 6, 7, 8}) EXPECT_FALSE(s.fnIsMoveValid(code));
        EXPECT_EQ(std::make_pair(s.Xpos, s.Ypos), std::make_pair(kX, kY));
    }
}

// Five-phase rows put the larger shares in alternating phases and stay symmetric: 7 points give
// 1,2,1,2,1 and 14 give 3,3,2,3,3. In three-phase mode 20 points are capped at 3 a phase.
TEST(MovesPerPhase, Rows) {
    Board b;
    ShipClass& s = b.place(0, kX, kY, 1);
    const auto moves = [&](int n) {
        std::vector<int> v;
        for (int p = 0; p < n; ++p) v.push_back(s.GetMovesForPhase(static_cast<int16_t>(p)));
        return v;
    };
    b.g.optFivePhases = true;
    const std::pair<int, std::vector<int>> five[] = {
        {1, {0, 0, 1, 0, 0}}, {2, {0, 1, 0, 1, 0}}, {3, {1, 0, 1, 0, 1}}, {7, {1, 2, 1, 2, 1}},
        {8, {2, 1, 2, 1, 2}}, {12, {2, 3, 2, 3, 2}}, {13, {3, 2, 3, 2, 3}}, {14, {3, 3, 2, 3, 3}},
    };
    for (const auto& [points, row] : five) {
        s.MovementPoints = static_cast<uint8_t>(points);
        s.InitMovesPerPhase();
        EXPECT_EQ(moves(5), row) << points;
    }
    b.g.optFivePhases = false;
    // Entries 3 and 4 are preset to 9 to show that InitMovesPerPhase in three-phase mode sets only
    // the first three entries.
    s.LetMovesForPhase(3, 9);
    s.LetMovesForPhase(4, 9);
    const std::pair<int, std::vector<int>> three[] = {{1, {0, 1, 0, 9, 9}}, {2, {1, 0, 1, 9, 9}}, {20, {3, 3, 3, 9, 9}}};
    for (const auto& [points, row] : three) {
        s.MovementPoints = static_cast<uint8_t>(points);
        s.InitMovesPerPhase();
        EXPECT_EQ(moves(5), row) << points << " points leave phases 4 and 5 alone";
    }
}

// Every row spreads its capped points evenly and symmetrically, at most 3 a phase.
TEST(MovesPerPhase, RowsSumToCappedPoints) {
    // For every MovementPoints value from 0 to 255, in both modes, the row sums to the points
    // capped at 3 a phase (9 or 15). No phase exceeds 3, the entries differ by at most 1, and the
    // row reads the same reversed. For example, 200 points with five phases give 3,3,3,3,3.
    for (bool five : {false, true}) {
        Board b;
        b.g.optFivePhases = five;
        ShipClass& s = b.place(0, kX, kY, 1);
        const int phases = five ? 5 : 3, cap = five ? 15 : 9;
        for (int points = 0; points <= 255; ++points) {
            s.MovementPoints = static_cast<uint8_t>(points);
            s.InitMovesPerPhase();
            std::vector<int> row;
            for (int p = 0; p < phases; ++p) row.push_back(s.GetMovesForPhase(static_cast<int16_t>(p)));
            const std::string what = std::to_string(points) + (five ? " points, five phases" : " points, three phases");
            EXPECT_EQ(std::accumulate(row.begin(), row.end(), 0), std::min(points, cap)) << what;
            EXPECT_LE(*std::max_element(row.begin(), row.end()), 3) << what;
            EXPECT_LE(*std::max_element(row.begin(), row.end()) - *std::min_element(row.begin(), row.end()), 1) << what;
            EXPECT_TRUE(std::equal(row.begin(), row.end(), row.rbegin())) << what;
        }
    }
}
