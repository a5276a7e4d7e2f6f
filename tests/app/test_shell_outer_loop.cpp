// The outer loop: start-up and one pass from the menu to the end-of-game screen.
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <sys/wait.h>
#include <unistd.h>
#include <fstream>

#include "app/shell/end_game_screen.h"
#include "app/shell/main_menu.h"
#include "app/shell/options_screen.h"
#include "app/shell/scenario_chooser.h"
#include "app/shell/start_form.h"
#include "files/scenario_file.h"
#include "shell_test_support.h"
#include "support/battle_support.h"
#include "app/shell/controller_screen.h"
#include "ai/default_strategy.h"
#include "ai/strategy.h"
#include "files/record_io.h"

namespace {

using namespace shelltest;

// Runs the outer loop with a scripted game sequence whose steps record their names in steps, so
// each test can check which steps ran and in what order.
struct OuterLoopTest : ShellFixture {
    std::vector<std::string> steps;
    GameSequence sequence;
    QString endText;
    bool loadingShownAtSetup = false;
    // Turns played before the fake turn step ends the game; at 2 a pass records "turn" twice.
    int turnsToPlay = 2;

    OuterLoopTest() {
        ScenarioRecord rec;
        rec.ScenarioName = "Duel";
        // A scenario in the scenarios folder, so the chooser has one to list and load.
        EXPECT_TRUE(writeScenarioFile(data.path() / "Scenarios" / "duel.scn", rec));
        sequence.subSetupGame = [this](Game& game) {
            steps.push_back("setup");
            // The fake set-up leaves side 0 with 3 ships and side 1 with 1, which the end screen
            // reports as "Side 1 has the most surviving ships and is victorious!".
            game.bGameOver = false;
            game.iTurnNumber = 1;
            game.byNumSides = 2;
            game.bySideShipsLeft[0] = 3;
            game.bySideShipsLeft[1] = 1;
            ShipFixture(game, 0).name("Alpha");
            return true;
        };
        sequence.subPlayTurn = [this](Game& game) {
            steps.push_back("turn");
            // With turnsToPlay at 2 the first turn leaves 1, and the second reaches 0 and ends the
            // game.
            if (--turnsToPlay <= 0) game.bGameOver = true;
        };
    }
    // Answers the menu with BEGIN GAME and the chooser with the scenario in `mode`.
    void beginGame(int mode) {
        // The chooser handler is registered inside the menu handler, before BEGIN GAME is pressed,
        // so it is in place when that press opens the chooser.
        whenShown<MainMenu>([this, mode](MainMenu& m) {
            whenShown<ScenarioChooser>([mode](ScenarioChooser& c) {
                // mode picks the kind of game as these tests use it: 0 a PLAY game, 1 OBSERVE, 2
                // breeding.
                c.Option1[mode]->setChecked(true);
                QTest::mouseClick(c.cmdLoadSelected, Qt::LeftButton);
            });
            QTest::mouseClick(m.cmdBeginGame, Qt::LeftButton);
        });
    }
    void endScreen(bool returnToMenu) {
        // Records the end text and an "end" step, then either goes back to the menu or closes the
        // screen, which the tests expect to end the process.
        whenShown<EndGameScreen>([this, returnToMenu](EndGameScreen& e) {
            endText = e.labVictor->text();
            steps.push_back("end");
            if (returnToMenu) QTest::mouseClick(e.cmdMainMenu, Qt::LeftButton);
            else e.close();
        });
    }
};

TEST_F(OuterLoopTest, StartUpPreparesTheProcess) {
    QImage frame(8, 8, QImage::Format_RGB32);
    frame.fill(Qt::yellow);
    // Only the first and the fourteenth explosion frames are given as files.
    ASSERT_TRUE(frame.save(QString::fromStdString((data.path() / "Bmps" / "explosion1.bmp").string()), "BMP"));
    ASSERT_TRUE(frame.save(QString::fromStdString((data.path() / "Bmps" / "explosion14.bmp").string()), "BMP"));
    // A stored option and a mode other than 0, to show that Load reads the options and puts the
    // mode back to 0.
    settings.SaveSetting("KORVAN", "Options", "optStandardPauseMSec", "250");
    g.byGameMode = 1;
    Game other;
    StartForm start(env, sequence);
    start.Load(QString::fromStdString(data.path().string()));
    EXPECT_EQ(g.byGameMode, 0);
    EXPECT_EQ(g.optStandardPauseMSec, 250);
    EXPECT_TRUE(g.optStackingAllowed);
    EXPECT_EQ(g.sScenariosPath, data.path() / "Scenarios");
    EXPECT_GT(g.iScreenWidthPx, 0);
    EXPECT_GT(g.iScreenHeightPx, 0);
    // Frame files count from 1 and indexes from 0, so explosion1.bmp is frame 0 and
    // explosion14.bmp frame 13; frame 1 has no file and is not yellow.
    EXPECT_EQ(start.pictures().picExplosion(0).pixelColor(4, 4), QColor(Qt::yellow));
    EXPECT_NE(start.pictures().picExplosion(1).pixelColor(4, 4), QColor(Qt::yellow));  // a drawn stand-in
    EXPECT_EQ(start.pictures().picExplosion(13).pixelColor(4, 4), QColor(Qt::yellow));
    // The loading caption stands in the middle of the screen.
    const QRect cap = start.background().labLoading->geometry();
    // One pixel of slack allows for rounding of the centre.
    EXPECT_NEAR(cap.center().x(), g.iScreenWidthPx / 2, 1);
    EXPECT_NEAR(cap.center().y(), g.iScreenHeightPx / 2, 1);
    EXPECT_EQ(start.background().labLoading->text(), "LOADING...");
}

// Temporary files that saves killed in an earlier run left in the data folders
// go at start-up; nothing else does.
TEST_F(OuterLoopTest, StartUpRemovesTheTemporaryFilesOfKilledSaves) {
    // A child that exits at once leaves the pid of a process no longer running, as a killed save
    // would.
    const pid_t gone = ::fork();
    ASSERT_GE(gone, 0);
    if (gone == 0) ::_exit(0);
    // Reaping the child makes sure it has ended before start-up looks at the files.
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    // The temporary name carries that pid; keep.tmp lacks that form and must survive in each
    // folder.
    const std::string stale = ".korvan." + std::to_string(gone) + ".0.tmp";
    for (const char* sub : {"Ships", "Scenarios", "Strategies", "System"})
        for (const std::string& name : {stale, std::string("keep.tmp")})
            std::ofstream(data.path() / sub / name) << "x";
    StartForm start(env, sequence);
    start.Load(QString::fromStdString(data.path().string()));
    for (const char* sub : {"Ships", "Scenarios", "Strategies", "System"}) {
        EXPECT_FALSE(std::filesystem::exists(data.path() / sub / stale)) << sub;
        EXPECT_TRUE(std::filesystem::exists(data.path() / sub / "keep.tmp")) << sub;
    }
}

TEST_F(OuterLoopTest, APlayPassRunsFromTheMenuToTheEndScreenAndBack) {
    StartForm* running = nullptr;
    // The wrapper checks, at the moment of set-up, that the background and its caption are on the
    // screen; it keeps the original step as inner and reaches the form through running, which is
    // set once the form exists.
    sequence.subSetupGame = [&, inner = sequence.subSetupGame](Game& game) {
        loadingShownAtSetup = running->background().labLoading->isVisible();
        EXPECT_TRUE(running->background().isVisible());
        return inner(game);
    };
    // The form takes the sequence when built, so the wrapper must be installed before this line.
    StartForm pass(env, sequence);
    running = &pass;
    pass.Load(QString::fromStdString(data.path().string()));
    // Display flags set against what a PLAY pass is expected to leave: names and moves shown,
    // status bars off.
    g.ShowShipNamesFlag = false;
    g.ShowMovesFlag = false;
    g.ShowStatusBarsFlag = true;
    beginGame(0);
    endScreen(true);
    // true means the loop goes on, since the player went back to the menu.
    EXPECT_TRUE(pass.RunPass());
    EXPECT_EQ((std::vector<std::string>{"setup", "turn", "turn", "end"}), steps);
    EXPECT_TRUE(loadingShownAtSetup);
    // The caption is hidden again once the set-up is over.
    EXPECT_FALSE(pass.background().labLoading->isVisible());
    EXPECT_EQ(endText, "Side 1 has the most surviving ships and is victorious!");
    EXPECT_EQ(pass.winner(), 0);
    EXPECT_TRUE(g.ShowShipNamesFlag);
    EXPECT_TRUE(g.ShowMovesFlag);
    EXPECT_FALSE(g.ShowStatusBarsFlag);
    EXPECT_EQ(g.sScenarioFileName, "duel.scn");
    EXPECT_EQ(g.iTurnNumber, 0);  // the game was released
    // Going back to the menu does not end the process.
    EXPECT_EQ(process.ends, 0);
}

TEST_F(OuterLoopTest, ObserveShowsTheOptionsBeforeLoading) {
    StartForm start(env, sequence);
    start.Load(QString::fromStdString(data.path().string()));
    // OBSERVE shows the options screen before the set-up, with "Show Status Bars" offered and
    // ticked.
    beginGame(1);
    whenShown<OptionsScreen>([&](OptionsScreen& o) {
        steps.push_back("options");
        EXPECT_TRUE(o.chkShowStatus->isVisible());
        EXPECT_TRUE(o.chkShowStatus->isChecked());
        // CANCEL on that screen does not stop the game: the set-up and the turns still follow.
        QTest::mouseClick(o.Command1, Qt::LeftButton);
    });
    endScreen(true);
    EXPECT_TRUE(start.RunPass());
    EXPECT_EQ((std::vector<std::string>{"options", "setup", "turn", "turn", "end"}), steps);
    EXPECT_TRUE(g.ShowStatusBarsFlag);
}

TEST_F(OuterLoopTest, ClosingTheEndScreenOtherwiseEndsTheProcess) {
    StartForm start(env, sequence);
    start.Load(QString::fromStdString(data.path().string()));
    // One turn is enough here; closing the end screen ends the process, and RunPass returns false
    // so the loop stops.
    turnsToPlay = 1;
    beginGame(0);
    endScreen(false);
    EXPECT_FALSE(start.RunPass());
    EXPECT_EQ(process.ends, 1);
    EXPECT_FALSE(g.bReturnToMenu);
}

TEST_F(OuterLoopTest, ExitOnTheMenuEndsTheProcessAtOnce) {
    StartForm start(env, sequence);
    start.Load(QString::fromStdString(data.path().string()));
    // EXIT ends the process at once, with no confirmation and no game step.
    whenShown<MainMenu>([](MainMenu& m) { QTest::mouseClick(m.cmdExit, Qt::LeftButton); });
    EXPECT_FALSE(start.RunPass());
    EXPECT_EQ(process.ends, 1);
    EXPECT_TRUE(steps.empty());
    EXPECT_TRUE(dialogs.confirmsAsked.empty());
}

// Breeding chosen in the chooser: the real set-up, a battle in which only the
// first ship fires, the real scoring, OK, and one strategy file.
TEST_F(OuterLoopTest, ABreedingGameWritesOneStrategyFileWithTheMutatedRecord) {
    // The scenario puts one ship on each side; hawk's IconName starts the name of the bred
    // strategy file.
    auto hawk = TestShipRecord(30, 20);
    hawk.IconName = "Hawk";
    WriteShipFile(data.path(), "Hawk", hawk);
    WriteShipFile(data.path(), "Target", TestShipRecord(10, 5));
    auto rec = EmptyScenario();
    rec.ShipSlots[0] = ShipSlot("Hawk", 1, 20, 10, 5, "Hunter");
    rec.ShipSlots[1] = ShipSlot("Target", 2, 20, 18, 2, "Prey");
    WriteScenario(data.path(), "duel.scn", rec);
    // A strategy with set values, so the bred record can be checked against it field by field.
    StrategyRecord file = modAI_Strategy::fnDefaultStrategy();
    file.InitMoveLower = 2;
    file.InitMoveUpper = 6;
    file.FavShield[3] = 5;
    file.FavForeOrAft = 4;
    ASSERT_TRUE(recio::writeRecordFile(data.path() / "Strategies" / "default.str", file));

    ScriptedOpponent opponent;
    // Only ship 0 puts power into its weapons; the other ship does nothing.
    opponent.onAllocate = [](Game& game, uint8_t s) {
        if (s != 0) return;
        auto& ship = game.Ships[s];
        ship.AllocPwr = static_cast<int16_t>(ship.CurPower + ship.SkillBonus_Power);
        ship.TransferPwrToBeam(5, 0);
        ship.TransferPwrToTorp(0);
    };
    opponent.onFire = [](Game& game, uint8_t s) {
        // Only ship 0 fires, always at ship 1, so only ship 0 can do damage.
        game.Ships[s].IsFiring = s == 0;
        game.Ships[s].WeaponTargetID = 1;
        return s == 0 ? 1 : 0;
    };
    g.svc.ai = &opponent;

    GameSequence real = StartForm::standardSequence();
    int turns = 0;
    real.subPlayTurn = [&, play = real.subPlayTurn](Game& game) {
        // A guard against a battle that never ends: the 100th turn fails the test.
        ASSERT_LT(++turns, 100) << "the battle does not end";
        play(game);
    };
    // The scoring runs as built; the dice pick the parent and force three mutations.
    ScriptedRandom mutation{0, 0, 1, 99, 0, 3, 1, 99, 0, 0};
    real.subScoreBreedingRound = [&, score = real.subScoreBreedingRound](Game& game) {
        // The scripted dice stand in for the game's dice only while the scoring runs.
        ScriptGuard guard(game, mutation);
        score(game);
    };
    StartForm start(env, real);
    start.Load(QString::fromStdString(data.path().string()));
    // OK to the question that offers to write the strategy file.
    dialogs.confirmAnswers = {true};
    beginGame(2);
    // A breeding game ends with the process, so RunPass returns false.
    EXPECT_FALSE(start.RunPass());
    EXPECT_EQ(process.ends, 1);
    EXPECT_EQ(g.Ships[0].Controller, 0);
    EXPECT_EQ(g.Ships[1].Status, 8);
    // The scoring drew all the scripted dice.
    EXPECT_EQ(mutation.left(), 0u);
    ASSERT_EQ(dialogs.confirmsAsked.size(), 1u);
    EXPECT_EQ(dialogs.confirmsAsked[0].first, "Completed 0 rounds. Press OK to write a strategy file.");
    EXPECT_TRUE(dialogs.messages.empty());

    std::vector<std::filesystem::path> bred;
    // Every file other than default.str was written by this game; exactly one is expected.
    for (const auto& e : std::filesystem::directory_iterator(data.path() / "Strategies"))
        if (e.path().filename() != "default.str") bred.push_back(e.path());
    ASSERT_EQ(bred.size(), 1u);
    const std::string name = bred[0].filename().string();
    // The name starts with the icon name of the bred ship and "_Bred"; its length matches the
    // sample, whose suffix has a fixed width.
    EXPECT_EQ(name.rfind("Hawk_Bred", 0), 0u) << name;
    EXPECT_EQ(name.size(), std::string("Hawk_Bred20240102_030405.str").size()) << name;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(recio::readFileBytes(bred[0], bytes));
    ASSERT_EQ(bytes.size(), 86u);

    // The expected record is the file's record with the default weights set and the three
    // mutations applied.
    StrategyRecord want = file;
    modMainModule::subSetDefaultStrategyWeights(want);
    want.InitMoveLower = 3;  // raised, still below the upper
    want.FavShield[3] = 0;   // 5 raised wraps to 0
    want.FavForeOrAft = 3;   // lowered
    // Compared as bytes, so every field of the written record is checked.
    EXPECT_EQ(bytes, recio::toBytes(want));
}

// With no ship left there is nothing to breed: the box says so and no file is written.
TEST_F(OuterLoopTest, ABreedingGameWithoutSurvivorsWritesNoFile) {
    // The fake scoring sets byBredShip to 255, the value this test gives for no ship to breed; the
    // write step must then not run.
    sequence.subScoreBreedingRound = [&](Game& game) {
        steps.push_back("score");
        game.byBredShip = 255;
    };
    sequence.subWriteStrategyFile = [&](Game&, uint8_t, const std::string&) { steps.push_back("write"); };
    StartForm start(env, sequence);
    start.Load(QString::fromStdString(data.path().string()));
    turnsToPlay = 1;
    beginGame(2);
    EXPECT_FALSE(start.RunPass());
    EXPECT_EQ((std::vector<std::string>{"setup", "turn", "score"}), steps);
    // No question is asked; one notice says no file will be written, and the process still ends.
    EXPECT_TRUE(dialogs.confirmsAsked.empty());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0], "Completed 0 rounds. No ship survived, so no strategy file will be written.");
    EXPECT_EQ(process.ends, 1);
}

