/*
 * Drives subSetupGame from a scenario file written into a temporary data folder and checks the
 * Game it fills: ships packed from the scenario slots, side counts, sensor tables, map features,
 * controllers and strategies, plus refusals of broken or unreadable input. SetupFixture owns the
 * folder, the Game and a TurnScreens that records screen calls and messages, and it writes the
 * ship files Alpha, Beta, none and PlaceholderForMissing before any test body runs. setUp writes a
 * record as Test.scn, stores that name and the game mode on the Game, then runs set-up, so a test
 * can call it more than once on the same Game. The last group builds a fresh folder for each case
 * and turns each outcome into one string.
 */
#include <gtest/gtest.h>

#include <iostream>

#include "ai/default_strategy.h"
#include "ai/strategy.h"
#include "shell/setup.h"
#include "support/battle_support.h"
#include "support/test_support.h"

using modGameSequence::SetupResult;
using modGameSequence::subSetupGame;

namespace {

struct SetupFixture : ::testing::Test {
    TempDataFolder data;
    Game g;
    // Collects the screen names shown (calls) and the messages shown (messages); tests clear these
    // themselves before checking them.
    TurnScreens screens;

    // The program folder is set before anything is read, so set-up finds Ships, Scenarios and
    // Strategies under the temporary path, and the screens pointer is set before set-up can show a
    // message.
    SetupFixture() {
        g.SetProgramFolder(data.path());
        g.svc.screens = &screens;
        // "none" is written as a real file so that the lower-case name counts as a ship.
        // PlaceholderForMissing lets a slot naming an absent ship play; the last test of this
        // group deletes it to force a refusal.
        for (const char* name : {"Alpha", "Beta", "none", "PlaceholderForMissing"}) WriteShipFile(data.path(), name);
    }
    // mode defaults to 0, the mode that shows the controller screen in the test below; modes 1 and
    // 2 do not show it.
    SetupResult setUp(const ScenarioRecord& rec, uint8_t mode = 0) {
        WriteScenario(data.path(), "Test.scn", rec);
        g.sScenarioFileName = "Test.scn";
        g.byGameMode = mode;
        return subSetupGame(g);
    }
};

// Two ships on sides 1 and 2 in slots 0 and 1, at even columns 10 and 20 with facings 3 and 6.
// Other tests change one field at a time, and the refusal test moves these values out of bounds
// one by one.
ScenarioRecord TwoSides() {
    auto r = EmptyScenario();
    r.ShipSlots[0] = ShipSlot("Alpha", 1, 10, 10, 3, "First", "Kerr");
    r.ShipSlots[1] = ShipSlot("Beta", 2, 20, 30, 6, "Second", "Ives");
    return r;
}

}  // namespace

// Slot 2 names the file none and joins side 1, so side index 0 holds slots 0 and 2 and index 1
// holds slot 1: counts of 2 and 1 from three ships.
TEST_F(SetupFixture, UsedSlotsNeedAShipFileOtherThanExactNoneAndASide) {
    auto r = TwoSides();
    r.ShipSlots[2] = ShipSlot("none", 1, 12, 12, 1);   // lower-case is a ship file name
    r.ShipSlots[3] = ShipSlot("NONE", 2, 14, 14, 1);   // the empty marker, whatever its side
    r.ShipSlots[4] = ShipSlot("Alpha", 0, 16, 16, 1);  // side 0: empty
    // Slots 3 and 4 are empty, so slot 2 ends the packed run.
    ASSERT_EQ(setUp(r), SetupResult::Ready);
    EXPECT_EQ(g.byNumShips, 3);
    EXPECT_EQ(g.bySideShipsLeft[0], 2);
    EXPECT_EQ(g.bySideShipsLeft[1], 1);
    // Used ships get Status 0, each slot after the packed run gets Status 8, and none of the
    // twenty ships starts with its escaped flag set.
    EXPECT_EQ(g.Ships[2].Status, 0);
    for (int i = 3; i < 20; ++i) EXPECT_EQ(g.Ships[i].Status, 8) << i;
    for (int i = 0; i < 20; ++i) EXPECT_FALSE(g.Ships[i].HasEscapedFlag);
}

