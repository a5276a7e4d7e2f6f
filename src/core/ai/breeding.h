#pragma once
// The hidden breeding mode: after a battle played by the computer alone, the
// ships in play are scored and one of the best has its strategy record mutated.
class Game;

namespace modMainModule {

// Scores every slot, picks one of the best at random into byBredShip and
// mutates that slot's strategy record. With no ship in play nothing is picked
// (byBredShip 255) and nothing mutated.
void subScoreBreedingRound(Game& g);

}  // namespace modMainModule
