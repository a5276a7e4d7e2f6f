#pragma once
// The Qt implementations of the game's outside services, created once by the
// program and handed to the game.
#include "ai/computer_opponent.h"
#include "app/services/qt_pacer.h"
#include "app/services/qt_settings_store.h"
#include "app/services/qt_sound_player.h"

class Game;

struct AppServices {
    QtSettingsStore settings;
    QtSoundPlayer sound;
    QtPacer pacer;
    ComputerOpponent ai;

    // Points the game's settings, sound, pause and computer-opponent services at these.
    void install(Game& g);
};