// Slot side numbers 1 to 4 land in zero-based indices. Side 4 becomes Side 3 and index 3, which
// counts the two Beta ships; side 2 gives index 1 a count of 1; indices 0 and 2 stay 0. byNumSides
// is 4 even though only two sides have ships.
TEST_F(SetupFixture, ShipsTakeSlotValuesAndSidesTwoAndFourCountUpToFour) {
    auto r = EmptyScenario();
    r.ShipSlots[0] = ShipSlot("Alpha", 2, 10, 10, 3, "First", "Kerr");
    r.ShipSlots[1] = ShipSlot("Beta", 4, 20, 30, 6, "Second", "Ives");
    r.ShipSlots[2] = ShipSlot("Beta", 4, 22, 32, 1, "Third", "Oda");
    ASSERT_EQ(setUp(r), SetupResult::Ready);
    EXPECT_EQ(g.byNumSides, 4);
    const uint8_t left[4] = {0, 1, 0, 2};
    for (int s = 0; s < 4; ++s) {
        EXPECT_EQ(g.bySideShipsLeft[s], left[s]) << s;
        EXPECT_FALSE(g.bSideEscaped[s]);
    }
    // IDNumber is the slot index 1, and position, facing and both names come straight from the
    // slot.
    const auto& b = g.Ships[1];
    EXPECT_EQ(b.IDNumber, 1);
    EXPECT_EQ(b.Side, 3);
    EXPECT_EQ(b.Xpos, 20);
    EXPECT_EQ(b.Ypos, 30);
    EXPECT_EQ(b.Facing, 6);
    EXPECT_EQ(b.ShipName, "Second");
    EXPECT_EQ(b.CaptName, "Ives");
    // The turn, stage, game-over flag, highlight, map scale, map origin and backdrop anchor are
    // all expected at these fixed values after set-up.
    EXPECT_EQ(g.iTurnNumber, 1);
    EXPECT_EQ(g.byGameStage, 0);
    EXPECT_FALSE(g.bGameOver);
    EXPECT_EQ(g.byTacticalHighlightShip, 99);
    EXPECT_EQ(g.byMapScaleX, 46);
    EXPECT_EQ(g.byMapScaleY, 50);
    EXPECT_EQ(g.iMapOriginX, 15);
    EXPECT_EQ(g.iMapOriginY, 14);
    EXPECT_EQ(g.BackdropAnchor.Xpos, 26);
    EXPECT_EQ(g.BackdropAnchor.Ypos, 33);
}

// Mode 0 shows the controller screen once and leaves Controller 1 on both ships; modes 1 and 2
// show no screen and leave Controller 0.
TEST_F(SetupFixture, PlayAsksForControllersAndObserveGivesEveryShipToTheComputer) {
    ASSERT_EQ(setUp(TwoSides(), 0), SetupResult::Ready);
    EXPECT_EQ(screens.calls, std::vector<std::string>{"ControllerScreen"});
    EXPECT_EQ(g.Ships[0].Controller, 1);
    EXPECT_EQ(g.Ships[1].Controller, 1);

    // The list is cleared once before the loop, so the second mode also proves that two set-ups on
    // the same Game add no screen call.
    screens.calls.clear();
    for (uint8_t mode : {1, 2}) {
        ASSERT_EQ(setUp(TwoSides(), mode), SetupResult::Ready);
        EXPECT_TRUE(screens.calls.empty());
        EXPECT_EQ(g.Ships[0].Controller, 0);
        EXPECT_EQ(g.Ships[1].Controller, 0);
    }
}