// A breeding game whose scenario is refused goes back to the menu like any other;
// the next pass is an ordinary one.
TEST_F(OuterLoopTest, ARefusedBreedingScenarioGoesBackToTheMenu) {
    // A scenario with no ship, which the real set-up refuses.
    WriteScenario(data.path(), "duel.scn", EmptyScenario());  // no ship: cannot be played
    GameSequence real = StartForm::standardSequence();
    real.subPlayTurn = sequence.subPlayTurn;
    real.subScoreBreedingRound = [&](Game&) { steps.push_back("score"); };
    StartForm start(env, real);
    start.Load(QString::fromStdString(data.path().string()));
    beginGame(2);
    // A refusal goes back to the menu, so RunPass returns true.
    EXPECT_TRUE(start.RunPass());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].startsWith("This scenario cannot be played"));
    bool menuShown = false;
    // The next pass opens the menu as an ordinary one; EXIT ends it.
    whenShown<MainMenu>([&](MainMenu& m) {
        menuShown = true;
        QTest::mouseClick(m.cmdExit, Qt::LeftButton);
    });
    EXPECT_FALSE(start.RunPass());
    EXPECT_TRUE(menuShown);
    // Neither pass played a turn or scored.
    EXPECT_TRUE(steps.empty());  // no turn, no scoring
    EXPECT_TRUE(dialogs.confirmsAsked.empty());
    EXPECT_EQ(process.ends, 1);
}

