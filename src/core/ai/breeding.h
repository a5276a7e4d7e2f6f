#pragma once
// The hidden breeding mode: computer-only rounds of ten copies of one ship,
// scored afterwards; one of the best has its strategy record mutated.
class Game;

namespace modMainModule {

// Sets up one breeding round: ten ships of g.sBreedShipFile on two sides of
// five, all computer-controlled, with the default strategy on the first round
// and the last bred record on later ones. On the first round asks for the ship
// file; with none chosen ends the process and returns false. Raises iBreedRound.
bool subSetupBreedingRound(Game& g);

// Scores every slot, picks one of the best at random into byBredShip and
// mutates that slot's strategy record. With no ship in play nothing is picked
// (byBredShip 255) and nothing mutated.
void subScoreBreedingRound(Game& g);

}  // namespace modMainModule
