/*
 * Gives the game pointers to this struct's settings, sound and pacer members.
 */
#include "app/shell/app_services.h"

#include "shell/game.h"

void AppServices::install(Game& g) {
    g.svc.settings = &settings;
    g.svc.sound = &sound;
    g.svc.pacer = &pacer;
    g.svc.ai = &ai;
}
