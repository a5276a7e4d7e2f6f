/*
 * Shows the end-of-simulation screen with a word-wrapping victor label that is created without
 * text. VIEW LOGS opens the log screen at ship 0. RETURN TO MAIN MENU clears the scenario, the
 * ships, the map and the game objects, then finishes with 1. The menu button is also the screen's
 * cancel button.
 */
#include "app/shell/end_game_screen.h"

#include "app/kit/colour.h"
#include "app/kit/fonts.h"
#include "app/kit/widgets.h"
#include "game/game.h"
#include "shell/teardown.h"

EndGameScreen::EndGameScreen(ShellEnv& env, QWidget* parent) : ModalScreen(parent), env_(env) {
    Game& g = env_.g;
    setObjectName("dlgEndGameOutput");
    setWindowTitle("SIMULATION COMPLETE");
    resize(800, 600);
    setBackgroundPicture(widgets::screenPicture(g, "EndGame"));

    auto* heading = new QLabel("SIMULATION COMPLETE", this);
    widgets::place(heading, 173, 194, 455, 45);
    widgets::styleLabel(heading, Qt::white, fonts::font(fonts::kTitle, 21.75, true), Qt::AlignCenter);

    labVictor = new QLabel(this);
    widgets::place(labVictor, 173, 263, 455, 57);
    widgets::styleLabel(labVictor, colourFromBgr(0x3EB8F2), fonts::font(fonts::kTitle, 15.75, true),
                        Qt::AlignHCenter | Qt::AlignTop);
    labVictor->setWordWrap(true);

    const QFont buttonFont = fonts::font(fonts::kTitle, 12, true);
    cmdViewLogs = new QPushButton("VIEW LOGS", this);
    widgets::place(cmdViewLogs, 180, 376, 151, 31);
    cmdMainMenu = new QPushButton("RETURN TO MAIN MENU", this);
    widgets::place(cmdMainMenu, 332, 376, 288, 31);
    for (QPushButton* b : {cmdViewLogs, cmdMainMenu}) widgets::styleButton(b, colourFromBgr(0xECC0BD), buttonFont);
    setCancelButton(cmdMainMenu);

    connect(cmdViewLogs, &QPushButton::clicked, this, &EndGameScreen::onViewLogs);
    connect(cmdMainMenu, &QPushButton::clicked, this, &EndGameScreen::onMainMenu);

    centreOn(g.iScreenWidthPx, g.iScreenHeightPx);
}

void EndGameScreen::onViewLogs() {
    // The log screen starts on the first ship.
    env_.g.dlgLog_LogShipID = 0;
    env_.g.screens().EndGameLogs();
}

void EndGameScreen::onMainMenu() {
    Game& g = env_.g;
    g.bReturnToMenu = true;
    g.ScenarioData.ScenarioName.clear();
    g.ScenarioData.ScenarioDescription.clear();
    // All twenty ship slots are rebuilt empty, however many ships the scenario had.
    for (int i = 0; i < 20; ++i) g.Ships[i] = ShipClass(&g);
    g.map().UnloadMap();
    modMainModule::subClearGameObjects(g);
    // Finishing comes last, after the game is emptied, so the menu starts from a cleared game.
    finish(1);
}

// Plays the default button sound on every finish.
void EndGameScreen::finishing(int /*result*/) { modMainModule::subPlayDefaultButtonSound(env_.g); }
