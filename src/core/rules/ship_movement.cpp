// Ship movement: single steps, turns, the move codes, the move tests and the
// moves per phase. Positions are read from the ship on every call (callers
// write Xpos/Ypos/Facing directly), and nothing here allocates.
#include <algorithm>

#include "rules/assessments.h"
#include "rules/hex.h"
#include "rules/numeric.h"
#include "rules/ship.h"
#include "game/game.h"

namespace {

bool validFacing(int f) { return f >= 1 && f <= 6; }

// The step rule: one step in direction k from (x, y). Gives the target hex and
// whether the step is allowed: the target must be free and inside the bounds
// the direction can cross, except that a ship with the escape objective may
// leave the map by a step with a downward component (directions 4, 5, 6).
bool stepTarget(const ShipClass& s, int k, int x, int y, int& tx, int& ty) {
    const Game* g = s.game();
    if (!g) return false;
    k = hex::wrapDir(k);
    tx = num::wrapI16(x + hex::kStepX[k]);
    ty = num::wrapI16(y + hex::kStepY[k]);

    bool inBounds = true;
    switch (k) {
        case 1: inBounds = tx >= 0 && ty >= 0; break;
        case 2: inBounds = ty >= 0; break;
        case 3: inBounds = tx <= hex::kMaxX && ty >= 0; break;
        case 4: inBounds = tx <= hex::kMaxX && ty <= hex::kMaxY; break;
        case 5: inBounds = ty <= hex::kMaxY; break;
        case 6: inBounds = tx >= 0 && ty <= hex::kMaxY; break;
    }
    if (!inBounds && !(k >= 4 && g->ScenarioData.hasEscape(s.IDNumber))) return false;
    return modAssessments::fnIsHexFree(*g, static_cast<int16_t>(tx), static_cast<int16_t>(ty));
}

// One step in direction Facing + turn (turn -1 port, 0 ahead, +1 starboard).
bool doStep(ShipClass& s, int turn) {
    if (!validFacing(s.Facing)) return false;
    int tx = 0, ty = 0;
    if (!stepTarget(s, s.Facing + turn, s.Xpos, s.Ypos, tx, ty)) return false;
    s.Xpos = static_cast<int16_t>(tx);
    s.Ypos = static_cast<int16_t>(ty);
    return true;
}

// Whether a forward step and then a step in direction Facing + turn are both allowed.
bool testForwardThen(const ShipClass& s, int turn) {
    if (!validFacing(s.Facing)) return false;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    return stepTarget(s, s.Facing, s.Xpos, s.Ypos, x1, y1) && stepTarget(s, s.Facing + turn, x1, y1, x2, y2);
}

// Moves per phase by movement points, three-phase and five-phase turns.
constexpr uint8_t kThreePhaseMoves[10][3] = {
    {0, 0, 0}, {0, 1, 0}, {1, 0, 1}, {1, 1, 1}, {1, 2, 1},
    {2, 1, 2}, {2, 2, 2}, {2, 3, 2}, {3, 2, 3}, {3, 3, 3},
};
constexpr uint8_t kFivePhaseMoves[16][5] = {
    {0, 0, 0, 0, 0}, {0, 0, 1, 0, 0}, {0, 1, 0, 1, 0}, {1, 0, 1, 0, 1},
    {1, 1, 0, 1, 1}, {1, 1, 1, 1, 1}, {1, 1, 2, 1, 1}, {1, 2, 1, 2, 1},
    {2, 1, 2, 1, 2}, {2, 2, 1, 2, 2}, {2, 2, 2, 2, 2}, {2, 2, 3, 2, 2},
    {2, 3, 2, 3, 2}, {3, 2, 3, 2, 3}, {3, 3, 2, 3, 3}, {3, 3, 3, 3, 3},
};

}  // namespace

bool ShipClass::MoveForward() { return doStep(*this, 0); }

uint8_t ShipClass::SlidePort() { return doStep(*this, -1) ? 255 : 0; }

uint8_t ShipClass::SlideStarb() { return doStep(*this, +1) ? 255 : 0; }

uint8_t ShipClass::TurnLeft() { return static_cast<uint8_t>(hex::wrapDir(Facing - 1)); }

uint8_t ShipClass::TurnRight() { return static_cast<uint8_t>(hex::wrapDir(Facing + 1)); }

void ShipClass::MoveShip(uint8_t move_type) {
    switch (move_type) {
        case 1: MoveForward(); break;
        case 2: MoveForward(); Facing = TurnLeft(); break;
        case 3: MoveForward(); Facing = TurnRight(); break;
        case 4: Facing = TurnLeft(); break;
        case 5: Facing = TurnRight(); break;
        case 6: if (MoveForward()) MoveForward(); break;
        case 7: if (MoveForward()) SlidePort(); break;
        case 8: if (MoveForward()) SlideStarb(); break;
        case 9: SlidePort(); break;
        case 10: SlideStarb(); break;
        default: break;
    }
}

bool ShipClass::fnIsMoveValid(uint8_t nMoveNumber) {
    switch (nMoveNumber) {
        case 0: case 4: case 5: return true;
        case 1: case 2: case 3: return fnTestMoveForward();
        case 6: return fnTestMoveDblForward();
        case 7: return fnTestMoveForwardSlidePort();
        case 8: return fnTestMoveForwardSlideStarb();
        default: return false;
    }
}

bool ShipClass::fnTestMoveForward() {
    if (!validFacing(Facing)) return false;
    int tx = 0, ty = 0;
    return stepTarget(*this, Facing, Xpos, Ypos, tx, ty);
}

bool ShipClass::fnTestMoveDblForward() { return testForwardThen(*this, 0); }

bool ShipClass::fnTestMoveForwardSlidePort() { return testForwardThen(*this, -1); }

bool ShipClass::fnTestMoveForwardSlideStarb() { return testForwardThen(*this, +1); }

void ShipClass::InitMovesPerPhase() {
    const bool five = g && g->optFivePhases;
    if (five) {
        const auto& row = kFivePhaseMoves[std::min<int>(MovementPoints, 15)];
        for (int p = 0; p < 5; ++p) LetMovesForPhase(static_cast<int16_t>(p), row[p]);
    } else {
        const auto& row = kThreePhaseMoves[std::min<int>(MovementPoints, 9)];
        for (int p = 0; p < 3; ++p) LetMovesForPhase(static_cast<int16_t>(p), row[p]);
    }
}
