/*
 * Resolves one ship's fire at one target: each ordered torpedo tube in turn, then each ordered
 * beam, each with its own d100 roll against the chance to hit, an animation, a reduction of the
 * one shield that faces the firer, a log entry and the spending of the weapon. Range and the
 * facing shield are worked out once before both loops, so the whole salvo uses them. Breeding mode
 * (byGameMode 2) skips sound, shaking and redraws, and the result box shows only when byGameMode
 * is 0. fnHumanAnnounceFire only frames the map and shows the announcement screen.
 */
#include "rules/fire.h"

#include <string>

#include "shell/sounds.h"
#include "rules/animations.h"
#include "rules/assessments.h"
#include "rules/framing.h"
#include "rules/numeric.h"
#include "game/game.h"
#include "shell/pauses.h"

namespace modMainModule {

namespace {

// Shows the firer's picture over anything that shares its hex.
void redrawWithFirerOnTop(Game& g, uint8_t firer) {
    g.map().CustomRefresh();
    g.map().PaintSingleShipToBuffer(firer);
    g.map().FlipBuffer();
}

}  // namespace

void subResolveFire(Game& g, uint8_t firer, uint8_t target) {
    g.byFiringShip = firer;
    ShipClass& f = g.Ships.at(firer);
    ShipClass& t = g.Ships.at(target);
    if (f.Status == 8) return;

    const bool breeding = g.byGameMode == 2;
    const bool animate = !breeding && g.optShowWeaponAnimations;
    const bool showBox = g.byGameMode == 0 && g.optShowWeaponFireOutputDialog;

    const uint8_t range = modAssessments::fnGetRange(g, firer, target);
    // Facing 1..6 becomes shield index 0..5; the label adds the 1 back.
    const uint8_t hitShield = num::wrapU8(modAssessments::fnGetShieldFacing(g, firer, target) - 1);
    const std::string shieldText = "SHIELD " + std::to_string(hitShield + 1) + " HIT";
    const std::string targetText = "TARGET: " + t.ShipName;

    // Framing changes the scroll (iMapOffsetX/Y), so the refresh below draws the map with both
    // ships placed for the shot.
    const ShotLine line = fnFrameShot(g, firer, target);
    if (!breeding) g.map().CustomRefresh();

    FireOutputLabels box;

    for (int i = 0; i < f.Torps; ++i) {
        const uint8_t tube = static_cast<uint8_t>(i);
        if (!f.GetTorpToFire(tube)) continue;
        if (!breeding) redrawWithFirerOnTop(g, firer);

        const int chance = modAssessments::fnGetChanceToHit(g, firer, target, f.GetTorpAcc(tube), f.GetbyStatus_Torp(tube));
        box.labFiringShipName = f.ShipName;
        box.labAction = "TORPEDO " + std::to_string(i + 1) + " FIRED";
        box.labTargetShipName = targetText;
        // fnRandom(99) is 0..99, so the roll is 1..100 and hits when roll <= chance; a chance of 0
        // never hits.
        const int roll = static_cast<int>(g.fnRandom(99)) + 1;

        // The torpedo path, with any draw it takes for a miss, runs only when animations run, so
        // the option changes which draws later code gets.
        if (animate) {
            if (g.byGameMode == 1) {
                // In byGameMode 1 each animated torpedo waits 250..350, which takes a random draw
                // of its own.
                g.pacer().Wait(250 + static_cast<int>(g.fnRandom(100)));
                modPauses::subOfferLeave(g);
            }
            subPlayTorpSound(g, g.byFiringShip);
            subAnimateTorpedo(g, line, roll <= chance, roll, chance);
        }

        // A code below 253 is the damage itself; 253..255 name a plasma row read at this range,
        // e.g. code 253 at range 2 deals 20.
        const uint8_t code = f.GetTorpDam(tube);
        const bool plasma = code >= 253;
        const std::string shot = std::string("[FIRE]Firing ") + (plasma ? "Plasma Torpedo " : "Torpedo ") +
                                 std::to_string(i + 1) + " at " + t.ShipName + ": ";
        if (roll <= chance) {
            const uint8_t damage = plasma ? modAssessments::fnGetPlasmaTorpDamage(code, range) : code;
            if (!breeding) {
                subPlayPainSound(g, target);
                modMyGraphics::subShakeScreen(g);
                box.labShield = shieldText;
                box.labDammage = std::to_string(damage) + " POINTS OF DAMAGE";
            }
            t.ReduceShield(hitShield, damage);
            f.AddEntryToLog(shot + std::to_string(damage) + " damage");
        } else if (!breeding) {
            box.labShield = "TORPEDO MISSES";
            box.labDammage.clear();
            f.AddEntryToLog(shot + "Miss");
        }

        // The tube is emptied and marked fired whether it hit or missed.
        f.LetCurTorpPwr(tube, 0);
        g.bTorpFired[firer][i] = true;
        if (showBox) {
            modPauses::subOfferLeaveBeforeScreen(g);
            g.screens().FireOutput(box);
        }
        modPauses::subOfferLeave(g);
    }

    for (int i = 0; i < f.Beams; ++i) {
        const uint8_t b = static_cast<uint8_t>(i);
        if (!f.GetBeamToFire(b)) continue;

        const int roll = static_cast<int>(g.fnRandom(99)) + 1;
        const int chance = modAssessments::fnGetChanceToHit(g, firer, target, f.GetBeamAcc(b), f.GetbyStatus_Beam(b));
        box.labFiringShipName = f.ShipName;
        box.labAction = "BEAM " + std::to_string(i + 1) + " FIRED";
        box.labTargetShipName = targetText;

        // The end point is worked out in every mode; the drawing itself is quiet
        // in breeding mode and with animations off.
        subAnimateBeam(g, line, roll <= chance, roll, chance);

        const std::string shot = "[FIRE]Firing Beam " + std::to_string(i + 1) + " at " + t.ShipName + ": ";
        if (roll <= chance) {
            // Power plus range bonus, held at 255 rather than wrapping.
            const uint8_t damage =
                num::satU8(static_cast<int>(f.GetCurBeamPwr(b)) + modAssessments::fnGetBeamRangeBonus(g, firer, b, range));
            // Beam labels are set in every mode, breeding included.
            box.labShield = shieldText;
            // Only damage of 2 or more takes the plural label.
            box.labDammage = std::to_string(damage) + (damage > 1 ? " POINTS OF DAMAGE" : " POINT OF DAMAGE");
            t.ReduceShield(hitShield, damage);
            f.AddEntryToLog(shot + std::to_string(damage) + " damage");
        } else {
            box.labShield = "BEAM MISSES";
            box.labDammage.clear();
            f.AddEntryToLog(shot + "Miss");
        }

        f.LetCurBeamPwr(b, 0);
        g.bBeamFired[firer][i] = true;
        if (showBox) {
            modPauses::subOfferLeaveBeforeScreen(g);
            g.screens().FireOutput(box);
        }
        // Unlike the torpedo loop, the redraw comes after the shot.
        if (!breeding) redrawWithFirerOnTop(g, firer);
        modPauses::subOfferLeave(g);
    }
}

// Always returns false.
bool fnHumanAnnounceFire(Game& g, uint8_t ship) {
    g.byFiringShip = ship;
    g.Ships.at(ship).CenterMapOnThisShip();
    g.map().CustomRefresh();
    modPauses::subOfferLeaveBeforeScreen(g);
    g.screens().HumanAnnounceFire();
    return false;
}

}  // namespace modMainModule
