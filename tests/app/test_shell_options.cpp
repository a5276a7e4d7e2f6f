// The options screen: showing, applying, cancelling, resetting, the backdrop
// and EXIT GAME, driven through its real controls.
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>

#include "app/kit/widgets.h"
#include "app/shell/options_screen.h"
#include "app/services/qt_settings_store.h"
#include "ai/strategy.h"
#include "shell/options.h"
#include "shell/setup.h"
#include "shell_test_support.h"

namespace {

using namespace shelltest;

// The thirteen option keys in the order an APPLY is expected to write them;
// ApplyStoresAllThirteenKeysInOrder compares settings.writes with this array index by index, so
// the array and the order of the saves must change together.
const char* const kStoredKeys[] = {
    "optDamageOutputSpeedMilSec", "optStandardPauseMSec", "optPieceSlide", "optBackdropEnabled",
    "optBackdropFileName", "optHexColor", "ShowHexesOnMapFlag", "optSlideSpeed", "optShowWeaponFireOutputDialog",
    "optFivePhases", "optEnableSkillPhase", "optCasualtiesProportionalToSuperstructure", "optShowWeaponAnimations"};

// Each test starts from the options loaded out of the fixture's settings store, so a test that
// stores nothing sees the loaded values, for example a slide speed of 2.
struct OptionsTest : ShellFixture {
    OptionsTest() { modOptions::subLoadOptions(g); }
    std::string stored(const char* key) { return settings.GetSetting("KORVAN", "Options", key, "<none>"); }
    // Runs the screen; `act` works on it while it is up.
    int run(std::function<void(OptionsScreen&)> act) {
        // The screen is built before exec, so it shows the options in force at this moment; a test
        // that changes g must do so before calling run.
        OptionsScreen s(env);
        // The handler fires once the screen is up, inside exec's event loop; each test ends it by
        // closing the screen (APPLY, CANCEL or EXIT GAME), which lets exec return.
        whenShown<OptionsScreen>(act);
        // The tests expect 1 after APPLY CHANGES and 0 after CANCEL.
        return s.exec();
    }
    // Clicks a check box on its box, not on empty space to the right of its text.
    static void tick(QCheckBox* c) { QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(8, c->height() / 2)); }
    static void type(QLineEdit* e, const QString& text) {
        // Selecting everything first makes the typed keys replace the field's text rather than add
        // to it, so typing "500" leaves 500 and not the old value followed by 500.
        e->selectAll();
        QTest::keyClicks(e, text);
    }
    // Writes a small picture and gives back its full path.
    static QString picture(const std::filesystem::path& file) {
        QImage img(16, 16, QImage::Format_RGB32);
        img.fill(Qt::darkBlue);
        const QString path = widgets::qpath(file);
        // EXPECT rather than ASSERT, as a fatal gtest assertion cannot be used in a function that
        // returns a value; a failed save lets the test go on and fail later.
        EXPECT_TRUE(img.save(path));
        return path;
    }
};

TEST_F(OptionsTest, ShowsTheOptionsInForce) {
    // Set before the screen is built, because it shows what is in force when it is constructed;
    // optFivePhases false shows as a ticked three-phases box.
    g.optFivePhases = false;
    g.optStandardPauseMSec = 750;
    g.optBackdropFileName = "Nebula.bmp";
    g.ShowShipNamesFlag = true;
    g.optStackingAllowed = false;
    g.byGameMode = 0;
    OptionsScreen s(env);
    EXPECT_TRUE(s.chkThreePhases->isChecked());
    EXPECT_EQ(s.txtStandardPause->text(), "750");
    // The slide speed is not set here, so the field shows the value the fixture loaded.
    EXPECT_EQ(s.txtSlideSpeed->text(), "2");
    EXPECT_EQ(s.labBackdropFileName->text(), "Nebula.bmp");
    EXPECT_TRUE(s.chkShowShipNames->isChecked());
    EXPECT_FALSE(s.chkStackingAllowed->isChecked());
    EXPECT_EQ(s.cmdDone->text(), "APPLY CHANGES");
    EXPECT_EQ(s.Command1->text(), "CANCEL");
    EXPECT_EQ(s.cmdResetDefaults->text(), "RESET DEFAULTS");
    EXPECT_EQ(s.cmdExitGame->text(), "EXIT GAME");
    EXPECT_EQ(s.cmdBackdrop->text(), "CHANGE BACKDROP");
    EXPECT_EQ(s.geometry().size(), QSize(1024, 768));
    // Hidden controls are never shown; "Show Status Bars" only outside PLAY.
    s.show();
    EXPECT_FALSE(s.chkVerboseDamage->isVisible());
    EXPECT_FALSE(s.txtDamageOutputPause->isVisible());
    EXPECT_FALSE(s.chkShowStatus->isVisible());
    // Mode 0 hides "Show Status Bars" and mode 1 shows it; subShowOptions applies that choice
    // again from g without building a new screen.
    g.byGameMode = 1;
    s.subShowOptions();
    EXPECT_TRUE(s.chkShowStatus->isVisible());
}

