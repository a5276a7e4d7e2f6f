#pragma once
// What the shell's screens work with: the game, the shared dialogs, and the
// entry points of the two builders.
#include <functional>

#include "shell/options.h"
#include "shell/sounds.h"
#include "app/kit/common_dialog.h"

class Game;

struct ShellHooks {
    std::function<void()> openShipBuilder;      // CREATE/EDIT SHIPS: the Ship Builder, modal
    std::function<void()> openScenarioBuilder;  // CREATE/EDIT SCENARIOS: the Scenario Builder, modal
};

struct ShellEnv {
    Game& g;
    ICommonDialog& dialogs;
    ShellHooks hooks;
};
