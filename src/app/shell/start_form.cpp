/*
 * Runs the program's outer loop: Load once, then RunPass until it returns false. A pass shows the
 * background and the main menu, sets up the game through the GameSequence hooks, and plays turns
 * until bGameOver. It then shows the end screen or, for breeding, the closing box. A pass returns
 * true only when bReturnToMenu is set; otherwise it ends the process. An empty hook is skipped,
 * and an empty setup hook counts as ready.
 */
#include "app/shell/start_form.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QScreen>
#include <filesystem>

#include "ai/breeding.h"
#include "ai/strategy.h"
#include "app/kit/fonts.h"
#include "app/kit/widgets.h"
#include "app/shell/end_game_screen.h"
#include "app/shell/esc_watch.h"
#include "app/shell/main_menu.h"
#include "game/game.h"
#include "files/record_io.h"
#include "shell/setup.h"
#include "shell/turn.h"
#include "shell/winner.h"

StartForm::StartForm(ShellEnv& env, GameSequence sequence) : env_(env), seq_(std::move(sequence)) {}

GameSequence StartForm::standardSequence() {
    GameSequence s;
    // Setup counts as successful only for SetupResult::Ready; any other result sends the pass back
    // to the menu.
    s.subSetupGame = [](Game& g) { return modGameSequence::subSetupGame(g) == modGameSequence::SetupResult::Ready; };
    s.subPlayTurn = [](Game& g) { modGameSequence::subPlayTurn(g); };
    s.subScoreBreedingRound = [](Game& g) { modMainModule::subScoreBreedingRound(g); };
    s.subWriteStrategyFile = [](Game& g, uint8_t slot, const std::string& baseName) {
        modMainModule::subWriteStrategyFile(g, slot, baseName);  // tells the player when it fails
    };
    return s;
}

void StartForm::Load(const QString& programFolder) {
    Game& g = env_.g;
    // Every run starts in PLAY mode until the chooser or menu changes it.
    g.byGameMode = 0;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->geometry();
        // With no primary screen, the screen size keeps its previous values.
        g.iScreenWidthPx = static_cast<int16_t>(r.width());
        g.iScreenHeightPx = static_cast<int16_t>(r.height());
    }
    modOptions::subLoadOptions(g);
    g.SetProgramFolder(std::filesystem::path(programFolder.toStdU16String()));
    // Saves killed midway in an earlier run left their temporary files behind.
    for (const auto& folder : {g.sShipsPath, g.sScenariosPath, g.sStrategiesPath, g.sSystemPath})
        recio::removeStaleTemporaries(folder);
    // Fonts come from the Fonts folder under the program path set just above, so this must follow
    // SetProgramFolder.
    fonts::loadShipped(widgets::qpath(g.sProgramPath / "Fonts"));
    g.bGameOver = false;
    g.bReturnToMenu = false;
    g.iBreedRound = 0;
    pictures_.loadExplosionFrames(g);
    // The background covers the whole screen and centres its loading caption for that size.
    background_.setGeometry(0, 0, g.iScreenWidthPx, g.iScreenHeightPx);
    background_.centreCaption(g.iScreenWidthPx, g.iScreenHeightPx);
}

bool StartForm::RunPass() {
    Game& g = env_.g;
    // The dice are reseeded from the millisecond clock on every pass, so successive battles
    // differ.
    g.dice.seed(static_cast<uint64_t>(QDateTime::currentMSecsSinceEpoch()));
    winner_ = modOuterLoop::kNoWinner;
    g.iCurPhase = 0;
    g.bReturnToMenu = false;
    g.bGameOver = false;

    // Each pass starts with moves and ship names shown and status bars hidden; OBSERVE turns the
    // status bars on just below.
    g.ShowMovesFlag = true;
    g.ShowShipNamesFlag = true;
    g.ShowStatusBarsFlag = false;
    // The background takes no keys during the menu; the mode chosen decides this below.
    background_.setTakesKeyboard(false);
    background_.showFullScreen();
    {
        MainMenu menu(env_);
        // Any menu result other than kBeginGame ends the program, and returning false also stops
        // Run's loop.
        if (menu.exec() != MainMenu::kBeginGame) {
            g.process().EndProcess();
            return false;
        }
    }
    if (g.byGameMode == 1) {
        g.ShowStatusBarsFlag = true;
        // In OBSERVE mode (1) the options screen opens before setup.
        g.screens().Options();
    }
    // Breeding shows no map: the background is the window Esc goes to.
    background_.setTakesKeyboard(g.byGameMode == 2);
    background_.setLoadingVisible(true);
    background_.repaint();
    // The caption is painted and shown before a setup that may take a while; user input waits.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const bool ready = !seq_.subSetupGame || seq_.subSetupGame(g);
    background_.setLoadingVisible(false);
    if (!ready) return endOfPass();  // the scenario was refused: back to the menu, breeding included

    if (seq_.subPlayTurn) {
        // The Esc watch is active only for as long as turns are being played.
        BattleEscWatch escWatch(g);
        // The do-while plays at least one turn; bGameOver was cleared at the start of the pass.
        do {
            seq_.subPlayTurn(g);
        } while (!g.bGameOver);
    }

    // The winner is found in every mode, breeding included, before the paths split.
    winner_ = modOuterLoop::fnFindWinner(g);
    if (g.byGameMode == 2) {
        if (seq_.subScoreBreedingRound) seq_.subScoreBreedingRound(g);
        return endOfBreeding();
    } else {
        EndGameScreen end(env_);
        end.labVictor->setText(QString::fromStdString(modOuterLoop::fnWinnerText(g, winner_)));
        end.exec();
    }
    return endOfPass();
}

bool StartForm::endOfPass() {
    Game& g = env_.g;
    // Returning to the menu keeps the loop going; anything else ends the program.
    if (g.bReturnToMenu) return true;
    g.process().EndProcess();
    return false;
}

// A breeding battle is the last game of the program: the closing box, the
// strategy file on OK, the end.
bool StartForm::endOfBreeding() {
    Game& g = env_.g;
    // After 5 rounds, for example, the message reads "Completed 5 rounds. Press OK to write a
    // strategy file."
    const std::string done = "Completed " + std::to_string(g.iBreedRound) + " rounds. ";
    // Scoring picks no parent (255) when no ship survived: there is nothing to write.
    if (g.byBredShip < 20) {
        if (env_.dialogs.confirmOkCancel(QString::fromStdString(done + "Press OK to write a strategy file."), QString()) &&
            seq_.subWriteStrategyFile)
            seq_.subWriteStrategyFile(g, g.byBredShip, g.Ships[g.byBredShip].IconName);
    } else {
        env_.dialogs.message(QString::fromStdString(done + "No ship survived, so no strategy file will be written."),
                             QString());
    }
    // The process ends whichever box was shown, so breeding never returns to the menu.
    g.process().EndProcess();
    return false;
}

void StartForm::Run(const QString& programFolder) {
    Load(programFolder);
    // The loop has no body because RunPass does all the work and returns false to stop.
    while (RunPass()) {
    }
}