TEST_F(SetupFixture, SensorStartValuesCoverTheUsedPairsOnly) {
    // Every cell is first set to -7 so that a cell set-up leaves alone can be told apart from one
    // it wrote.
    for (auto& row : g.iLastKnownHull)
        for (auto& v : row) v = -7;
    auto r = TwoSides();
    r.ShipSlots[2] = ShipSlot("Beta", 2, 30, 30, 1);
    ASSERT_EQ(setUp(r), SetupResult::Ready);
    // The tables are 21 by 21. With three ships only the 3 by 3 corner gets each target column's
    // MaxHull and MaxPower and a crew of 100; every other hull cell keeps -7.
    for (int o = 0; o < 21; ++o)
        for (int t = 0; t < 21; ++t) {
            if (o < 3 && t < 3) {
                EXPECT_EQ(g.iLastKnownHull[o][t], g.Ships[t].MaxHull);
                EXPECT_EQ(g.iLastKnownPower[o][t], g.Ships[t].MaxPower);
                EXPECT_EQ(g.iLastKnownCrew[o][t], 100);
            } else {
                EXPECT_EQ(g.iLastKnownHull[o][t], -7) << o << "," << t;
            }
        }
}

// The fourth and fifth initializer values become BlocksMovementFlag and BlocksWeaponsFlag. Slot 0
// has a file name and is visible. Slot 3 has an empty one and is not, yet it still takes its
// position and gets ID 3 from its slot index, although the record says 0.
TEST_F(SetupFixture, MapFeaturesAreCopiedAndAnEmptyFileNameIsInvisible) {
    auto r = TwoSides();
    r.MapElementSlots[0] = {0, 8, 12, true, false, "Planet.bmp"};
    r.MapElementSlots[3] = {0, 30, 40, false, true, ""};
    ASSERT_EQ(setUp(r), SetupResult::Ready);
    const auto& p = g.MapElements[0];
    EXPECT_TRUE(p.Visible);
    EXPECT_EQ(p.FileName, "Planet.bmp");
    EXPECT_TRUE(p.BlocksMovementFlag);
    const auto& e = g.MapElements[3];
    EXPECT_EQ(e.ID, 3);
    EXPECT_FALSE(e.Visible);
    EXPECT_EQ(e.Xpos, 30);
    EXPECT_EQ(e.Ypos, 40);
    EXPECT_TRUE(e.BlocksWeaponsFlag);
}

TEST_F(SetupFixture, PlayUsesTheObjectivesAndColoursOfTheScenarioSetUp) {
    // Stale flags and colours left in g.ScenarioData must be replaced by the file's: slot 0's
    // unique flag is cleared and side colour 0 becomes 0x0000FF.
    g.ScenarioData.ShipSlots[0].UniqueFlag = 1;  // left over from another preview
    g.ScenarioData.SideColor[0] = 0x123456;
    auto r = TwoSides();
    r.ShipSlots[1].PrimaryFlag = 1;
    r.SideColor[0] = 0x0000FF;
    ASSERT_EQ(setUp(r), SetupResult::Ready);
    EXPECT_FALSE(g.ScenarioData.isUnique(0));
    EXPECT_TRUE(g.ScenarioData.isPrimary(1));
    EXPECT_EQ(g.ScenarioData.SideColor[0], 0x0000FF);
}

