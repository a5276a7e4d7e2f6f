#include "shell/headless.h"

#include "shell/game.h"
#include "shell/options.h"
#include "shell/setup.h"
#include "shell/turn.h"

namespace headless {

namespace {
// Quiet screens that keep the message boxes.
struct MessageCollector : IScreens {
    std::vector<std::string>* out = nullptr;
    void MessageBox(const std::string& text, const std::string&) override { out->push_back(text); }
};
}  // namespace

std::pair<int, std::string> fnDetermineWinner(const Game& g) {
    int winner = -1, inPlay = 0, most = -1;
    for (int s = 0; s < g.byNumSides && s < 4; ++s) {
        const int left = g.bySideShipsLeft[s];
        if (left == 0 || left == 255) continue;
        ++inPlay;
        if (left >= most) {
            most = left;
            winner = s;
        }
    }
    bool escaped = false;
    for (int s = 0; s < g.byNumSides && s < 4; ++s)
        if (g.bSideEscaped[s]) {
            winner = s;
            escaped = true;
        }
    if (winner < 0) return {-1, "There are no survivors--nice feat of karmic balance."};
    const std::string n = std::to_string(winner + 1);
    if (escaped) return {winner, "Side " + n + " has escaped and is victorious!"};
    if (inPlay == 1) return {winner, "Side " + n + " has destroyed all opposition and is victorious!"};
    return {winner, "Side " + n + " has the most surviving ships and is victorious!"};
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
    if (spec.adjust) spec.adjust(g);

    if (modGameSequence::subSetupGame(g) != modGameSequence::SetupResult::Ready) return result;
    result.setUp = true;

    while (result.turns < spec.maxTurns) {
        modGameSequence::subPlayTurn(g);
        ++result.turns;
        if (g.bGameOver) break;
    }
    result.gameOver = g.bGameOver;
    if (g.bGameOver) std::tie(result.winner, result.winnerText) = fnDetermineWinner(g);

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
