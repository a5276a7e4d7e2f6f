#pragma once
// Ending the process: EXIT on the menu, EXIT GAME, the end of the outer loop.
// Nothing is left to save: the settings store writes through at every change.
#include "game/services.h"

class QtProcess : public IProcess {
public:
    void EndProcess() override;
};