// A default.str on disk is read for every used ship. It keeps its own fields, such as
// InitMoveLower 3 and the favoured shield, while subSetDefaultStrategyWeights overwrites the
// multipliers: BeamMult -99 becomes 6, RetreatAdd 1234 becomes 0 and FinalRndMult 0 becomes 20.
TEST_F(SetupFixture, DefaultStrategyKeepsItsFieldsAndGetsTheFixedWeights) {
    StrategyRecord file{};
    file.InitMoveLower = 3;
    file.InitMoveUpper = 7;
    file.FavShield[4] = 5;
    file.FavActions[20] = 2;
    file.FavBeamArc = 6;
    file.BeamMult = -99;
    file.FinalRndMult = 0;
    file.RetreatAdd = 1234;
    recio::writeRecordFile(data.path() / "Strategies" / "default.str", file);

    g.Strategies[5].InitMoveLower = 42;  // beyond the used slots: left alone
    ASSERT_EQ(setUp(TwoSides()), SetupResult::Ready);
    StrategyRecord want = file;  // the favoured actions stay 0: draws that do nothing
    // The expected record is built by applying the same weights function to the file's record; the
    // asserts below pin the values it sets.
    modMainModule::subSetDefaultStrategyWeights(want);
    EXPECT_EQ(want.BeamMult, 6);
    EXPECT_EQ(want.TorpMult, 15);
    EXPECT_EQ(want.MainShieldMult, 6);
    EXPECT_EQ(want.AdjShieldMult, 2);
    EXPECT_EQ(want.FarShieldMult, 1);
    EXPECT_EQ(want.FavorTargAftMult, 2);
    EXPECT_EQ(want.AvoidEnemyFrontMult, 1);
    EXPECT_EQ(want.RetreatMult, 2);
    EXPECT_EQ(want.RetreatAdd, 0);
    EXPECT_EQ(want.FinalRndMult, 20);
    // Both used slots are compared byte for byte through toBytes, so every field, arrays included,
    // must match.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(recio::toBytes(g.Strategies[i]), recio::toBytes(want)) << i;
    EXPECT_EQ(g.Strategies[5].InitMoveLower, 42);
}

// Without the file, and again without the Strategies folder, each used slot gets exactly
// fnDefaultStrategy with no weights applied on top, and set-up writes neither the file nor the
// folder.
TEST_F(SetupFixture, MissingStrategyFileOrFolderGivesADefinedRecordAndCreatesNothing) {
    const StrategyRecord want = modAI_Strategy::fnDefaultStrategy();

    // The 9 is set first, so a record that set-up left unchanged would fail the byte comparison.
    g.Strategies[0].InitMoveUpper = 9;
    ASSERT_EQ(setUp(TwoSides()), SetupResult::Ready);
    EXPECT_EQ(recio::toBytes(g.Strategies[0]), recio::toBytes(want));
    EXPECT_FALSE(std::filesystem::exists(data.path() / "Strategies" / "default.str"));

    // The second pass checks slot 1 after the whole folder is gone.
    std::filesystem::remove_all(data.path() / "Strategies");
    g.Strategies[1].InitMoveUpper = 9;
    ASSERT_EQ(setUp(TwoSides()), SetupResult::Ready);
    EXPECT_EQ(recio::toBytes(g.Strategies[1]), recio::toBytes(want));
    EXPECT_FALSE(std::filesystem::exists(data.path() / "Strategies"));
}

// A 4-byte default.str is shorter than the 86-byte strategy record. Each ship therefore falls back
// to fnDefaultStrategy with the weights applied, and the damage message appears once although both
// ships read the file.
TEST_F(SetupFixture, AShortStrategyFileGivesTheDefaultStrategyAndIsNamedOnce) {
    const std::vector<uint8_t> bytes = {4, 8, 1, 2};
    ASSERT_TRUE(recio::writeOverFile(data.path() / "Strategies" / "default.str", bytes));
    // A stray value is planted so that the comparison proves the slot was overwritten.
    g.Strategies[0].FavShield[5] = 3;
    ASSERT_EQ(setUp(TwoSides()), SetupResult::Ready);
    StrategyRecord want = modAI_Strategy::fnDefaultStrategy();
    modMainModule::subSetDefaultStrategyWeights(want);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(recio::toBytes(g.Strategies[i]), recio::toBytes(want)) << i;
    ASSERT_EQ(screens.messages.size(), 1u);  // two ships read it; it is named once
    EXPECT_NE(screens.messages[0].find("\"default.str\" is damaged: it is 4 bytes long and ends before its record of 86 bytes does."), std::string::npos)
        << screens.messages[0];
}