TEST_F(OptionsTest, ApplyStoresAllThirteenKeysInOrder) {
    // Set to true so the test can see APPLY overwrite it with the state of its hidden box.
    g.optVerboseDamageOutput = true;
    const int r = run([&](OptionsScreen& s) {
        // Each tick flips the loaded state: five phases go from on to off (stored "False") and the
        // hex display from off to on (stored "True").
        tick(s.chkThreePhases);
        tick(s.chkShowHexes);
        type(s.txtStandardPause, "500");
        QTest::mouseClick(s.cmdDone, Qt::LeftButton);
    });
    EXPECT_EQ(r, 1);
    // Exactly thirteen writes: one per key, none repeated.
    ASSERT_EQ(settings.writes.size(), 13u);
    for (size_t i = 0; i < 13; ++i) EXPECT_EQ(settings.writes[i], kStoredKeys[i]);
    EXPECT_EQ(stored("optFivePhases"), "False");
    EXPECT_EQ(stored("ShowHexesOnMapFlag"), "True");
    EXPECT_EQ(stored("optStandardPauseMSec"), "500");
    // Options the test did not touch are written as well, with their loaded values.
    EXPECT_EQ(stored("optHexColor"), "255");
    EXPECT_EQ(stored("optBackdropFileName"), "Backdrop-Default.bmp");
    EXPECT_FALSE(g.optFivePhases);
    EXPECT_EQ(g.optStandardPauseMSec, 500);
    EXPECT_FALSE(g.optVerboseDamageOutput);  // its hidden box is never ticked
    // Of the ticks, the typing and the click, only the APPLY CHANGES press is counted by clicks().
    EXPECT_EQ(clicks(), 1);
}

TEST_F(OptionsTest, SlideSpeedIsKeptWithinOneToFive) {
    // Each pair is the text typed and the value stored: above 5 becomes 5, 0 and below become 1,
    // and text that is no number keeps the loaded 2.
    const std::pair<const char*, const char*> cases[] = {{"9", "5"}, {"0", "1"}, {"-3", "1"}, {"4", "4"}, {"x", "2"}};
    for (const auto& [typed, expected] : cases) {
        // Clearing the store and reloading puts each case back at the loaded values; without it
        // the "x" case would keep what the case before it stored instead of 2.
        settings.entries.clear();
        modOptions::subLoadOptions(g);
        run([&](OptionsScreen& s) {
            type(s.txtSlideSpeed, typed);
            QTest::mouseClick(s.cmdDone, Qt::LeftButton);
        });
        EXPECT_EQ(stored("optSlideSpeed"), expected) << "typed " << typed;
    }
}

