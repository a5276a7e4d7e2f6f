#pragma once
// The standard pause that paces the game between moves.
class Game;

namespace modPauses {

// Waits optStandardPauseMSec through the game's pacer; nothing in breeding
// mode, and nothing for a pause of zero or less.
void subStandardPause(Game& g);

}  // namespace modPauses
