/*
 * Plays one scenario battle with no screen. A Game is wired to a collector that records message
 * boxes, given default options with names, moves and status bars shown, game mode 1 and the given
 * seed and opponent, and its scenario is set up. Turns run until the game ends or maxTurns is
 * reached, with the afterTurn hook after each one. The result then gets the winner, filled only
 * after a game over, and every ship's non-empty log lines.
 */
#include "shell/headless.h"

#include "game/game.h"
#include "shell/winner.h"
#include "shell/options.h"
#include "shell/setup.h"
#include "shell/turn.h"

namespace headless {

namespace {
// Quiet screens that keep the message boxes.
struct MessageCollector : IScreens {
    // This must point at a vector before any message box is shown; RunBattle points it at
    // result.messages.
    std::vector<std::string>* out = nullptr;
    void MessageBox(const std::string& text) override { out->push_back(text); }
};
}  // namespace

std::pair<int, std::string> fnDetermineWinner(const Game& g) {
    const uint8_t w = modOuterLoop::fnFindWinner(g);
    // kNoWinner becomes -1. The text is still taken from fnWinnerText for that value.
    return {w == modOuterLoop::kNoWinner ? -1 : w, modOuterLoop::fnWinnerText(g, w)};
}

BattleResult RunBattle(const BattleSpec& spec) {
    BattleResult result;
    MessageCollector screens;
    screens.out = &result.messages;

    Game g;
    g.svc.screens = &screens;
    g.svc.ai = spec.opponent;
    g.SetProgramFolder(spec.dataFolder);
    g.dice.seed(spec.seed);
    modOptions::subSetDefaultOptions(g);
    g.ShowMovesFlag = true;
    g.ShowShipNamesFlag = true;
    g.ShowStatusBarsFlag = true;
    g.byGameMode = 1;
    g.iCurPhase = 0;
    g.bReturnToMenu = false;
    g.bGameOver = false;
    g.sScenarioFileName = spec.scenarioFile;
    // adjust runs after the defaults and fixed flags, so it can override any of them before the
    // scenario is set up.
    if (spec.adjust) spec.adjust(g);

    // If setup does not report Ready, the function returns with setUp false, no turns, and
    // whatever message boxes setup showed.
    if (modGameSequence::subSetupGame(g) != modGameSequence::SetupResult::Ready) return result;
    result.setUp = true;

    while (result.turns < spec.maxTurns) {
        modGameSequence::subPlayTurn(g);
        ++result.turns;
        if (spec.afterTurn) spec.afterTurn(g);
        if (g.bGameOver) break;
    }
    result.gameOver = g.bGameOver;
    if (g.bGameOver) std::tie(result.winner, result.winnerText) = fnDetermineWinner(g);

    // Ships are read from index 0 up to byNumShips in setup order.
    for (int i = 0; i < g.byNumShips; ++i) {
        const auto& s = g.Ships[i];
        ShipReport r{s.ShipName, s.Side, s.Status, {}};
        for (const auto& line : s.LogLines())
            if (!line.empty()) r.log.push_back(line);
        result.ships.push_back(std::move(r));
    }
    return result;
}

}  // namespace headless
