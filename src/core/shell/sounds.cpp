#include "shell/sounds.h"

#include <string>

#include "files/paths.h"
#include "rules/main_module.h"
#include "game/game.h"

namespace modMainModule {
namespace {

// Plays Sounds/<name>.wav when that file exists (any case of the name); a
// hidden file (name starting with a dot) counts as missing. An empty name
// means the ship has no such sound.
void playNamed(Game& g, const std::string& name) {
    if (name.empty()) return;
    const auto path = paths::safeJoin(g.sSoundsPath, name + ".wav");
    if (!path || !fnFileExists(*path)) return;
    g.sound().Play(path->string());
}

// A ship ID outside the table plays nothing.
const ShipClass* shipAt(Game& g, uint8_t ship) { return ship < g.Ships.size() ? &g.Ships[ship] : nullptr; }

}  // namespace

void subPlayButtonSound(Game& g, uint8_t ship) {
    if (const ShipClass* s = shipAt(g, ship)) playNamed(g, s->ButtonMainSound);
}

void subPlayDefaultButtonSound(Game& g) { playNamed(g, "Button_Default"); }

void subPlayBeamSound(Game& g, uint8_t ship) {
    if (const ShipClass* s = shipAt(g, ship)) playNamed(g, s->BeamSound);
}

void subPlayTorpSound(Game& g, uint8_t ship) {
    if (const ShipClass* s = shipAt(g, ship)) playNamed(g, s->TorpSound);
}

void subPlayPainSound(Game& g, uint8_t ship) {
    if (const ShipClass* s = shipAt(g, ship)) playNamed(g, s->PainSound);
}

void subPlayDeathSound(Game& g, uint8_t ship) {
    if (const ShipClass* s = shipAt(g, ship)) playNamed(g, s->DeathSound);
}

}  // namespace modMainModule