TEST_F(OuterLoopTest, ABreedingGameChosenFromTheMenuEndsWithTheClosingQuestion) {
    bool wrote = false;
    sequence.subScoreBreedingRound = [&](Game&) { steps.push_back("score"); };
    sequence.subWriteStrategyFile = [&](Game&, uint8_t, const std::string&) { wrote = true; };
    StartForm start(env, sequence);
    start.Load(QString::fromStdString(data.path().string()));
    turnsToPlay = 1;
    // Declining the closing question writes no strategy file; the process ends anyway.
    dialogs.confirmAnswers = {false};
    beginGame(2);
    EXPECT_FALSE(start.RunPass());
    EXPECT_EQ((std::vector<std::string>{"setup", "turn", "score"}), steps);
    ASSERT_EQ(dialogs.confirmsAsked.size(), 1u);
    EXPECT_EQ(dialogs.confirmsAsked[0].first, "Completed 0 rounds. Press OK to write a strategy file.");
    EXPECT_FALSE(wrote);
    EXPECT_EQ(process.ends, 1);
}

TEST_F(OuterLoopTest, TheGameSetUpAsksForControllersInPlay) {
    // Ship files for the scenario's ships and for PlaceholderForMissing.
    for (const char* name : {"Alpha", "Beta", "PlaceholderForMissing"}) WriteShipFile(data.path(), name);
    auto rec = EmptyScenario();
    rec.ShipSlots[0] = ShipSlot("Alpha", 1, 10, 10, 3, "First", "Kerr");
    rec.ShipSlots[1] = ShipSlot("Beta", 2, 20, 30, 6, "Second", "Ives");
    WriteScenario(data.path(), "duel.scn", rec);
    GameSequence real = StartForm::standardSequence();
    real.subPlayTurn = sequence.subPlayTurn;
    StartForm start(env, real);
    screens.setBackground(&start.background());
    start.Load(QString::fromStdString(data.path().string()));
    beginGame(0);
    // In PLAY the set-up asks for controllers while the background stays up, with one row per
    // ship.
    whenShown<ControllerScreen>([&](ControllerScreen& c) {
        steps.push_back("controllers");
        EXPECT_TRUE(start.background().isVisible());
        EXPECT_EQ(c.tbShipName.size(), 2u);
        // Ship 1 is made human, which the end screen handler checks as Controller 1.
        QTest::mouseClick(c.cmdHuman[1], Qt::LeftButton);
        QTest::mouseClick(c.cmdConfirm, Qt::LeftButton);
    });
    whenShown<EndGameScreen>([&](EndGameScreen& e) {
        EXPECT_EQ(g.Ships[1].Controller, 1);
        EXPECT_EQ(g.Ships[1].ShipName, "Second");
        QTest::mouseClick(e.cmdMainMenu, Qt::LeftButton);
    });
    EXPECT_TRUE(start.RunPass());
    // The real set-up records no step, and no "end" is recorded since endScreen is not used here.
    EXPECT_EQ((std::vector<std::string>{"controllers", "turn", "turn"}), steps);
}

