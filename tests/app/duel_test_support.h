#pragma once
// The shipped duel, set up and at the fire step of the last phase of its first turn, for
// tests of what the player meets while the computer acts. Ship 0 is the
// player's, ship 1 the computer's (the screens given to the game must answer
// the controller screen that way); both are powered by the computer's rule,
// and the player's communications are damaged, so its repair screen ends the
// step. The map is shown, centred on the player's ship.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/display/picture_store.h"
#include "builder_test_support.h"
#include "game/game.h"
#include "shell/options.h"
#include "shell/sensors.h"
#include "shell/setup.h"
#include "shell/turn.h"

namespace dueltest {

// The duel set up in PLAY with the default options, the player's
// communications damaged; the computer's ship stands 7 hexes ahead of the
// player's, or 18 with `farApart` (out of its reach).
inline void setUpDuel(Game& g, PictureStore& pictures, bool farApart) {
    g.SetProgramFolder(buildertest::shippedFolder());
    modOptions::subLoadOptions(g);  // the defaults
    g.iScreenWidthPx = 1024;
    g.iScreenHeightPx = 768;
    g.dice.seed(5);
    g.byGameMode = 0;
    g.sScenarioFileName = "Duel at Kessarine.scn";
    ASSERT_EQ(modGameSequence::subSetupGame(g), modGameSequence::SetupResult::Ready);
    pictures.loadExplosionFrames(g);
    g.Ships[0].byStatus_Communications = 2;
    g.Ships[1].Ypos = static_cast<int16_t>(g.Ships[0].Ypos - (farApart ? 36 : 14));
}

// The duel at the fire step of the last phase of its first turn.
inline void setUpFireStep(Game& g, PictureStore& pictures, bool farApart) {
    setUpDuel(g, pictures, farApart);
    if (::testing::Test::HasFatalFailure()) return;
    g.iTurnNumber = 1;
    for (uint8_t i = 0; i < g.byNumShips; ++i) {
        g.Ships[i].MovementPoints = 0;
        g.ai().subAI_AllocatePower(g, i);
    }
    modGameSequence::subDetermineTacticalAdvantage(g);
    g.byLastPhase = 4;
    g.iCurPhase = 4;
    modMainModule::subSensorPhase(g);
    g.map().ShowMap();
    g.Ships[0].CenterMapOnThisShip();
    g.map().CustomRefresh();
}

// What the battle leaves: every log line, each ship's place, hull, status and
// shields, the next draw.
inline std::vector<std::string> battleState(Game& g) {
    std::vector<std::string> s;
    for (int i = 0; i < g.byNumShips; ++i) {
        const auto& ship = g.Ships[i];
        for (const auto& l : ship.LogLines()) s.push_back(l);
        std::string line = ship.ShipName + " at " + std::to_string(ship.Xpos) + "," + std::to_string(ship.Ypos) +
                           " hull " + std::to_string(ship.CurHull) + " status " + std::to_string(ship.Status) +
                           " shields";
        for (uint8_t sh = 0; sh < 6; ++sh) line += " " + std::to_string(ship.GetShield(sh));
        s.push_back(line);
    }
    s.push_back("next draw " + std::to_string(g.fnRandom(1000000)));
    return s;
}

}  // namespace dueltest
