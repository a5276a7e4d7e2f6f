#pragma once
// The shipped duel, set up and at the fire step of the last phase of its first turn, for
// tests of what the player meets while the computer acts. Ship 0 is the
// player's, ship 1 the computer's (the screens given to the game must answer
// the controller screen that way); both are powered by the computer's rule,
// and the player's communications are damaged, so its repair screen ends the
// step. The map is shown, centred on the player's ship.
#include <gtest/gtest.h>

#include <cstdint>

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

}  // namespace dueltest
