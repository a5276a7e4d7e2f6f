/*
 * Tests the sound helpers and the standard pause. SoundTest points a Game at a temporary program
 * folder and a RecordingSound, and addSound creates files in the sounds folder whose paths the
 * played list is compared against. kShipSounds pairs each per-ship play function with the
 * ShipClass string field it reads, so one loop covers all five. The cases cover case-insensitive
 * lookup, names that must play nothing, out-of-range ship ids, repeated clicks, and when the pause
 * waits.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "game/game.h"
#include "shell/pauses.h"
#include "shell/sounds.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

struct SoundTest : ::testing::Test {
    TempDataFolder data;
    Game g;
    RecordingSound sound;
    void SetUp() override {
        g.SetProgramFolder(data.path());
        g.svc.sound = &sound;
    }
    // Writes a few bytes so the file exists, and returns its full path for comparison with what
    // was played.
    fs::path addSound(const std::string& fileName) {
        const fs::path p = g.sSoundsPath / fileName;
        std::ofstream(p, std::ios::binary) << "RIFF";
        return p;
    }
};

// One row per ship sound. field is a pointer to the ShipClass string member that holds the sound's
// name, and play is the helper that plays it for a ship id.
struct ShipSound {
    const char* helper;
    std::string ShipClass::*field;
    std::function<void(Game&, uint8_t)> play;
};

const ShipSound kShipSounds[] = {
    {"button", &ShipClass::ButtonMainSound, modMainModule::subPlayButtonSound},
    {"beam", &ShipClass::BeamSound, modMainModule::subPlayBeamSound},
    {"torp", &ShipClass::TorpSound, modMainModule::subPlayTorpSound},
    {"pain", &ShipClass::PainSound, modMainModule::subPlayPainSound},
    {"death", &ShipClass::DeathSound, modMainModule::subPlayDeathSound},
};

}  // namespace

TEST_F(SoundTest, EachShipSoundPlaysItsOwnFile) {
    for (const auto& s : kShipSounds) {
        SCOPED_TRACE(s.helper);
        sound.played.clear();
        const std::string name = std::string("Snd_") + s.helper;
        const fs::path file = addSound(name + ".wav");
        // Another sound of the same ship must not be chosen.
        for (const auto& other : kShipSounds) g.Ships[3].*other.field = std::string("Other_") + other.helper;
        g.Ships[3].*s.field = name;
        s.play(g, 3);
        ASSERT_EQ(sound.played.size(), 1u);
        EXPECT_EQ(fs::path(sound.played[0]), file);
    }
}

TEST_F(SoundTest, DefaultClickPlaysButtonDefault) {
    const fs::path file = addSound("Button_Default.wav");
    modMainModule::subPlayDefaultButtonSound(g);
    ASSERT_EQ(sound.played.size(), 1u);
    EXPECT_EQ(fs::path(sound.played[0]), file);
}

// The stem and the extension both differ in case from the stored name, yet the file is still
// expected to be found.
TEST_F(SoundTest, NamesFromShipFilesMatchFilesOfAnotherCase) {
    const fs::path file = addSound("Beam_Heavy.WAV");
    g.Ships[0].BeamSound = "beam_heavy";
    modMainModule::subPlayBeamSound(g, 0);
    ASSERT_EQ(sound.played.size(), 1u);
    EXPECT_EQ(fs::path(sound.played[0]), file);
}

// Each bad name has a real target it could reach if joined naively: ".wav", a file in the ships
// folder, an absolute path, or a directory named "Folder.wav". None of them may play.
TEST_F(SoundTest, MissingEmptyOrUnsafeNamesPlayNothing) {
    addSound(".wav");                        // what an empty name would point at
    std::ofstream(g.sShipsPath / "Evil.wav") << "x";
    fs::create_directories(g.sSoundsPath / "Folder.wav");
    const std::string names[] = {"NotThere", "", "../Ships/Evil", "..\\Ships\\Evil", "/etc/passwd", "Folder"};
    for (const auto& name : names) {
        for (const auto& s : kShipSounds) {
            g.Ships[1].*s.field = name;
            s.play(g, 1);
        }
    }
    modMainModule::subPlayDefaultButtonSound(g);  // no Button_Default.wav in the folder
    EXPECT_TRUE(sound.played.empty());
}

// A name with a leading dot is not played even though the file exists; the plain name "Boom" is.
TEST_F(SoundTest, AHiddenSoundFileCountsAsMissing) {
    addSound(".Boom.wav");
    addSound(".Button_Default.wav");
    g.Ships[0].DeathSound = ".Boom";
    modMainModule::subPlayDeathSound(g, 0);
    EXPECT_TRUE(sound.played.empty());
    addSound("Boom.wav");  // the same name without the dot plays
    g.Ships[0].DeathSound = "Boom";
    modMainModule::subPlayDeathSound(g, 0);
    EXPECT_EQ(sound.played.size(), 1u);
}

// Button_Default.wav exists, so this also shows that an out-of-range id does not fall back to the
// default click.
TEST_F(SoundTest, ShipIdOutsideTheTablePlaysNothing) {
    addSound("Button_Default.wav");
    for (const auto& s : kShipSounds) s.play(g, 250);
    EXPECT_TRUE(sound.played.empty());
}

// Two calls give two plays: a repeated click is never dropped as a duplicate.
TEST_F(SoundTest, EveryClickIsHandedOnSoThePlayerCanReplaceTheLastOne) {
    addSound("Click.wav");
    g.Ships[0].ButtonMainSound = "Click";
    modMainModule::subPlayButtonSound(g, 0);
    modMainModule::subPlayButtonSound(g, 0);
    EXPECT_EQ(sound.played.size(), 2u);
}

// Mode 2 never waits, and neither does zero or any negative length, including -32768. Any positive
// length up to 32767 is waited in full in modes 0 and 1.
TEST(StandardPause, WaitsTheOptionOutsideBreeding) {
    struct Case { uint8_t mode; int16_t ms; std::vector<int> waits; };
    const Case cases[] = {
        {0, 1000, {1000}}, {1, 250, {250}}, {2, 1000, {}}, {0, 0, {}}, {0, -5, {}}, {1, -32768, {}}, {0, 32767, {32767}}};
    for (const auto& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + ", " + std::to_string(c.ms) + " ms");
        Game g;
        RecordingPacer pacer;
        g.svc.pacer = &pacer;
        g.byGameMode = c.mode;
        g.optStandardPauseMSec = c.ms;
        modPauses::subStandardPause(g);
        EXPECT_EQ(pacer.waits, c.waits);
    }
}
