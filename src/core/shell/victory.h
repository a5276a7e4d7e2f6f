#pragma once
// The end of a battle: sides eliminated by losses or by their objective
// ships, sides that met their escape objective, and the no-humans-left choice.
class Game;

namespace modMainModule {

// Eliminates sides (bySideShipsLeft 255) with no ship left, whose Unique ship
// is out of play or whose Primary ships are all out of play, and sets bGameOver
// when fewer than two sides remain or a side fell by its objectives. In PLAY,
// with no human ship left, asks the player whether to observe or end the game.
void subCheckForVictory(Game& g);

// Marks every side whose escape ships have all left the map (bSideEscaped,
// bGameOver), then runs the victory check.
void subCheckForEscapes(Game& g);

}  // namespace modMainModule
