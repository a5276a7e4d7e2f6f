#pragma once
// The Qt implementations of the game's outside services, created once by the
// program and handed to the game.
#include "app/shell/qt_pacer.h"
#include "app/shell/qt_settings_store.h"
#include "app/shell/qt_sound_player.h"

class Game;

struct AppServices {
    QtSettingsStore settings;
    QtSoundPlayer sound;
    QtPacer pacer;

    // Points the game's settings, sound and pause services at these.
    void install(Game& g);
};