TEST_F(OptionsTest, SlideSpeedIsCorrectedWhenTheFieldLosesFocus) {
    run([&](OptionsScreen& s) {
        type(s.txtSlideSpeed, "7");
        // The focus-out event is sent straight to the field, so the correction is tested without
        // depending on which widget holds focus.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(s.txtSlideSpeed, &out);
        // 7 is pulled down to the top of the range as soon as the field is left, before any APPLY.
        EXPECT_EQ(s.txtSlideSpeed->text(), "5");
        type(s.txtSlideSpeed, "0");
        QApplication::sendEvent(s.txtSlideSpeed, &out);
        EXPECT_EQ(s.txtSlideSpeed->text(), "1");
        // CANCEL after the corrections shows they changed only the field, not the option in force.
        QTest::mouseClick(s.Command1, Qt::LeftButton);
    });
    EXPECT_EQ(g.optSlideSpeed, 2);  // CANCEL: nothing applied
}

// A refused number is named with its range; the other fields still apply.
TEST_F(OptionsTest, ANumberFieldThatIsNoNumberKeepsItsOptionAndIsNamed) {
    // The first case refuses only the pause, the second both fields, the third neither; with two
    // refusals the message names Slide Speed first and uses the plural ending.
    const struct {
        const char* pause;
        const char* slide;
        const char* message;
    } cases[] = {
        {"fast", "3", "Standard Pause must be a whole number from 0 to 32767. This option keeps its value; the others are applied."},
        {"-5", "x", "Slide Speed must be a whole number from 1 to 5. Standard Pause must be a whole number from 0 to 32767. "
                    "These options keep their values; the others are applied."},
        {"450", "3", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pause);
        dialogs.messages.clear();
        // Reset on each pass, as the APPLY of the case before changed them.
        g.optStandardPauseMSec = 800;
        g.optSlideSpeed = 2;
        g.optPieceSlide = true;
        run([&](OptionsScreen& s) {
            type(s.txtStandardPause, c.pause);
            type(s.txtSlideSpeed, c.slide);
            // The piece slide box starts ticked and this tick clears it, so a false optPieceSlide
            // after APPLY shows the unrefused fields were applied.
            tick(s.chkPieceSlide);
            QTest::mouseClick(s.cmdDone, Qt::LeftButton);
        });
        // Of the cases only "450" is a valid pause; the others keep 800 both in force and in the
        // store.
        const bool pauseRefused = std::string(c.pause) != "450";
        EXPECT_EQ(g.optStandardPauseMSec, pauseRefused ? 800 : 450);
        EXPECT_EQ(stored("optStandardPauseMSec"), pauseRefused ? "800" : "450");
        // "x" is refused and keeps 2; "3" is taken in the other two cases.
        EXPECT_EQ(g.optSlideSpeed, std::string(c.slide) == "x" ? 2 : 3);
        EXPECT_FALSE(g.optPieceSlide);  // the other fields apply
        if (c.message) {
            ASSERT_EQ(dialogs.messages.size(), 1u);
            EXPECT_EQ(dialogs.messages[0], c.message);
        } else {
            EXPECT_TRUE(dialogs.messages.empty());
        }
    }
}

// What the screen takes for a pause is what the next start loads; anything
// else keeps the value in force.
TEST_F(OptionsTest, APauseOutsideTheStoredRangeIsRefusedAndTheNextStartKeepsWhatWasTaken) {
    // Accepted texts give their value and refused ones keep 800: the range is 0 to 32767, so
    // "-32768" is refused though it fits in int16_t, while " 32767 " with spaces and "+250" with a
    // sign are taken.
    const std::pair<const char*, int16_t> cases[] = {
        {"-5", 800}, {"-32768", 800}, {"32768", 800}, {"99999", 800}, {"0", 0}, {" 32767 ", 32767}, {"+250", 250}};
    for (const auto& [typed, expected] : cases) {
        SCOPED_TRACE(typed);
        g.optStandardPauseMSec = 800;
        g.optDamageOutputSpeedMilSec = 1700;
        run([&](OptionsScreen& s) {
            type(s.txtStandardPause, typed);
            // The damage output field is hidden and cannot be typed into, so its text is set
            // directly; it follows the same rule, and a refused text keeps its 1700.
            s.txtDamageOutputPause->setText(typed);
            QTest::mouseClick(s.cmdDone, Qt::LeftButton);
        });
        EXPECT_EQ(g.optStandardPauseMSec, expected);
        EXPECT_EQ(g.optDamageOutputSpeedMilSec, expected == 800 ? 1700 : expected);
        // A fresh Game loading from the same store shows that what was stored matches what is in
        // force, for accepted and refused texts alike.
        Game next;
        next.svc.settings = &settings;
        modOptions::subLoadOptions(next);
        EXPECT_EQ(next.optStandardPauseMSec, expected);
        EXPECT_EQ(next.optDamageOutputSpeedMilSec, g.optDamageOutputSpeedMilSec);
    }
}

