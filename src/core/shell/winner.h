#pragma once
// The winner of a finished game, as the end-of-game screen names it.
#include <cstdint>
#include <string>

class Game;

namespace modOuterLoop {

constexpr uint8_t kNoWinner = 255;

// Side index 0..3 of the winner, or kNoWinner. A side is in play while its
// bySideShipsLeft is neither 0 nor 255; with several in play the one with the
// most ships wins (ties to the higher side); a side that escaped overrides, the
// highest escaped side last.
uint8_t fnFindWinner(const Game& g);

// The text of labVictor for that winner.
std::string fnWinnerText(const Game& g, uint8_t winner);

}  // namespace modOuterLoop
