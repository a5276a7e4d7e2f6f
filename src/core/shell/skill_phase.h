#pragma once
// The skill phase: each ship's officers get one roll each per turn to repair,
// nurse extra power, recalibrate targeting, strengthen shields or treat casualties.
class Game;

namespace modGameSequence {

// For every ship in slot order: clears its officer-report flag; a ship in play
// then rolls for its chief engineer, helmsman, science officer and (only with
// casualties) chief medical officer, logging an "[OFCR]" line per success.
void subSkillPhase(Game& g);

}  // namespace modGameSequence