TEST_F(OptionsTest, APauseFieldKeepsWhatWasTypedWhenLeftSoThatApplyCanNameIt) {
    g.optStandardPauseMSec = 600;
    run([&](OptionsScreen& s) {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        // Unlike Slide Speed, the pause field is not corrected on leaving, so "-40" stays for
        // APPLY to refuse and name.
        type(s.txtStandardPause, "-40");
        QApplication::sendEvent(s.txtStandardPause, &out);
        EXPECT_EQ(s.txtStandardPause->text(), "-40");
        QTest::mouseClick(s.cmdDone, Qt::LeftButton);
    });
    EXPECT_EQ(g.optStandardPauseMSec, 600);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    // The first 54 characters are the message's first sentence, the one that names the field and
    // its range.
    EXPECT_EQ(dialogs.messages[0].left(54), "Standard Pause must be a whole number from 0 to 32767.");
}

TEST_F(OptionsTest, ApplySaysWhenTheOptionsCouldNotBeStored) {
    // The fake store refuses every save from here on.
    settings.failSaves = true;
    g.optStandardPauseMSec = 800;
    const int r = run([&](OptionsScreen& s) {
        type(s.txtStandardPause, "300");
        QTest::mouseClick(s.cmdDone, Qt::LeftButton);
    });
    // APPLY still closes the screen with 1 when the save fails.
    EXPECT_EQ(r, 1);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0],
              "The options could not be stored (the store is read-only). They stay in force until the program ends.");
    EXPECT_EQ(g.optStandardPauseMSec, 300);  // in force for this run
    // Nothing reached the store, yet the new pause is in force.
    EXPECT_TRUE(settings.entries.empty());
}

// After a save that failed, the applied options stay in force until the
// program ends: a later CANCEL (any options screen) keeps them.
TEST_F(OptionsTest, AfterAFailedSaveCancelKeepsTheAppliedOptionsInForce) {
    QTemporaryDir dir;
    // An ordinary file is made where the store's folder would go, so a real QtSettingsStore cannot
    // create that folder and its save fails.
    QFile blocker(dir.filePath("plain-file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QtSettingsStore store(dir.filePath("plain-file/config"));  // its folder cannot be made
    g.svc.settings = &store;
    // Options are loaded from the real store, which holds nothing yet.
    modOptions::subLoadOptions(g);
    run([&](OptionsScreen& s) {
        type(s.txtStandardPause, "300");
        tick(s.chkThreePhases);
        QTest::mouseClick(s.cmdDone, Qt::LeftButton);
    });
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].endsWith("They stay in force until the program ends.")) << dialogs.messages[0].toStdString();
    // A second screen, as shown before an OBSERVE game: it must show 300, and its CANCEL must keep
    // the values the first screen applied.
    g.byGameMode = 1;  // the screen before an OBSERVE game
    run([&](OptionsScreen& s) {
        EXPECT_EQ(s.txtStandardPause->text(), "300");
        QTest::mouseClick(s.Command1, Qt::LeftButton);
    });
    EXPECT_EQ(g.optStandardPauseMSec, 300);
    EXPECT_FALSE(g.optFivePhases);
}

