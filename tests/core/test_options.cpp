/*
 * Checks that modOptions::subLoadOptions, subSaveOptions and subSetDefaultOptions move thirteen
 * stored options between a Game and an in-memory settings store reached through g.svc.settings.
 * Loading reads each key from one application and section and falls back to the option's default
 * when the text is absent or does not convert. It also resets a fixed group of options that are
 * never stored, and it writes nothing. Saving writes every stored key as text in a fixed order.
 * The two speed to-hit switches survive a load but not a reset to defaults, while the show-flags
 * and optVerboseDamageOutput survive both.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game.h"
#include "shell/options.h"
#include "support/test_support.h"

namespace {

// The keys subSaveOptions writes, in the order it writes them; store.writes is compared with this
// whole list.
const std::vector<std::string> kStoredKeys = {
    "optDamageOutputSpeedMilSec", "optStandardPauseMSec", "optPieceSlide", "optBackdropEnabled",
    "optBackdropFileName", "optHexColor", "ShowHexesOnMapFlag", "optSlideSpeed",
    "optShowWeaponFireOutputDialog", "optFivePhases", "optEnableSkillPhase",
    "optCasualtiesProportionalToSuperstructure", "optShowWeaponAnimations"};

// Each test gets a fresh Game whose settings service is the fixture's own MemorySettings, so the
// entries and the recorded writes start empty.
struct OptionsTest : ::testing::Test {
    Game g;
    MemorySettings store;
    void SetUp() override { g.svc.settings = &store; }
    // Adds a stored entry directly, bypassing writes, so store.writes records only what the code
    // under test saves.
    void put(const std::string& key, const std::string& value) { store.entries.push_back({"KORVAN", "Options", key, value}); }
    std::string stored(const std::string& key) {
        // Reads back a saved text. A key that was never stored gives "<missing>", so its
        // comparison fails visibly.
        return store.GetSetting("KORVAN", "Options", key, "<missing>");
    }
};

// The values every stored option takes when its key is absent or its text is unreadable.
void expectStoredDefaults(const Game& g) {
    EXPECT_EQ(g.optDamageOutputSpeedMilSec, 1700);
    EXPECT_EQ(g.optStandardPauseMSec, 1000);
    EXPECT_TRUE(g.optPieceSlide);
    EXPECT_TRUE(g.optBackdropEnabled);
    EXPECT_EQ(g.optBackdropFileName, "Backdrop-Default.bmp");
    EXPECT_EQ(g.optHexColor, 255);
    EXPECT_FALSE(g.ShowHexesOnMapFlag);
    EXPECT_EQ(g.optSlideSpeed, 2);
    EXPECT_TRUE(g.optShowWeaponFireOutputDialog);
    EXPECT_TRUE(g.optFivePhases);
    EXPECT_TRUE(g.optEnableSkillPhase);
    EXPECT_TRUE(g.optCasualtiesProportionalToSuperstructure);
    EXPECT_TRUE(g.optShowWeaponAnimations);
}

// Options that both load and reset-to-defaults set, whatever is stored.
void expectFixedOptions(const Game& g) {
    EXPECT_TRUE(g.optStackingAllowed);
    EXPECT_TRUE(g.optUseBeamPlus2Range);
    EXPECT_TRUE(g.optUseBeamPlus3Range);
    EXPECT_EQ(g.optGeneralCTH, 0);
    EXPECT_FALSE(g.flagSkipDamageOutputPause);
}

}  // namespace

// Even though every key falls back to its default, loading only reads: store.writes stays empty.
TEST_F(OptionsTest, EmptyStoreLoadsDefaultsAndWritesNothing) {
    modOptions::subLoadOptions(g);
    expectStoredDefaults(g);
    expectFixedOptions(g);
    EXPECT_FALSE(g.optTHModAttackerSpeed);
    EXPECT_FALSE(g.optTHModTargetSpeed);
    EXPECT_FALSE(g.optVerboseDamageOutput);
    EXPECT_TRUE(store.writes.empty());
}

// Load overwrites only the stored and fixed options; the switches and display flags set beforehand
// keep their values.
TEST_F(OptionsTest, LoadResetsFixedOptionsButLeavesHiddenSwitchesAndDisplayFlags) {
    g.optStackingAllowed = false;
    g.optUseBeamPlus2Range = false;
    g.optUseBeamPlus3Range = false;
    g.optGeneralCTH = 7;
    g.flagSkipDamageOutputPause = true;
    g.optTHModAttackerSpeed = true;
    g.optTHModTargetSpeed = true;
    g.optVerboseDamageOutput = true;
    g.ShowShipNamesFlag = true;
    g.ShowMovesFlag = true;
    g.ShowStatusBarsFlag = true;
    modOptions::subLoadOptions(g);
    expectFixedOptions(g);
    EXPECT_TRUE(g.optTHModAttackerSpeed);
    EXPECT_TRUE(g.optTHModTargetSpeed);
    EXPECT_TRUE(g.optVerboseDamageOutput);
    EXPECT_TRUE(g.ShowShipNamesFlag);
    EXPECT_TRUE(g.ShowMovesFlag);
    EXPECT_TRUE(g.ShowStatusBarsFlag);
}

// Booleans are saved as "True" or "False" and numbers as decimal text, and every entry goes under
// the same application and section.
TEST_F(OptionsTest, SaveWritesAllThirteenKeysInOrderAsText) {
    modOptions::subLoadOptions(g);
    modOptions::subSaveOptions(g);
    EXPECT_EQ(store.writes, kStoredKeys);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"optDamageOutputSpeedMilSec", "1700"}, {"optStandardPauseMSec", "1000"}, {"optPieceSlide", "True"},
        {"optBackdropEnabled", "True"}, {"optBackdropFileName", "Backdrop-Default.bmp"}, {"optHexColor", "255"},
        {"ShowHexesOnMapFlag", "False"}, {"optSlideSpeed", "2"}, {"optShowWeaponFireOutputDialog", "True"},
        {"optFivePhases", "True"}, {"optEnableSkillPhase", "True"},
        {"optCasualtiesProportionalToSuperstructure", "True"}, {"optShowWeaponAnimations", "True"}};
    for (const auto& [key, text] : expected) EXPECT_EQ(stored(key), text) << key;
    for (const auto& e : store.entries) {
        EXPECT_EQ(e.app, "KORVAN");
        EXPECT_EQ(e.section, "Options");
    }
}

// Extreme values survive a round trip: delays of 0 and 32767, a non-ASCII file name, and the
// colour 0x00FF8000, saved as its decimal value 16744448 (255 x 65536 + 128 x 256).
TEST_F(OptionsTest, SavedValuesLoadBackIntoAFreshGame) {
    modOptions::subSetDefaultOptions(g);
    g.optDamageOutputSpeedMilSec = 0;
    g.optStandardPauseMSec = 32767;
    g.optPieceSlide = false;
    g.optBackdropEnabled = false;
    g.optBackdropFileName = "Nebula Ü.bmp";
    g.optHexColor = 0x00FF8000;
    g.ShowHexesOnMapFlag = true;
    g.optSlideSpeed = 5;
    g.optShowWeaponFireOutputDialog = false;
    g.optFivePhases = false;
    g.optEnableSkillPhase = false;
    g.optCasualtiesProportionalToSuperstructure = false;
    g.optShowWeaponAnimations = false;
    modOptions::subSaveOptions(g);
    EXPECT_EQ(stored("optHexColor"), "16744448");

    Game fresh;
    fresh.svc.settings = &store;
    modOptions::subLoadOptions(fresh);
    EXPECT_EQ(fresh.optDamageOutputSpeedMilSec, 0);
    EXPECT_EQ(fresh.optStandardPauseMSec, 32767);
    EXPECT_FALSE(fresh.optPieceSlide);
    EXPECT_FALSE(fresh.optBackdropEnabled);
    EXPECT_EQ(fresh.optBackdropFileName, "Nebula Ü.bmp");
    EXPECT_EQ(fresh.optHexColor, 0x00FF8000);
    EXPECT_TRUE(fresh.ShowHexesOnMapFlag);
    EXPECT_EQ(fresh.optSlideSpeed, 5);
    EXPECT_FALSE(fresh.optShowWeaponFireOutputDialog);
    EXPECT_FALSE(fresh.optFivePhases);
    EXPECT_FALSE(fresh.optEnableSkillPhase);
    EXPECT_FALSE(fresh.optCasualtiesProportionalToSuperstructure);
    EXPECT_FALSE(fresh.optShowWeaponAnimations);
}

// Hand-edited or damaged texts: each falls back to its option's default.
TEST_F(OptionsTest, TextsThatDoNotConvertOrFitGiveTheDefault) {
    // The rows cover words, negative signs, numbers beyond the option's accepted range (40000 and
    // larger for optStandardPauseMSec; -1 and 2^32 for optHexColor), trailing junk, exponent forms
    // and empty texts. They also cover slide speeds of 0 and 6 and above, which fall back, while 5
    // loads in the next test.
    struct Case { const char* key; const char* text; };
    const Case garbage[] = {
        {"optDamageOutputSpeedMilSec", "fast"}, {"optDamageOutputSpeedMilSec", "-1"},
        {"optStandardPauseMSec", "40000"}, {"optStandardPauseMSec", "12abc"}, {"optStandardPauseMSec", ""},
        {"optStandardPauseMSec", "2e2"}, {"optStandardPauseMSec", "99999999999999999999999"},
        {"optPieceSlide", "maybe"}, {"optBackdropEnabled", ""},
        {"optHexColor", "red"}, {"optHexColor", "-1"}, {"optHexColor", "4294967296"},
        {"ShowHexesOnMapFlag", "yes"},
        {"optSlideSpeed", "0"}, {"optSlideSpeed", "6"}, {"optSlideSpeed", "255"}, {"optSlideSpeed", "-3"},
        {"optShowWeaponFireOutputDialog", "Tru"}, {"optFivePhases", "3"},
        {"optEnableSkillPhase", "\x01\xff"}, {"optShowWeaponAnimations", "True False"}};
    for (const auto& c : garbage) {
        SCOPED_TRACE(std::string(c.key) + " = '" + c.text + "'");
        // Each row loads into its own Game and store, so only that one key is ever present.
        Game fresh;
        MemorySettings s;
        fresh.svc.settings = &s;
        s.entries.push_back({"KORVAN", "Options", c.key, c.text});
        modOptions::subLoadOptions(fresh);
        // "3" is a valid Boolean text, so this row converts instead of falling back. It lands on
        // True, which also equals the default.
        if (std::string(c.key) == "optFivePhases") {
            EXPECT_TRUE(fresh.optFivePhases);  // a whole number reads as a Boolean: 3 is True
            continue;
        }
        expectStoredDefaults(fresh);
    }
}

// Loading trims spaces around numbers and reads Booleans in any letter case or as whole numbers (0
// is false, -1 is true). It takes an empty file name as it stands instead of defaulting it.
TEST_F(OptionsTest, ValidTextsInOtherSpellingsAreAccepted) {
    put("optStandardPauseMSec", " 250 ");
    put("optSlideSpeed", "5");
    put("optPieceSlide", "false");
    put("optBackdropEnabled", "0");
    put("ShowHexesOnMapFlag", "TRUE");
    put("optFivePhases", "-1");
    put("optBackdropFileName", "");
    modOptions::subLoadOptions(g);
    EXPECT_EQ(g.optStandardPauseMSec, 250);
    EXPECT_EQ(g.optSlideSpeed, 5);
    EXPECT_FALSE(g.optPieceSlide);
    EXPECT_FALSE(g.optBackdropEnabled);
    EXPECT_TRUE(g.ShowHexesOnMapFlag);
    EXPECT_TRUE(g.optFivePhases);
    EXPECT_EQ(g.optBackdropFileName, "");  // a stored name is taken as it stands
}

// Resetting to defaults changes only the Game. Loading again afterwards, as the CANCEL step does,
// brings back the stored values without touching the store.
TEST_F(OptionsTest, ResetDefaultsThenCancelRestoresStoredValuesWithoutWriting) {
    put("optStandardPauseMSec", "300");
    put("optHexColor", "65280");
    put("ShowHexesOnMapFlag", "True");
    put("optSlideSpeed", "4");
    modOptions::subLoadOptions(g);
    const size_t entriesBefore = store.entries.size();

    g.ShowShipNamesFlag = true;
    g.ShowMovesFlag = false;
    g.ShowStatusBarsFlag = true;
    g.optVerboseDamageOutput = true;
    g.optTHModAttackerSpeed = true;
    g.optTHModTargetSpeed = true;
    g.optStackingAllowed = false;
    g.optGeneralCTH = 3;
    modOptions::subSetDefaultOptions(g);  // RESET DEFAULTS
    expectStoredDefaults(g);
    expectFixedOptions(g);
    // Defaults also clear the two speed to-hit switches, which a load leaves alone, but they keep
    // the show-flags and optVerboseDamageOutput.
    EXPECT_FALSE(g.optTHModAttackerSpeed);
    EXPECT_FALSE(g.optTHModTargetSpeed);
    EXPECT_TRUE(g.ShowShipNamesFlag);
    EXPECT_FALSE(g.ShowMovesFlag);
    EXPECT_TRUE(g.ShowStatusBarsFlag);
    EXPECT_TRUE(g.optVerboseDamageOutput);

    modOptions::subLoadOptions(g);  // CANCEL
    EXPECT_EQ(g.optStandardPauseMSec, 300);
    EXPECT_EQ(g.optHexColor, 65280);
    EXPECT_TRUE(g.ShowHexesOnMapFlag);
    EXPECT_EQ(g.optSlideSpeed, 4);
    EXPECT_TRUE(store.writes.empty());
    // No entries were added either, so nothing was saved outside the writes record.
    EXPECT_EQ(store.entries.size(), entriesBefore);
}

// An entry is read only when both its application and its section match. Each of these two differs
// in one of them, so the default 1000 loads.
TEST_F(OptionsTest, OtherApplicationsAndSectionsAreNotRead) {
    store.entries.push_back({"OTHER", "Options", "optStandardPauseMSec", "5"});
    store.entries.push_back({"KORVAN", "Settings", "optStandardPauseMSec", "6"});
    modOptions::subLoadOptions(g);
    EXPECT_EQ(g.optStandardPauseMSec, 1000);
}
