// TEMPORARY STAND-IN (issue 11): the standard pause, which is being built
// elsewhere. Delete this file when the real one lands.
#include "shell/game.h"

namespace modPauses {

void subStandardPause(Game& g) {
    if (g.byGameMode != 2) g.pacer().Wait(g.optStandardPauseMSec);
}

}  // namespace modPauses
