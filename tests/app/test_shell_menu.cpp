// The main menu and the end-of-game screen.
#include <QCloseEvent>
#include <QImage>
#include <QSpontaneKeyEvent>
#include <fstream>
#include <QPainter>
#include <QTest>

#include "app/shell/controller_screen.h"
#include "app/shell/end_game_screen.h"
#include "app/shell/main_menu.h"
#include "app/shell/options_screen.h"
#include "app/shell/scenario_chooser.h"
#include "files/scenario_file.h"
#include "shell_test_support.h"

namespace {

using namespace shelltest;

// startupPicture writes a 32x18 solid-colour JPEG into the data folder's Bmps/Startup. run builds
// a menu, registers the act hook for when it is shown, and returns exec's result.
struct MenuTest : ShellFixture {
    void startupPicture(const std::string& name, const QColor& c) {
        QImage img(32, 18, QImage::Format_RGB32);
        img.fill(c);
        // ASSERT_TRUE in a void helper ends only the helper. A failed save is recorded, but the
        // calling test goes on.
        ASSERT_TRUE(img.save(QString::fromStdString((data.path() / "Bmps" / "Startup" / name).string()), "JPG"));
    }
    int run(std::function<void(MainMenu&)> act) {
        MainMenu m(env);
        whenShown<MainMenu>(act);
        return m.exec();
    }
};

// The menu is a fixed 1024x768 and centred. On a 1920x1080 screen, for example, pos is
// ((1920-1024)/2, (1080-768)/2) = (448, 156).
TEST_F(MenuTest, CaptionsAndPlaces) {
    MainMenu m(env);
    EXPECT_EQ(m.size(), QSize(1024, 768));
    EXPECT_EQ(m.cmdOpenShipBuilder->text(), "CREATE/EDIT SHIPS");
    EXPECT_EQ(m.cmdOpenScenarioBuilder->text(), "CREATE/EDIT SCENARIOS");
    EXPECT_EQ(m.cmdOptions->text(), "OPTIONS");
    EXPECT_EQ(m.cmdExit->text(), "EXIT");
    EXPECT_EQ(m.cmdBeginGame->text(), "BEGIN GAME");
    EXPECT_EQ(m.cmdBeginGame->geometry(), QRect(802, 730, 200, 31));
    EXPECT_EQ(m.imgMain->geometry(), QRect(32, 114, 960, 540));
    // Centred on the screen.
    EXPECT_EQ(m.pos(), QPoint((g.iScreenWidthPx - 1024) / 2, (g.iScreenHeightPx - 768) / 2));
}

// b.JPG counts despite its upper-case extension, and readme.txt is skipped, so File1 holds 3
// names. The dice is asked once, with 2 recorded as its argument, and with the scripted answer 1
// the menu shows b.JPG.
TEST_F(MenuTest, AStartupPictureIsChosenByTheDice) {
    startupPicture("a.jpg", Qt::red);
    startupPicture("b.JPG", Qt::green);
    startupPicture("c.jpg", Qt::blue);
    std::ofstream(data.path() / "Bmps" / "Startup" / "readme.txt") << "x";
    ScriptedRandom dice{1};
    ScriptGuard guard(g, dice);
    MainMenu m(env);
    ASSERT_EQ(m.File1.size(), 3);
    EXPECT_EQ(dice.asked, std::vector<double>{2});
    EXPECT_EQ(m.chosenPicture, "b.JPG");
    // The centre of the 960x540 image is sampled. Thresholds rather than exact values allow for
    // JPEG shifting the solid green slightly.
    const QColor c = m.imgMain->grab().toImage().pixelColor(480, 270);
    EXPECT_GT(c.green(), 200);
    EXPECT_LT(c.red(), 60);
}

// With no startup files the picture stays null, yet the grabbed widget must show something.
// Sampling every 7th pixel in both directions, at least one needs a blue component above 60.
TEST_F(MenuTest, WithoutStartupPicturesAPictureIsDrawn) {
    MainMenu m(env);
    EXPECT_TRUE(m.File1.isEmpty());
    EXPECT_TRUE(m.imgMain->picture().isNull());
    const QImage img = m.imgMain->grab().toImage();
    bool lit = false;
    for (int y = 0; y < img.height() && !lit; y += 7)
        for (int x = 0; x < img.width() && !lit; x += 7)
            if (img.pixelColor(x, y).blue() > 60) lit = true;
    EXPECT_TRUE(lit);
}

// The builder buttons only call their hooks, and the menu stays up. OPTIONS runs its own screen
// over the menu, and Command1 closes it back to the menu. Only EXIT ends the menu's exec, with
// kExit.
TEST_F(MenuTest, BuilderAndOptionButtonsReturnToTheMenu) {
    int ships = 0, scenarios = 0, options = 0;
    env.hooks.openShipBuilder = [&] { ++ships; };
    env.hooks.openScenarioBuilder = [&] { ++scenarios; };
    const int r = run([&](MainMenu& m) {
        QTest::mouseClick(m.cmdOpenShipBuilder, Qt::LeftButton);
        QTest::mouseClick(m.cmdOpenScenarioBuilder, Qt::LeftButton);
        // Registered before the OPTIONS click, because the options screen is shown and run while
        // that click is being handled.
        whenShown<OptionsScreen>([&](OptionsScreen& o) {
            ++options;
            QTest::mouseClick(o.Command1, Qt::LeftButton);
        });
        QTest::mouseClick(m.cmdOptions, Qt::LeftButton);
        EXPECT_TRUE(m.isVisible());
        QTest::mouseClick(m.cmdExit, Qt::LeftButton);
    });
    EXPECT_EQ(r, MainMenu::kExit);
    EXPECT_EQ(ships, 1);
    EXPECT_EQ(scenarios, 1);
    EXPECT_EQ(options, 1);
    EXPECT_EQ(clicks(), 2 + 1 + 1);  // two builders, CANCEL of the options, EXIT
}

// bReturnToMenu is set beforehand to show that BEGIN GAME clears it. A cancelled chooser leaves
// the menu open. Picking the scenario and loading it ends the menu with kBeginGame, the chosen
// file name and game mode 1.
TEST_F(MenuTest, BeginGameClosesTheMenuOnlyOnceAScenarioIsChosen) {
    ScenarioRecord rec;
    rec.ScenarioName = "Skirmish";
    ASSERT_TRUE(writeScenarioFile(data.path() / "Scenarios" / "skirmish.scn", rec));
    g.bReturnToMenu = true;
    int choosers = 0;
    const int r = run([&](MainMenu& m) {
        whenShown<ScenarioChooser>([&](ScenarioChooser& c) {
            ++choosers;
            QTest::mouseClick(c.cmdCancel, Qt::LeftButton);
        });
        QTest::mouseClick(m.cmdBeginGame, Qt::LeftButton);
        EXPECT_TRUE(m.isVisible());
        EXPECT_FALSE(g.bReturnToMenu);
        whenShown<ScenarioChooser>([&](ScenarioChooser& c) {
            ++choosers;
            // The click lands 8 pixels from the option's left edge, at half its height.
            QTest::mouseClick(c.Option1[1], Qt::LeftButton, {}, QPoint(8, c.Option1[1]->height() / 2));
            QTest::mouseClick(c.cmdLoadSelected, Qt::LeftButton);
        });
        QTest::mouseClick(m.cmdBeginGame, Qt::LeftButton);
    });
    EXPECT_EQ(r, MainMenu::kBeginGame);
    EXPECT_EQ(choosers, 2);
    EXPECT_EQ(g.sScenarioFileName, "skirmish.scn");
    EXPECT_EQ(g.byGameMode, 1);
}

// Esc with the menu focused leaves it open. Only the Return on the focused EXIT ends run's exec
// here.
TEST_F(MenuTest, EscDoesNotLeaveTheMenu) {
    run([&](MainMenu& m) {
        m.setFocus();
        QTest::keyClick(&m, Qt::Key_Escape);
        EXPECT_TRUE(m.isVisible());
        m.cmdExit->setFocus();
        QTest::keyClick(m.cmdExit, Qt::Key_Return);  // Enter presses the focused button
    });
}

// ---- end of game ---------------------------------------------------------------

struct EndGameTest : ShellFixture {
    // Records what the end screen asks of the turn screens, such as log requests.
    RecordingTurnScreens turn;
    // Fills ship names, a map file, scenario text and turn 9, so expectReleased can see each of
    // them cleared.
    EndGameTest() {
        screens.setTurnScreens(&turn);
        ShipFixture(g, 0).name("Alpha");
        ShipFixture(g, 1).name("Beta");
        g.MapElements[0].FileName = "rock.bmp";
        g.ScenarioData.ScenarioName = "Battle";
        g.ScenarioData.ScenarioDescription = "Text";
        g.iTurnNumber = 9;
    }
    int run(std::function<void(EndGameScreen&)> act) {
        EndGameScreen s(env);
        s.labVictor->setText("Side 1 has destroyed all opposition and is victorious!");
        whenShown<EndGameScreen>(act);
        return s.exec();
    }
    // Releasing the game blanks every field the constructor set, resets the turn to 0 and unloads
    // the map exactly once.
    void expectReleased() {
        EXPECT_EQ(g.Ships[0].ShipName, "");
        EXPECT_EQ(g.Ships[1].ShipName, "");
        EXPECT_EQ(g.MapElements[0].FileName, "");
        EXPECT_EQ(g.ScenarioData.ScenarioName, "");
        EXPECT_EQ(g.ScenarioData.ScenarioDescription, "");
        EXPECT_EQ(g.iTurnNumber, 0);
        EXPECT_EQ(map.unloads, 1);
    }
};

TEST_F(EndGameTest, ReturnToMainMenuReleasesTheGame) {
    run([&](EndGameScreen& s) {
        EXPECT_EQ(s.size(), QSize(800, 600));
        EXPECT_EQ(s.cmdViewLogs->text(), "VIEW LOGS");
        EXPECT_EQ(s.cmdMainMenu->text(), "RETURN TO MAIN MENU");
        QTest::mouseClick(s.cmdMainMenu, Qt::LeftButton);
    });
    EXPECT_TRUE(g.bReturnToMenu);
    expectReleased();
    EXPECT_EQ(clicks(), 1);
}

// Esc acts as RETURN TO MAIN MENU even while VIEW LOGS has the focus; it does not press the
// focused button.
TEST_F(EndGameTest, EscActsAsReturnToMainMenu) {
    run([&](EndGameScreen& s) {
        s.cmdViewLogs->setFocus();
        QTest::keyClick(s.cmdViewLogs, Qt::Key_Escape);
    });
    EXPECT_TRUE(g.bReturnToMenu);
    expectReleased();
}

// The preset log ship 1 is reset to 0 and one log request is made, while the end screen stays
// open. RETURN TO MAIN MENU then ends the wait.
TEST_F(EndGameTest, ViewLogsShowsTheLogsFromShipZero) {
    g.dlgLog_LogShipID = 1;
    run([&](EndGameScreen& s) {
        QTest::mouseClick(s.cmdViewLogs, Qt::LeftButton);
        EXPECT_TRUE(s.isVisible());
        EXPECT_EQ(turn.logShips.size(), 1u);
        EXPECT_EQ(g.dlgLog_LogShipID, 0);
        QTest::mouseClick(s.cmdMainMenu, Qt::LeftButton);
    });
}

// A plain close returns kClosed and leaves bReturnToMenu false.
TEST_F(EndGameTest, ClosedAnyOtherWayTheProgramEnds) {
    const int r = run([&](EndGameScreen& s) { s.close(); });
    EXPECT_EQ(r, ModalScreen::kClosed);
    EXPECT_FALSE(g.bReturnToMenu);
    EXPECT_EQ(clicks(), 1);
}

// A close from the window system (Alt+F4) does what the screen gives for a
// close: the end-of-game screen ends the program; the others stay as they are
// and never act as one of their buttons.
struct WindowCloseTest : ShellFixture {};

// Each screen gets a close marked as spontaneous, as one from the window system would be. Only
// EndGameScreen returns kClosed. Every other screen stays visible and running and is ended with
// finish(7), and the chooser's file name and the options' saved pause are left unchanged.
TEST_F(WindowCloseTest, OnlyTheEndOfGameScreenEndsOnAWindowSystemClose) {
    ShipFixture(g, 0).name("Alpha");
    g.byNumShips = 1;
    auto closeFromOutside = [](QWidget& w) {
        QCloseEvent close;
        // Marking the event spontaneous lets the screens tell a window-system close from the
        // program's own close().
        QSpontaneKeyEvent::setSpontaneous(&close);
        qApp->notify(&w, &close);
    };
    auto check = [&](auto& screen, bool ends) {
        using T = std::decay_t<decltype(screen)>;
        bool stayed = false;
        whenShown<T>([&](T& s) {
            closeFromOutside(s);
            // Lets any queued reaction to the close run before visibility is checked.
            QApplication::processEvents();
            stayed = s.isVisible() && s.isRunning();
            // Ends the wait for screens that stayed, so exec returns 7 instead of blocking, and 7
            // cannot be mistaken for kClosed.
            if (stayed) s.finish(7);
        });
        const int r = screen.exec();
        EXPECT_EQ(stayed, !ends) << screen.objectName().toStdString();
        EXPECT_EQ(r, ends ? ModalScreen::kClosed : 7) << screen.objectName().toStdString();
    };
    {
        MainMenu menu(env);
        check(menu, false);
    }
    {
        ScenarioChooser chooser(env);
        g.sScenarioFileName = "kept.scn";
        check(chooser, false);
        EXPECT_EQ(g.sScenarioFileName, "kept.scn");
    }
    {
        ControllerScreen controllers(env);
        check(controllers, false);
    }
    {
        g.optStandardPauseMSec = 123;
        OptionsScreen options(env);
        options.txtStandardPause->setText("456");
        check(options, false);
        EXPECT_EQ(g.optStandardPauseMSec, 123);
    }
    {
        EndGameScreen end(env);
        check(end, true);
        EXPECT_FALSE(g.bReturnToMenu);
    }
    EXPECT_EQ(process.ends, 0);
}

}  // namespace