TEST_F(OuterLoopTest, ARefusedScenarioGoesBackToTheMenu) {
    auto rec = EmptyScenario();  // no ship: cannot be played
    WriteScenario(data.path(), "duel.scn", rec);
    GameSequence real = StartForm::standardSequence();
    real.subPlayTurn = sequence.subPlayTurn;
    StartForm start(env, real);
    start.Load(QString::fromStdString(data.path().string()));
    beginGame(0);
    EXPECT_TRUE(start.RunPass());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].startsWith("This scenario cannot be played"));
    EXPECT_TRUE(steps.empty());  // no turn, no end screen
    EXPECT_FALSE(start.background().labLoading->isVisible());
    EXPECT_EQ(process.ends, 0);
}

// A box that opens while a game is set up (a refused scenario, a missing ship
// file) never stands over the "LOADING..." caption: the caption is off the
// screen while the box is up, and back while the set-up goes on.
TEST_F(OuterLoopTest, NoBoxOfTheSetUpStandsOverTheLoadingCaption) {
    // WriteDuel writes duel.scn, which the block below cuts to half its bytes so the record ends
    // early.
    WriteDuel(data.path());
    auto missingShip = EmptyScenario();
    missingShip.ShipSlots[0] = ShipSlot("Alpha", 1, 10, 10, 3, "First");
    // "Gone" has no ship file, so the set-up reports it missing and goes on.
    missingShip.ShipSlots[1] = ShipSlot("Gone", 2, 20, 30, 6, "Second");
    WriteScenario(data.path(), "missing.scn", missingShip);
    {
        std::ifstream whole(data.path() / "Scenarios" / "duel.scn", std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(whole)), std::istreambuf_iterator<char>());
        std::ofstream(data.path() / "Scenarios" / "duel.scn", std::ios::binary | std::ios::trunc)
            << bytes.substr(0, bytes.size() / 2);  // damaged: ends before its record does
    }
    struct Case {
        const char* scenario;
        const char* box;
        bool setUpGoesOn;
    };
    // A damaged file is refused and the set-up stops; a missing ship is reported and the set-up
    // goes on to the controller screen.
    const Case cases[] = {{"duel.scn", "This scenario cannot be played", false},
                          {"missing.scn", "You are missing the following ship file", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scenario);
        dialogs.messages.clear();
        GameSequence real = StartForm::standardSequence();
        real.subPlayTurn = [](Game& game) { game.bGameOver = true; };
        StartForm start(env, real);
        screens.setBackground(&start.background());
        start.Load(QString::fromStdString(data.path().string()));
        QLabel* caption = start.background().labLoading;
        std::vector<bool> captionUnderBox;
        // Records whether the caption is on the screen at the moment each box is up; every entry
        // must be false.
        dialogs.whileMessageUp = [&](const QString&) { captionUnderBox.push_back(caption->isVisible()); };
        bool captionAtControllers = false;
        whenShown<MainMenu>([&](MainMenu& m) {
            whenShown<ScenarioChooser>([&](ScenarioChooser& ch) {
                // The scenario is picked by its exact name in the list.
                const auto found = ch.lbxScenarioFileList->findItems(c.scenario, Qt::MatchExactly);
                ASSERT_EQ(found.size(), 1);
                ch.lbxScenarioFileList->setCurrentItem(found[0]);
                QTest::mouseClick(ch.cmdLoadSelected, Qt::LeftButton);
            });
            QTest::mouseClick(m.cmdBeginGame, Qt::LeftButton);
        });
        if (c.setUpGoesOn) {
            whenShown<ControllerScreen>([&](ControllerScreen& s) {
                // The caption must be back by the time the controller screen shows.
                captionAtControllers = caption->isVisible();
                QTest::mouseClick(s.cmdConfirm, Qt::LeftButton);
            });
            whenShown<EndGameScreen>([](EndGameScreen& e) { QTest::mouseClick(e.cmdMainMenu, Qt::LeftButton); });
        }
        EXPECT_TRUE(start.RunPass());
        ASSERT_FALSE(dialogs.messages.empty());
        EXPECT_TRUE(dialogs.messages[0].startsWith(c.box)) << dialogs.messages[0].toStdString();
        // Each recorded visibility is matched to its message by index, so a failure names the box
        // that stood over the caption.
        for (std::size_t i = 0; i < captionUnderBox.size(); ++i)
            EXPECT_FALSE(captionUnderBox[i]) << "\"LOADING...\" stood under the box \"" << dialogs.messages[i].toStdString()
                                             << "\"";
        if (c.setUpGoesOn) EXPECT_TRUE(captionAtControllers) << "the caption did not come back after the box";
        EXPECT_FALSE(caption->isVisible());
        // The hooks refer to this iteration's locals and to the form, which ends with the
        // iteration, so they are cleared before the next case.
        dialogs.whileMessageUp = nullptr;
        screens.setBackground(nullptr);
    }
}

