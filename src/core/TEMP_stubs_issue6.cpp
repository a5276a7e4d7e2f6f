// TEMPORARY stand-ins for the sound helpers until the sound module lands.
#include <filesystem>
#include <string>

#include "TEMP_sounds_issue6.h"
#include "shell/game.h"

namespace modMainModule {
namespace {
void play(Game& g, const std::string& name) {
    const auto p = g.sSoundsPath / (name + ".wav");
    std::error_code ec;
    if (!name.empty() && std::filesystem::is_regular_file(p, ec)) g.sound().Play(p.string());
}
}  // namespace
void subPlayBeamSound(Game& g, uint8_t ship) { play(g, g.Ships.at(ship).BeamSound); }
void subPlayTorpSound(Game& g, uint8_t ship) { play(g, g.Ships.at(ship).TorpSound); }
void subPlayPainSound(Game& g, uint8_t ship) { play(g, g.Ships.at(ship).PainSound); }
}  // namespace modMainModule