TEST_F(OptionsTest, ResetThenCancelRestoresTheStoredOptions) {
    // Stored values that differ from the defaults, so the effect of reset and of the later restore
    // can be told apart.
    settings.SaveSetting("KORVAN", "Options", "optFivePhases", "False");
    settings.SaveSetting("KORVAN", "Options", "optHexColor", "65280");
    // Clearing the write log so the final check sees only writes made by the screen.
    settings.writes.clear();
    modOptions::subLoadOptions(g);
    g.ShowHexesOnMapFlag = true;  // toggled by H during a battle
    const int r = run([&](OptionsScreen& s) {
        QTest::mouseClick(s.cmdResetDefaults, Qt::LeftButton);
        EXPECT_TRUE(s.isVisible());
        EXPECT_FALSE(s.chkThreePhases->isChecked());
        EXPECT_TRUE(g.optFivePhases);  // reset changes the variables at once
        EXPECT_EQ(g.optHexColor, 255);
        QTest::mouseClick(s.Command1, Qt::LeftButton);
    });
    // CANCEL gives 0, writes nothing and puts back the stored values over what reset had put in
    // force.
    EXPECT_EQ(r, 0);
    EXPECT_TRUE(settings.writes.empty());
    EXPECT_FALSE(g.optFivePhases);
    EXPECT_EQ(g.optHexColor, 65280);
    // The hex flag goes back to false, the value loaded from the store, dropping the change made
    // before the screen opened.
    EXPECT_FALSE(g.ShowHexesOnMapFlag);
    // RESET DEFAULTS and CANCEL each count a click.
    EXPECT_EQ(clicks(), 2);
}

TEST_F(OptionsTest, ResetThenApplyStoresTheDefaults) {
    // A stored pause of 200, which reset must replace with the default of 1000.
    settings.SaveSetting("KORVAN", "Options", "optStandardPauseMSec", "200");
    modOptions::subLoadOptions(g);
    g.ShowShipNamesFlag = false;
    run([&](OptionsScreen& s) {
        QTest::mouseClick(s.cmdResetDefaults, Qt::LeftButton);
        QTest::mouseClick(s.cmdDone, Qt::LeftButton);
    });
    EXPECT_EQ(stored("optStandardPauseMSec"), "1000");
    EXPECT_FALSE(g.ShowShipNamesFlag);  // reset leaves the display flags alone
}

TEST_F(OptionsTest, ChangeBackdropTakesAPictureOfTheBackdropFolderAndReloadsTheMapDuringAGame) {
    // The picture lies in the backdrop folder of the test data, the folder the screen takes
    // backdrops from.
    const QString nebula = picture(data.path() / "Bmps" / "Backdrops" / "Nebula.bmp");
    // A turn number above 0 marks a game under way, which is when a chosen backdrop is loaded into
    // the map at once.
    g.iTurnNumber = 3;
    // The file dialog's answers are used in order: the first pick returns the picture, the second
    // is a cancelled dialog.
    dialogs.fileAnswers.push_back(nebula);
    dialogs.fileAnswers.push_back(std::nullopt);
    run([&](OptionsScreen& s) {
        QTest::mouseClick(s.cmdBackdrop, Qt::LeftButton);
        EXPECT_EQ(s.labBackdropFileName->text(), "Nebula.bmp");
        EXPECT_EQ(g.optBackdropFileName, "Nebula.bmp");
        QTest::mouseClick(s.cmdBackdrop, Qt::LeftButton);  // cancelled: nothing changes
        EXPECT_EQ(s.labBackdropFileName->text(), "Nebula.bmp");
        QTest::mouseClick(s.Command1, Qt::LeftButton);
    });
    // Both presses opened the file dialog, with no filter and in the backdrop folder.
    ASSERT_EQ(dialogs.fileRequests.size(), 2u);
    EXPECT_EQ(dialogs.fileRequests[0].title, "Choose a backdrop bitmap");
    EXPECT_TRUE(dialogs.fileRequests[0].filter.isEmpty());
    EXPECT_TRUE(dialogs.fileRequests[0].folder.endsWith("Backdrops"));
    EXPECT_TRUE(dialogs.messages.empty());
    // The map was reloaded once, for the picture taken and not for the cancelled pick.
    EXPECT_EQ(map.backdrops, 1);
    EXPECT_EQ(g.optBackdropFileName, "Backdrop-Default.bmp");  // CANCEL reloads the stored name
    EXPECT_EQ(clicks(), 1);  // CHANGE BACKDROP makes no click
}

