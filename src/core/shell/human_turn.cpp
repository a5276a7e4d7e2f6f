#include "shell/human_turn.h"

#include "rules/numeric.h"
#include "game/game.h"
#include "shell/pauses.h"
#include "shell/sounds.h"

namespace modMainModule {

void subHumanPowerAllocation(Game& g, uint8_t s) {
    if (s >= g.Ships.size()) return;
    auto& ship = g.Ships[s];
    modPauses::subOfferLeaveBeforeScreen(g);
    g.byAllocShip = s;
    g.screens().BeginTurnCard();
    subPlayButtonSound(g, g.byAllocShip);
    if (g.bOfficerReportPending[s]) {
        g.dlgLog_LogShipID = s;
        g.screens().ShipLog();
    }
    // The bonus is on offer for this allocation only: engine power itself is
    // restored when the screen closes, so it cannot creep above its maximum.
    const int16_t engines = ship.CurPower;
    ship.CurPower = num::wrapI16(ship.CurPower + ship.SkillBonus_Power);
    g.screens().PowerDistribution();
    ship.CurPower = engines;
    ship.RealMovesForTurn = ship.MovementPoints;
}

void subHumanMovement(Game& g, int16_t s) {
    if (s < 0 || s >= static_cast<int16_t>(g.Ships.size())) return;
    if (g.bHasMoved[s]) return;
    g.byMovingShip = static_cast<uint8_t>(s);
    modPauses::subOfferLeaveBeforeScreen(g);
    g.screens().MovementInterface();
    g.map().CustomRefresh();
    modPauses::subStandardPause(g);
    g.bHasMoved[s] = true;
}

}  // namespace modMainModule
