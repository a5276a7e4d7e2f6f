#pragma once
// StartForm: the program. Start-up prepares the process once (screen size,
// options, data folders, explosion frames, ship picture slots); then the outer
// loop runs one game per pass: main menu, [OBSERVE: options], loading and
// set-up, turns until the game is over, the winner and the end-of-game screen.
// A breeding game ends the program instead: scoring, the closing box and, on
// OK, the strategy file.
#include <cstdint>
#include <functional>
#include <string>

#include "app/display/picture_store.h"
#include "app/shell/background_window.h"
#include "app/shell/shell_env.h"

// The steps of a game that the outer loop calls.
struct GameSequence {
    // True when the game is ready; false when the scenario was refused (back to the menu).
    std::function<bool(Game&)> subSetupGame;
    std::function<void(Game&)> subPlayTurn;
    // The hidden breeding mode: scoring after the battle, and the closing write.
    std::function<void(Game&)> subScoreBreedingRound;
    std::function<void(Game&, uint8_t slot, const std::string& baseName)> subWriteStrategyFile;
};

class StartForm {
public:
    StartForm(ShellEnv& env, GameSequence sequence);
    // The game's own set-up and turn.
    static GameSequence standardSequence();

    // Start-up: everything before the first pass. `programFolder` is the executable's folder.
    void Load(const QString& programFolder);
    // One pass of the outer loop; true when another pass follows.
    bool RunPass();
    // Start-up, then passes until the program ends; ends the process.
    void Run(const QString& programFolder);

    PictureStore& pictures() { return pictures_; }
    BackgroundWindow& background() { return background_; }
    uint8_t winner() const { return winner_; }

private:
    bool endOfPass();
    bool endOfBreeding();

    ShellEnv& env_;
    GameSequence seq_;
    PictureStore pictures_;
    BackgroundWindow background_;
    uint8_t winner_ = 255;
};
