/*
 * Paces the game and opens the options screen at request points. The pause is skipped in game mode
 * 2 or when zero or less. Each point asks the pacer whether a leave was requested.
 */
#include "shell/pauses.h"

#include "game/game.h"

namespace modPauses {

void subStandardPause(Game& g) {
    if (g.byGameMode == 2) return;
    if (g.optStandardPauseMSec <= 0) return;
    g.pacer().Wait(g.optStandardPauseMSec);
}

void subOpenOptions(Game& g) {
    g.screens().Options();
    if (g.byGameMode != 2) g.map().CustomRefresh();
}

void subOfferLeave(Game& g) {
    if (g.pacer().LeaveRequested()) subOpenOptions(g);
}

void subOfferLeaveBeforeScreen(Game& g) {
    if (g.pacer().LeaveRequestedBeforeScreen()) subOpenOptions(g);
}

}  // namespace modPauses