// Each case breaks one rule in TwoSides. fnScenarioProblem must report it; then set-up must return
// ReturnToMenu, show exactly one message with the refusal prefix, set bReturnToMenu, and leave the
// ship count, turn number and scenario name untouched.
TEST_F(SetupFixture, BrokenScenariosAreRefusedWithAMessageAndChangeNothing) {
    struct Case {
        const char* what;
        std::function<void(ScenarioRecord&)> spoil;
    };
    // "gap" swaps ship 1 into empty slot 5, leaving empties between the ships; "first slot empty"
    // moves ship 0 to slot 2. The rest push a side, column, row or facing out of what is accepted:
    // side 5, odd column 11, column 56, row 67 and facings 0 and 7 are all refused.
    const Case cases[] = {
        {"no ship", [](ScenarioRecord& r) { r = EmptyScenario(); }},
        {"one side", [](ScenarioRecord& r) { r.ShipSlots[1].SideNumber = 1; }},
        {"gap", [](ScenarioRecord& r) { std::swap(r.ShipSlots[1], r.ShipSlots[5]); }},
        {"first slot empty", [](ScenarioRecord& r) { std::swap(r.ShipSlots[0], r.ShipSlots[2]); }},
        {"side 5", [](ScenarioRecord& r) { r.ShipSlots[1].SideNumber = 5; }},
        {"odd column", [](ScenarioRecord& r) { r.ShipSlots[0].Xpos = 11; }},
        {"column 56", [](ScenarioRecord& r) { r.ShipSlots[0].Xpos = 56; }},
        {"row 67", [](ScenarioRecord& r) { r.ShipSlots[1].Ypos = 67; }},
        {"facing 0", [](ScenarioRecord& r) { r.ShipSlots[0].Facing = 0; }},
        {"facing 7", [](ScenarioRecord& r) { r.ShipSlots[1].Facing = 7; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh Game per case keeps what one refusal leaves behind out of the next. byNumShips
        // and iTurnNumber are zeroed so the checks below would see any write.
        Game fresh;
        fresh.SetProgramFolder(data.path());
        fresh.svc.screens = &screens;
        fresh.byNumShips = 0;
        fresh.iTurnNumber = 0;
        screens.messages.clear();
        auto r = TwoSides();
        c.spoil(r);
        // Confirms the spoil really breaks a rule before the file is written, so the refusal below
        // cannot come from something else.
        EXPECT_FALSE(modGameSequence::fnScenarioProblem(r).empty());
        WriteScenario(data.path(), "Broken.scn", r);
        fresh.sScenarioFileName = "Broken.scn";
        EXPECT_EQ(subSetupGame(fresh), SetupResult::ReturnToMenu);
        ASSERT_EQ(screens.messages.size(), 1u);
        // rfind from position 0 can only match at the start, so this checks that the message
        // begins with the prefix.
        EXPECT_EQ(screens.messages[0].rfind("This scenario cannot be played: ", 0), 0u) << screens.messages[0];
        EXPECT_TRUE(fresh.bReturnToMenu);
        EXPECT_EQ(fresh.byNumShips, 0);
        EXPECT_EQ(fresh.iTurnNumber, 0);
        EXPECT_EQ(fresh.ScenarioData.ScenarioName, "");
    }
}

// No Test.scn is written here. Nowhere.scn is absent, "../Ships/Alpha.shp" leads out of the
// Scenarios folder to a ship file the fixture did write, and the empty name names no file. Each is
// refused with one message.
TEST_F(SetupFixture, MissingOrUnsafeScenarioNameIsRefused) {
    for (const char* name : {"Nowhere.scn", "../Ships/Alpha.shp", ""}) {
        SCOPED_TRACE(name);
        screens.messages.clear();
        g.sScenarioFileName = name;
        EXPECT_EQ(subSetupGame(g), SetupResult::ReturnToMenu);
        EXPECT_EQ(screens.messages.size(), 1u);
    }
}

TEST_F(SetupFixture, GarbledScenarioFileIsRefusedNotPlayed) {
    // 37 bytes of 0xFF are written straight into the Scenarios folder without WriteScenario;
    // set-up must refuse them rather than play whatever they decode to.
    std::vector<uint8_t> junk(37, 0xFF);
    ASSERT_TRUE(recio::writeOverFile(data.path() / "Scenarios" / "Junk.scn", junk));
    g.sScenarioFileName = "Junk.scn";
    EXPECT_EQ(subSetupGame(g), SetupResult::ReturnToMenu);
    EXPECT_EQ(screens.messages.size(), 1u);
}

// With both Ghost.shp and the placeholder absent, set-up refuses, names both in one message, and
// leaves no ship behind, not even the good ship from slot 0.
TEST_F(SetupFixture, MissingShipFileWithoutPlaceholderIsRefusedWithNoShipLeft) {
    std::filesystem::remove(data.path() / "Ships" / "PlaceholderForMissing.shp");
    auto r = TwoSides();
    r.ShipSlots[1].ShipFileName = "Ghost";
    EXPECT_EQ(setUp(r), SetupResult::ReturnToMenu);
    ASSERT_EQ(screens.messages.size(), 1u);  // no placeholder is promised before the refusal
    EXPECT_EQ(screens.messages[0].rfind("This scenario cannot be played: the ship file \"Ghost.shp\" is missing, and "
                                        "so is the placeholder ship file",
                                        0),
              0u)
        << screens.messages[0];
    EXPECT_EQ(g.byNumShips, 0);
    EXPECT_EQ(g.Ships[0].ShipName, "");
}

namespace {

namespace fs = std::filesystem;

// What set-up made of a scenario whose second ship comes from the file under test.
std::string setUpOutcome(const fs::path& root) {
    // Uses only root and locals, so the whole call can be handed to runAsOrdinaryUser as one
    // lambda.
    Game g;
    TurnScreens screens;
    g.SetProgramFolder(root);
    g.svc.screens = &screens;
    g.sScenarioFileName = "Test.scn";
    g.byGameMode = 1;  // OBSERVE: no controller screen
    // The result, the ship count, the second ship's class and each message are joined into one
    // string, so a table row compares the whole outcome with one EXPECT_EQ. The class is added
    // only when a second ship exists.
    std::string out = subSetupGame(g) == SetupResult::Ready ? "played" : "refused";
    out += ", " + std::to_string(g.byNumShips) + " ships";
    if (g.byNumShips > 1) out += ", the second a " + g.Ships[1].ClassName;
    for (const auto& m : screens.messages) out += "\n" + m;
    return out;
}

}  // namespace

// A ship file that is there but cannot be read is named and the scenario refused,
// as for a damaged one; only a file that is not there plays the placeholder ship.
TEST(SetupShipFiles, MissingFilesPlayThePlaceholderWhileUnreadableAndDamagedOnesAreRefusedByName) {
    // Prefix shared by every refused row: zero ships, then the start of the refusal message.
    const std::string refused = "refused, 0 ships\nThis scenario cannot be played: ";
    struct Case {
        const char* what;
        const char* slotName;
        std::function<void(const fs::path& ships)> make;
        std::string outcome;
        bool asOrdinaryUser = false;
    };
    // A dangling link counts as missing and plays the placeholder with a notice. The folder
    // crate.shp is expected to match the slot name Crate and be reported as unreadable. A link to
    // itself is unreadable, and an 80-byte file is damaged.
    const Case cases[] = {
        {"a good file", "Good", [](const fs::path&) {}, "played, 2 ships, the second a Good Class"},
        {"a file that is not there", "Ghost", [](const fs::path&) {},
         "played, 2 ships, the second a Placeholder\n"
         "You are missing the following ship file: Ghost. A placeholder ship is being substituted."},
        {"a link that leads nowhere", "Gone",
         [](const fs::path& ships) { fs::create_symlink("Nowhere.shp", ships / "Gone.shp"); },
         "played, 2 ships, the second a Placeholder\n"
         "You are missing the following ship file: Gone. A placeholder ship is being substituted."},
        {"a folder, named in another case", "Crate",
         [](const fs::path& ships) { fs::create_directory(ships / "crate.shp"); },
         refused + "the ship file \"Crate.shp\" cannot be read."},
        {"a link that loops", "Loop", [](const fs::path& ships) { fs::create_symlink("Loop.shp", ships / "Loop.shp"); },
         refused + "the ship file \"Loop.shp\" cannot be read."},
        {"a file without read permission", "Sealed",
         [](const fs::path& ships) {
             // WriteShipFile takes the data folder, the parent of Ships.
             WriteShipFile(ships.parent_path(), "Sealed");
             // Everything else stays open to the ordinary user, whatever the umask.
             const auto open = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec;
             // POSIX permission bits do not bind a privileged account, so this row runs as an
             // ordinary user, who needs read and search access to every folder on the way.
             fs::permissions(ships.parent_path(), open);
             for (const auto& e : fs::recursive_directory_iterator(ships.parent_path()))
                 fs::permissions(e.path(), open);
             // Only Sealed.shp loses all permissions, so its refusal cannot come from a folder
             // that cannot be reached.
             fs::permissions(ships / "Sealed.shp", fs::perms::none);
         },
         refused + "the ship file \"Sealed.shp\" cannot be read.", true},
        {"a file cut short", "Short",
         [](const fs::path& ships) {
             const auto full = recio::toBytes(TestShipRecord());
             // Only the first 80 bytes of a full test record are written, so the file ends inside
             // its record and is damaged rather than missing.
             ASSERT_TRUE(recio::writeOverFile(ships / "Short.shp", {full.begin(), full.begin() + 80}));
         },
         refused + "the ship file \"Short.shp\" is damaged: it is 80 bytes long and ends before its record does."},
        {"a missing file whose placeholder is a folder", "Ghost",
         [](const fs::path& ships) {
             // The placeholder is replaced by a folder, so a missing slot file falls back to
             // something that cannot be read.
             fs::remove(ships / "PlaceholderForMissing.shp");
             fs::create_directory(ships / "PlaceholderForMissing.shp");
         },
         refused + "the ship file \"Ghost.shp\" is missing, and the placeholder ship file "
                   "\"PlaceholderForMissing.shp\" cannot be read."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own data folder, so links, folders and permissions from one row do
        // not reach the next.
        TempDataFolder data;
        auto good = TestShipRecord();
        good.ClassName = "Good Class";
        WriteShipFile(data.path(), "Good", good);
        auto placeholder = TestShipRecord();
        placeholder.ClassName = "Placeholder";
        WriteShipFile(data.path(), "PlaceholderForMissing", placeholder);
        auto r = EmptyScenario();
        r.ShipSlots[0] = ShipSlot("Good", 1, 10, 10, 3);
        r.ShipSlots[1] = ShipSlot(c.slotName, 2, 20, 30, 6);
        WriteScenario(data.path(), "Test.scn", r);
        // The case's change comes after the good files and the scenario are written, so it can
        // replace or remove them.
        c.make(data.path() / "Ships");

        if (!c.asOrdinaryUser) {
            EXPECT_EQ(setUpOutcome(data.path()), c.outcome);
            continue;
        }
        std::string skipped;
        // When runAsOrdinaryUser cannot run the call it returns no outcome and puts the reason in
        // skipped; the row is then printed as skipped instead of failing.
        const auto outcome = runAsOrdinaryUser([&] { return setUpOutcome(data.path()); }, skipped);
        if (outcome)
            EXPECT_EQ(*outcome, c.outcome);
        else
            std::cout << "[  SKIPPED ROW ] " << c.what << ": " << skipped << "\n";
    }
}
