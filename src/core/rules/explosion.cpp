/*
 * Plays a ship's destruction on the map: centres on the ship, pauses, plays its death sound, then
 * runs 14 explosion frames while its Status is set to 8, and afterwards restores Status and the
 * saved map scale.
 */
#include "rules/animations.h"
#include "game/game.h"
#include "shell/pauses.h"
#include "shell/sounds.h"

namespace modMyGraphics {

void subAnimateExplosion(Game& g, uint8_t byShip) {
    if (byShip >= g.Ships.size()) return;
    auto& ship = g.Ships[byShip];
    const uint8_t scaleX = g.byMapScaleX, scaleY = g.byMapScaleY;
    ship.CenterMapOnThisShip();
    g.map().CustomRefresh();
    modPauses::subStandardPause(g);
    modPauses::subOfferLeave(g);
    modMainModule::subPlayDeathSound(g, byShip);
    g.pacer().Wait(3);
    const uint8_t status = ship.Status;
    ship.Status = 8;
    g.map().CustomRefresh();
    for (int frame = 0; frame < 14; ++frame) {
        g.map().ExplosionFrame(byShip, frame);
        // Waits grow by 7 a frame, from 0 to 91.
        g.pacer().Wait(frame * 7);
    }
    g.map().CustomRefresh();
    ship.Status = status;
    g.byMapScaleX = scaleX;
    g.byMapScaleY = scaleY;
}

}  // namespace modMyGraphics