TEST_F(OptionsTest, ChangeBackdropOutsideAGameLeavesTheMapAlone) {
    // A png in the folder is taken as well as a bmp.
    const QString stars = picture(data.path() / "Bmps" / "Backdrops" / "Stars.png");
    // Turn 0 means no game is under way, so the map must not be reloaded.
    g.iTurnNumber = 0;
    dialogs.fileAnswers.push_back(stars);
    run([&](OptionsScreen& s) {
        QTest::mouseClick(s.cmdBackdrop, Qt::LeftButton);
        QTest::mouseClick(s.cmdDone, Qt::LeftButton);
    });
    EXPECT_EQ(map.backdrops, 0);
    // Only the file name is stored, not the full path the dialog returned.
    EXPECT_EQ(stored("optBackdropFileName"), "Stars.png");
}

TEST_F(OptionsTest, ChangeBackdropRefusesAFileElsewhereOrNoPictureAndKeepsTheBackdrop) {
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const std::filesystem::path far(elsewhere.path().toStdU16String());
    // Text in a file with a picture's extension, for the case of a file that cannot be loaded.
    std::ofstream(data.path() / "Bmps" / "Backdrops" / "Notes.bmp") << "not a picture";
    // The message names the folder with the platform's separators, so the expected text is built
    // the same way.
    const QString backdrops = QDir::toNativeSeparators(widgets::qpath(data.path() / "Bmps" / "Backdrops"));
    // The sub-folder case uses the comma operator to create the folder before the picture is
    // written into it.
    const struct {
        const char* what;
        QString file;
        QString says;
    } cases[] = {
        {"a picture in another folder", picture(far / "Nebula.bmp"), "does not lie in the backdrop folder"},
        {"a picture in a folder under the backdrops",
         (std::filesystem::create_directories(data.path() / "Bmps" / "Backdrops" / "More"),
          picture(data.path() / "Bmps" / "Backdrops" / "More" / "Deep.bmp")),
         "does not lie in the backdrop folder"},
        {"a file that is no picture", widgets::qpath(data.path() / "Bmps" / "Backdrops" / "Notes.bmp"),
         "is not a picture that can be loaded"},
        {"a picture that is not there", widgets::qpath(data.path() / "Bmps" / "Backdrops" / "Gone.bmp"),
         "is not a picture that can be loaded"},
    };
    // A game is under way, so a backdrop taken by mistake would show as a map reload, checked
    // after the loop.
    g.iTurnNumber = 3;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.messages.clear();
        dialogs.fileAnswers.push_back(c.file);
        run([&](OptionsScreen& s) {
            QTest::mouseClick(s.cmdBackdrop, Qt::LeftButton);
            // A refusal leaves the screen up and the backdrop name unchanged.
            EXPECT_TRUE(s.isVisible());
            EXPECT_EQ(s.labBackdropFileName->text(), "Backdrop-Default.bmp");
            QTest::mouseClick(s.cmdDone, Qt::LeftButton);
        });
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_TRUE(dialogs.messages[0].contains(c.says)) << dialogs.messages[0].toStdString();
        EXPECT_TRUE(dialogs.messages[0].contains("Backdrops are pictures in the folder " + backdrops))
            << dialogs.messages[0].toStdString();
        EXPECT_EQ(g.optBackdropFileName, "Backdrop-Default.bmp");
        EXPECT_EQ(stored("optBackdropFileName"), "Backdrop-Default.bmp");
    }
    EXPECT_EQ(map.backdrops, 0);
}

