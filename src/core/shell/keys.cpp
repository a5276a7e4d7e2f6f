/*
 * Handles the keys shared by the helm and the fire-phase dialogs: map panning, zoom, report
 * screens, display toggles and turning the battlefield half a turn. subHandleSharedKeys takes its
 * acting ship from the caller, byMovingShip for the helm and byFiringShip otherwise. Report keys
 * store that ship in the report's Game field and show the report while the caller is hidden. Every
 * call ends with a map redraw.
 */
#include "shell/keys.h"

#include "game/game.h"
#include "shell/sounds.h"

namespace modMainModule {

namespace {
void centreOn(Game& g, uint8_t ship) {
    if (ship < g.Ships.size()) g.Ships[ship].CenterMapOnThisShip();
}
}  // namespace

void subHalfTurnBattlefield(Game& g) {
    for (int i = 0; i < g.byNumShips && i < static_cast<int>(g.Ships.size()); ++i) {
        auto& s = g.Ships[i];
        // A point is mirrored through the centre. Example: (x 10, y 20) becomes (42, 46), and a
        // second call restores (10, 20).
        s.Ypos = static_cast<int16_t>(66 - s.Ypos);
        s.Xpos = static_cast<int16_t>(52 - s.Xpos);
        // Facings 1 to 3 become 4 to 6 and 4 to 6 become 1 to 3, so 2 becomes 5. Any value outside
        // 1..6 is left unchanged.
        if (s.Facing >= 1 && s.Facing <= 6) s.Facing = static_cast<int16_t>(s.Facing > 3 ? s.Facing - 3 : s.Facing + 3);
    }
    for (auto& e : g.MapElements) {
        e.Ypos = static_cast<int16_t>(66 - e.Ypos);
        e.Xpos = static_cast<int16_t>(52 - e.Xpos);
    }
}

void subHandleSharedKeys(Game& g, int16_t KeyCode, int16_t Shift, uint8_t ship, KeyCaller caller) {
    const bool helm = caller == KeyCaller::MovementInterface;
    const uint8_t current = helm ? g.byMovingShip : g.byFiringShip;
    auto& screens = g.screens();

    // Fire-phase callers play a sound for the firing ship on every key. The helm gets sounds only
    // in the branches that play one.
    if (!helm) subPlayButtonSound(g, g.byFiringShip);

    switch (KeyCode) {
        // Delete and PageDown move the X offset by +10 and -10; Home and End do the same for Y.
        case keys::Delete: g.iMapOffsetX = static_cast<int16_t>(g.iMapOffsetX + 10); break;
        case keys::PageDown: g.iMapOffsetX = static_cast<int16_t>(g.iMapOffsetX - 10); break;
        case keys::Home: g.iMapOffsetY = static_cast<int16_t>(g.iMapOffsetY + 10); break;
        case keys::End: g.iMapOffsetY = static_cast<int16_t>(g.iMapOffsetY - 10); break;
        case keys::Insert:
            // Insert lowers both scales by one, never below 1, and recentres on `ship`.
            if (g.byMapScaleX > 1 && g.byMapScaleY > 1) {
                --g.byMapScaleX;
                --g.byMapScaleY;
                centreOn(g, ship);
            }
            break;
        case keys::PageUp:
            // The scales are bytes: zooming in stops at the largest scale.
            if (g.byMapScaleX < 255 && g.byMapScaleY < 255) {
                ++g.byMapScaleX;
                ++g.byMapScaleY;
                centreOn(g, ship);
            }
            break;
        case keys::Escape:
            subPlayButtonSound(g, current);
            screens.Options();
            break;
        case keys::F1:
            // Each report hides the caller, records the acting ship for the report, shows it, and
            // brings the caller back in that order.
            screens.HideCaller();
            subPlayButtonSound(g, current);
            g.byStatusReportShip = current;
            screens.StatusReport();
            screens.ShowCallerAgain();
            break;
        case keys::F2:
            screens.HideCaller();
            subPlayButtonSound(g, current);
            g.byScannerShip = current;
            screens.ScannersReport();
            screens.ShowCallerAgain();
            break;
        case keys::F3:
            subPlayButtonSound(g, current);
            g.dlgLog_LogShipID = current;
            screens.HideCaller();
            screens.ShipLog();
            screens.ShowCallerAgain();
            break;
        case keys::F4:
            subPlayButtonSound(g, current);
            g.byTacticalShip = current;
            screens.HideCaller();
            screens.TacticalReport();
            screens.ShowCallerAgain();
            break;
        case keys::F5:
            subPlayButtonSound(g, current);
            screens.HideCaller();
            screens.Charts();
            screens.ShowCallerAgain();
            break;
        case keys::F11:
            // Any non-zero Shift value is enough, not only ShiftMask, so a Ctrl or Alt mask also
            // opens this screen.
            if (Shift != 0) screens.Cheat();
            break;
        case keys::N:
            subPlayButtonSound(g, ship);
            g.ShowShipNamesFlag = !g.ShowShipNamesFlag;
            g.map().CustomRefresh();
            break;
        case keys::M:
            subPlayButtonSound(g, ship);
            g.ShowMovesFlag = !g.ShowMovesFlag;
            g.map().CustomRefresh();
            break;
        case keys::H:
            g.ShowHexesOnMapFlag = !g.ShowHexesOnMapFlag;
            g.map().CustomRefresh();
            break;
        case keys::F:
            // With no modifier the F key does nothing; with one, the field is turned half a turn
            // and the view is recentred.
            if (Shift != 0) {
                subHalfTurnBattlefield(g);
                centreOn(g, ship);
                g.map().CustomRefresh();
            }
            break;
        case keys::C:
            subPlayButtonSound(g, ship);
            centreOn(g, ship);
            g.map().CustomRefresh();
            break;
        default: break;
    }
    // This redraw runs for unhandled keys too, and the keys that already refreshed get a second
    // redraw.
    g.map().CustomRefresh();
}

}  // namespace modMainModule
