/*
 * Gives the main menu two hooks, each building a fresh builder on the shared game and dialogs and
 * running it until it returns.
 */
#include "app/builders/builder_hooks.h"

#include "app/builders/scenario_builder.h"
#include "app/builders/ship_builder.h"

namespace builders {

ShellHooks menuHooks(Game& g, ICommonDialog& dialogs) {
    ShellHooks hooks;
    // Captured by reference, so the game and dialogs must outlive the returned hooks.
    hooks.openShipBuilder = [&g, &dialogs] {
        ShipBuilder builder(g, dialogs);
        builder.exec();
    };
    hooks.openScenarioBuilder = [&g, &dialogs] {
        ScenarioBuilder builder(g, dialogs);
        builder.exec();
    };
    return hooks;
}

}  // namespace builders