// The program's own notices, from the screens and from the core alike, carry
// one title: the program's.
TEST_F(OptionsTest, EveryNoticeOfTheProgramCarriesTheProgramsTitle) {
    // A text file with a picture's extension, used by the refused-backdrop case.
    std::ofstream(data.path() / "Bmps" / "Backdrops" / "Notes.bmp") << "not a picture";
    const struct {
        const char* what;
        std::function<void()> act;
    } cases[] = {
        {"a refused number",
         [&] {
             run([&](OptionsScreen& s) {
                 type(s.txtStandardPause, "fast");
                 QTest::mouseClick(s.cmdDone, Qt::LeftButton);
             });
         }},
        {"options not stored",
         [&] {
             settings.failSaves = true;
             run([&](OptionsScreen& s) { QTest::mouseClick(s.cmdDone, Qt::LeftButton); });
             // Saves are allowed again so the later cases are not affected.
             settings.failSaves = false;
         }},
        {"a refused backdrop",
         [&] {
             dialogs.fileAnswers.push_back(widgets::qpath(data.path() / "Bmps" / "Backdrops" / "Notes.bmp"));
             run([&](OptionsScreen& s) {
                 QTest::mouseClick(s.cmdBackdrop, Qt::LeftButton);
                 QTest::mouseClick(s.cmdDone, Qt::LeftButton);
             });
         }},
        {"a refused scenario",
         [&] {
             g.sScenarioFileName = "Missing.scn";
             modGameSequence::subSetupGame(g);
         }},
        {"a strategy file not written",
         [&] {
             // With no strategies path the strategy file cannot be written, which raises a notice.
             g.sStrategiesPath.clear();
             modMainModule::subWriteStrategyFile(g, 0, "Bred");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.messages.clear();
        dialogs.messageTitles.clear();
        c.act();
        // Each case raises exactly one notice, and its title must be the program's.
        ASSERT_EQ(dialogs.messageTitles.size(), 1u);
        EXPECT_EQ(dialogs.messageTitles[0].toStdString(), kAppTitle.toStdString()) << dialogs.messages[0].toStdString();
    }
}

TEST_F(OptionsTest, ExitGameAsksFirst) {
    ShipFixture(g, 0).name("Alpha");
    g.iTurnNumber = 4;
    // Confirmations are answered in order: the first exit is declined, the second accepted.
    dialogs.confirmAnswers = {false, true};
    run([&](OptionsScreen& s) {
        // A ticked change that the exit must not store.
        tick(s.chkShowHexes);
        QTest::mouseClick(s.cmdExitGame, Qt::LeftButton);
        EXPECT_TRUE(s.isVisible());
        // Declining leaves the screen up, the process running and the game as it was.
        EXPECT_EQ(process.ends, 0);
        EXPECT_EQ(g.iTurnNumber, 4);
        QTest::mouseClick(s.cmdExitGame, Qt::LeftButton);
    });
    ASSERT_EQ(dialogs.confirmsAsked.size(), 2u);
    EXPECT_EQ(dialogs.confirmsAsked[0].first, "Are you sure you want to exit the game?");
    EXPECT_EQ(dialogs.confirmsAsked[0].second, "CONFIRM EXIT GAME");
    // Accepting ends the process and releases the game: turn number back to 0 and ship names
    // cleared, with nothing stored.
    EXPECT_EQ(process.ends, 1);
    EXPECT_EQ(g.iTurnNumber, 0);
    EXPECT_EQ(g.Ships[0].ShipName, "");
    EXPECT_TRUE(settings.writes.empty());  // nothing is saved
}

TEST_F(OptionsTest, EscAndEnterHaveNoMeaningOfTheirOwn) {
    run([&](OptionsScreen& s) {
        s.setFocus();
        // Esc and Enter sent to the screen itself neither close it nor press a button.
        QTest::keyClick(&s, Qt::Key_Escape);
        QTest::keyClick(&s, Qt::Key_Return);
        EXPECT_TRUE(s.isVisible());
        // Enter presses the focused button.
        s.cmdResetDefaults->setFocus();
        // Enter on RESET DEFAULTS presses it: one click, and the screen stays up.
        QTest::keyClick(s.cmdResetDefaults, Qt::Key_Return);
        EXPECT_TRUE(s.isVisible());
        EXPECT_EQ(clicks(), 1);
        s.Command1->setFocus();
        // Enter on CANCEL closes the screen, which lets run return.
        QTest::keyClick(s.Command1, Qt::Key_Return);
    });
}

}  // namespace
