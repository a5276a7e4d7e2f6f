#pragma once
// Ending the process: EXIT on the menu, EXIT GAME, the end of the outer loop.
// Nothing is left to save: the settings store writes through at every change.
#include "game/services.h"

class QtProcess : public IProcess {
public:
    void EndProcess() override;
    // Takes the program's shown windows off the screen one by one, so that the
    // window system sees an orderly end (each window hands its task-bar entry
    // on as it goes) rather than every window vanishing at once.
    static void WithdrawWindows();
};
