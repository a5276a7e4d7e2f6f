#pragma once
// The standard pause that paces the game between moves, and the points
// where the player can reach the options while the computer acts.
class Game;

namespace modPauses {

// Waits optStandardPauseMSec through the game's pacer; nothing in breeding
// mode, and nothing for a pause of zero or less.
void subStandardPause(Game& g);

// A point between two actions of the battle (two moves, two shots, two
// ships; they matter where the computer acts), where no screen of the player
// is open: when the player asked for the options (Esc, or a close of the
// game's windows), the options screen opens (EXIT GAME ends the program from
// there) and the map is redrawn with the options it leaves. The same in PLAY,
// OBSERVE and breeding.
void subOfferLeave(Game& g);

// The point right before a screen of the player's opens, which may follow
// what the computer did (a fire result, the repair screen, the no-humans box,
// the BEGIN TURN card, the helm, the fire announcement): a request made before
// it opens the options first.
void subOfferLeaveBeforeScreen(Game& g);

// Opens the options screen and redraws the map with the options it leaves
// (not in breeding): what a point does with a request, also used where a
// request is answered over a screen of the player's.
void subOpenOptions(Game& g);

}  // namespace modPauses
