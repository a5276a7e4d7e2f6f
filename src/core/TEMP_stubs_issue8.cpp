// TEMPORARY (issue 8): minimal stand-ins for operations that other areas are
// building right now, so the set-up and the turn link and run. Each one goes as
// soon as the real code has been merged.
#include "TEMP_stubs_issue8.h"

#include "shell/game.h"

namespace modMainModule {
void subPlayButtonSound(Game&, uint8_t) {}
}  // namespace modMainModule

namespace modPauses {
void subStandardPause(Game&) {}
}

namespace modMyGraphics {
void subAnimateExplosion(Game&, uint8_t) {}
}
