#pragma once
// Ending the process: EXIT on the menu, EXIT GAME, the end of the outer loop.
#include <functional>

#include "shell/services.h"

class QtProcess : public IProcess {
public:
    // Runs before the process ends (flushing the settings store, for one).
    std::function<void()> beforeExit;
    void EndProcess() override;
};