// A scenario browsed to in another folder is the one played, even when the
// scenarios folder holds a different file of the same name; a browsed file
// that cannot be played is refused like a listed one.
TEST_F(OuterLoopTest, ABrowsedScenarioFromAnotherFolderIsTheOnePlayed) {
    // Ship files for every ship named in both scenarios.
    for (const char* name : {"Alpha", "Beta", "Gamma", "PlaceholderForMissing"}) WriteShipFile(data.path(), name);
    auto twin = EmptyScenario();
    twin.ScenarioName = "Twin";
    twin.ShipSlots[0] = ShipSlot("Alpha", 1, 10, 10, 3, "Twin One", "Kerr");
    twin.ShipSlots[1] = ShipSlot("Beta", 2, 20, 30, 6, "Twin Two", "Ives");
    // A scenario in the scenarios folder with the same file name as the browsed one but other
    // ships, to show it is not the one loaded.
    WriteScenario(data.path(), "Banners.scn", twin);

    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const std::filesystem::path far(elsewhere.path().toStdU16String());
    auto banners = EmptyScenario();
    banners.ScenarioName = "Four Banners";
    banners.ShipSlots[0] = ShipSlot("Gamma", 1, 4, 6, 2, "Lance", "Oro");
    // A ship on side 3; the checks below expect the game to count 3 sides and to give this ship
    // Side 2.
    banners.ShipSlots[1] = ShipSlot("Beta", 3, 30, 40, 5, "Shield", "Pell");
    banners.ShipSlots[0].UniqueFlag = 1;
    banners.ShipSlots[1].EscapeFlag = 1;
    banners.SideColor[2] = 0x00FF00;
    ASSERT_TRUE(writeScenarioFile(far / "Banners.scn", banners));
    auto refused = EmptyScenario();  // no ship
    ASSERT_TRUE(writeScenarioFile(far / "Empty.scn", refused));

    GameSequence real = StartForm::standardSequence();
    real.subPlayTurn = [&](Game& game) {
        steps.push_back("turn " + game.Ships[0].ShipName + " / " + game.Ships[1].ShipName);
        game.bGameOver = true;
    };
    StartForm start(env, real);
    start.Load(QString::fromStdString(data.path().string()));
    // Queues the browsed file as the file dialog's answer, then answers the menu, the chooser and
    // the OBSERVE options screen.
    const auto browseTo = [&](const QString& file) {
        dialogs.fileAnswers.push_back(file);
        whenShown<MainMenu>([](MainMenu& m) {
            whenShown<ScenarioChooser>([](ScenarioChooser& c) {
                c.Option1[1]->setChecked(true);  // OBSERVE: no controller screen
                QTest::mouseClick(c.cmdBrowse, Qt::LeftButton);
            });
            QTest::mouseClick(m.cmdBeginGame, Qt::LeftButton);
        });
        // CANCEL on the options screen still goes on to the set-up.
        whenShown<OptionsScreen>([](OptionsScreen& o) { QTest::mouseClick(o.Command1, Qt::LeftButton); });
    };

    browseTo(elsewhere.filePath("Banners.scn"));
    whenShown<EndGameScreen>([&](EndGameScreen& e) {
        EXPECT_EQ(g.ScenarioData.ScenarioName, "Four Banners");
        EXPECT_EQ(g.ScenarioData.ShipSlots[0].UniqueFlag, 1);
        EXPECT_EQ(g.ScenarioData.ShipSlots[1].EscapeFlag, 1);
        EXPECT_EQ(g.ScenarioData.SideColor[2], 0x00FF00);
        EXPECT_EQ(g.byNumSides, 3);
        EXPECT_EQ(g.Ships[1].Side, 2);
        QTest::mouseClick(e.cmdMainMenu, Qt::LeftButton);
    });
    EXPECT_TRUE(start.RunPass());
    // The ship names come from the browsed file, not from its twin in the scenarios folder.
    EXPECT_EQ((std::vector<std::string>{"turn Lance / Shield"}), steps);
    EXPECT_TRUE(dialogs.messages.empty());

    browseTo(elsewhere.filePath("Empty.scn"));
    // The refused file raises one notice and plays no turn; steps still holds only the first pass.
    EXPECT_TRUE(start.RunPass());  // refused: back to the menu
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0], "This scenario cannot be played: it holds no ship.");
    EXPECT_EQ(steps.size(), 1u);
    EXPECT_EQ(process.ends, 0);
}

}  // namespace
