/*
 * Points the game's service slots at this struct's own members, which must therefore outlive their
 * use.
 */
#include "app/services/app_services.h"

#include "game/game.h"

void AppServices::install(Game& g) {
    g.svc.settings = &settings;
    g.svc.sound = &sound;
    g.svc.pacer = &pacer;
    g.svc.ai = &ai;
}
