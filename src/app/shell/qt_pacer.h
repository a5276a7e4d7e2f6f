#pragma once
// The one pacing primitive of the game: every pause and animation step waits
// here. The wait keeps windows painted and timers running, and holds user
// input back until it ends; the held input is then delivered in order.
// Code that runs during a wait (timers, paints) must not open dialogs.
#include "shell/services.h"

class QtPacer : public IPacer {
public:
    // Waits `ms` milliseconds on a precise timer; ms <= 0 returns at once.
    void Wait(int ms) override;
};
