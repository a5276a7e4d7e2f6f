#pragma once
// The standard pause that paces the game between moves, and the points
// where an OBSERVE battle can be left.
class Game;

namespace modPauses {

// Waits optStandardPauseMSec through the game's pacer; nothing in breeding
// mode, and nothing for a pause of zero or less.
void subStandardPause(Game& g);

// A point between two ships' actions where an OBSERVE battle can be left: when
// the player asked to leave, the options screen opens (EXIT GAME ends the
// program from there) and the map is redrawn with the options it leaves.
// Nothing happens in PLAY or breeding.
void subOfferLeave(Game& g);

}  // namespace modPauses
