#include "shell/pauses.h"

#include "game/game.h"

namespace modPauses {

void subStandardPause(Game& g) {
    if (g.byGameMode == 2) return;
    if (g.optStandardPauseMSec <= 0) return;
    g.pacer().Wait(g.optStandardPauseMSec);
}

namespace {
void openOptions(Game& g) {
    g.screens().Options();
    if (g.byGameMode != 2) g.map().CustomRefresh();
}
}  // namespace

void subOfferLeave(Game& g) {
    if (g.pacer().LeaveRequested()) openOptions(g);
}

void subOfferLeaveBeforeScreen(Game& g) {
    if (g.pacer().LeaveRequestedBeforeScreen()) openOptions(g);
}

}  // namespace modPauses
