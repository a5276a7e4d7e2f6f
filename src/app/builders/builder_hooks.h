#pragma once
// The main menu's entry points of the Ship Builder and the Scenario Builder.
#include "app/shell/shell_env.h"

namespace builders {

// Hooks that show each builder modally and return when its EXIT is confirmed.
ShellHooks menuHooks(Game& g, ICommonDialog& dialogs);

}  // namespace builders
