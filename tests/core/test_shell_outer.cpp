// The winner of a finished game and the release of a game's objects.
#include <gtest/gtest.h>

#include "game/game.h"
#include "shell/teardown.h"
#include "shell/winner.h"
#include "support/test_support.h"

namespace {

// One row per case: the number of sides, the ships left and escape flag for each of the four side
// slots, the winner index expected and the text expected for it.
struct WinnerCase {
    const char* name;
    uint8_t sides;
    std::array<uint8_t, 4> left;
    std::array<bool, 4> escaped;
    uint8_t winner;
    const char* text;
};

class WinnerTest : public ::testing::TestWithParam<WinnerCase> {};

// Only the side count, ships left and escape flags are set, so the winner depends on these alone.
TEST_P(WinnerTest, NamesTheWinner) {
    const auto& c = GetParam();
    Game g;
    g.byNumSides = c.sides;
    for (int s = 0; s < 4; ++s) {
        g.bySideShipsLeft[s] = c.left[s];
        g.bSideEscaped[s] = c.escaped[s];
    }
    const uint8_t w = modOuterLoop::fnFindWinner(g);
    EXPECT_EQ(w, c.winner);
    // The text is built from the winner that was returned, so a wrong index shows up in both
    // checks.
    EXPECT_EQ(modOuterLoop::fnWinnerText(g, w), c.text);
}

// Both 255 and 0 leave a side out, and with none left the winner is 255 with the no-survivors
// text. Equal counts go to the higher side. A lone survivor has destroyed all opposition. An
// escaped side beats any count, and the highest escaped side is chosen. Sides at or beyond
// byNumSides are ignored. Texts number sides from 1, so index 1 is Side 2.
INSTANTIATE_TEST_SUITE_P(
    Sides, WinnerTest,
    ::testing::Values(
        WinnerCase{"MutualDestruction", 2, {255, 255, 0, 0}, {}, 255,
                   "There are no survivors--nice feat of karmic balance."},
        WinnerCase{"ZeroCountsAsOut", 2, {0, 0, 0, 0}, {}, 255,
                   "There are no survivors--nice feat of karmic balance."},
        WinnerCase{"MostShips", 2, {3, 1, 0, 0}, {}, 0, "Side 1 has the most surviving ships and is victorious!"},
        WinnerCase{"TieToHigherSide", 2, {2, 2, 0, 0}, {}, 1, "Side 2 has the most surviving ships and is victorious!"},
        WinnerCase{"LastSideStanding", 3, {255, 4, 255, 0}, {}, 1,
                   "Side 2 has destroyed all opposition and is victorious!"},
        WinnerCase{"EscapeOverridesShips", 2, {5, 1, 0, 0}, {false, true, false, false}, 1,
                   "Side 2 has escaped and is victorious!"},
        WinnerCase{"HighestEscapedSide", 3, {2, 2, 2, 0}, {true, false, true, false}, 2,
                   "Side 3 has escaped and is victorious!"},
        WinnerCase{"SidesBeyondCountIgnored", 2, {1, 255, 9, 0}, {false, false, true, false}, 0,
                   "Side 1 has destroyed all opposition and is victorious!"}),
    [](const auto& info) { return std::string(info.param.name); });

// Clearing empties the ships, the map element, the backdrop anchor, the scenario title and
// description, the turn number and the ship count.
TEST(ClearGameObjects, ReleasesShipsFeaturesAndTitle) {
    Game g;
    ShipFixture(g, 0).name("Alpha").side(0).hull(20);
    ShipFixture(g, 1).name("Beta").side(1);
    g.MapElements[3].FileName = "planet.bmp";
    g.MapElements[3].Visible = true;
    g.BackdropAnchor.Xpos = 26;
    g.ScenarioData.ScenarioName = "Name";
    g.ScenarioData.ScenarioDescription = "Text";
    g.ScenarioData.ShipSlots[0].ShipFileName = "Cruiser";
    g.ScenarioData.SideColor[0] = 255;
    g.iTurnNumber = 7;

    modMainModule::subClearGameObjects(g);

    EXPECT_EQ(g.Ships[0].ShipName, "");
    EXPECT_EQ(g.Ships[0].MaxHull, 0);
    EXPECT_EQ(g.Ships[1].ShipName, "");
    EXPECT_EQ(g.MapElements[3].FileName, "");
    EXPECT_FALSE(g.MapElements[3].Visible);
    EXPECT_EQ(g.BackdropAnchor.Xpos, 0);
    EXPECT_EQ(g.ScenarioData.ScenarioName, "");
    EXPECT_EQ(g.ScenarioData.ScenarioDescription, "");
    // The slots and side colours of the scenario stay.
    EXPECT_EQ(g.ScenarioData.ShipSlots[0].ShipFileName, "Cruiser");
    EXPECT_EQ(g.ScenarioData.SideColor[0], 255);
    EXPECT_EQ(g.iTurnNumber, 0);
    EXPECT_EQ(g.byNumShips, 0);
}

// In a Game where no ship was set up, the map elements are left as they were while the title and
// turn number are still cleared.
TEST(ClearGameObjects, WithoutAGameStillEmptiesTitleAndTurn) {
    Game g;
    g.MapElements[0].FileName = "kept.bmp";
    g.ScenarioData.ScenarioName = "Name";
    g.iTurnNumber = 3;
    modMainModule::subClearGameObjects(g);
    EXPECT_EQ(g.MapElements[0].FileName, "kept.bmp");
    EXPECT_EQ(g.ScenarioData.ScenarioName, "");
    EXPECT_EQ(g.iTurnNumber, 0);
}

}  // namespace
