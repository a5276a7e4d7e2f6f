/*
 * Tests the begin-turn card: its size, centring and captions, how Esc depends on which widget
 * holds the focus, and that the shell shows it before the power screen in a human's power step.
 * Each interactive test registers a `shelltest::whenShown` handler that drives the card once
 * `exec()` shows it, so the checks run inside the modal loop.
 */
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "action_test_support.h"
#include "app/screens/begin_turn_card.h"
#include "app/screens/power_screen.h"
#include "shell/human_turn.h"

using actiontest::ActionFixture;

namespace {

// Ship 1 carries the captain's name and is the allocating ship, so the card's captain and ship
// labels are read from ship 1.
struct CardTest : ActionFixture {
    CardTest() {
        ShipFixture(g, 0).human().name("Valiant");
        ShipFixture(g, 1).human().name("Defiant");
        g.Ships[1].CaptName = "Ilsa Varn";
        g.byAllocShip = 1;
        withSounds(2);
    }
};

}  // namespace

TEST_F(CardTest, TheCardNamesCaptainAndShipAndIsCentred) {
    g.iScreenWidthPx = 1280;
    g.iScreenHeightPx = 1024;
    BeginTurnCard card(g);
    // The 469x279 card is centred with integer division: (1280 - 469) / 2 = 405 and (1024 - 279) /
    // 2 = 372.
    EXPECT_EQ(card.geometry(), QRect((1280 - 469) / 2, (1024 - 279) / 2, 469, 279));
    EXPECT_EQ(card.labTitle->text(), "BEGIN TURN");
    EXPECT_EQ(card.labCaptName->text(), "Captain Ilsa Varn");
    // The ship name "Defiant" is shown upper-cased.
    EXPECT_EQ(card.labShipName->text(), "DEFIANT");
    EXPECT_EQ(card.labPrompt->text(), "Prepare to begin the turn");
    EXPECT_EQ(card.cmdOk->text(), "OK");
}

// The card opens with the focus on OK, where Esc does nothing; once the card
// itself holds the focus (a click on it), Esc opens the options.
TEST_F(CardTest, EscOpensTheOptionsOnlyWhileTheCardHoldsTheFocus) {
    bool ran = false;
    shelltest::whenShown<BeginTurnCard>([&](BeginTurnCard& card) {
        ran = true;
        EXPECT_TRUE(QTest::qWaitForWindowActive(&card, kScreenShownLimitMs));
        QWidget* focused = QApplication::focusWidget();
        EXPECT_EQ(focused, card.cmdOk);
        // Falls back to the card when nothing holds the focus, so the key still has a target and
        // the remaining checks still run.
        QTest::keyClick(focused ? focused : &card, Qt::Key_Escape);
        EXPECT_TRUE(screens.calls.empty());
        EXPECT_TRUE(card.isVisible());

        // A click near the card's top-left corner gives the focus to the card itself rather than
        // to OK.
        QTest::mouseClick(&card, Qt::LeftButton, {}, QPoint(6, 6));
        EXPECT_EQ(QApplication::focusWidget(), &card);
        QTest::keyClick(&card, Qt::Key_Escape);
        EXPECT_EQ(screens.calls, std::vector<std::string>{"Options"});
        EXPECT_TRUE(card.isVisible());
        // Return closes the card, which makes `exec()` return with result 0.
        QTest::keyClick(&card, Qt::Key_Return);
    });
    BeginTurnCard card(g);
    card.exec();
    EXPECT_TRUE(ran);
    EXPECT_EQ(card.result(), 0);
    EXPECT_EQ(clicks(1), 0) << "the caller plays the closing click";
}

// The human power step shows the card through the shell before the power screen.
TEST_F(CardTest, TheShellShowsTheCardInTheHumanPowerStep) {
    shelltest::ScriptedDialogs dialogs;
    ShellEnv env{g, dialogs, ShellHooks{}};
    ShellScreens shell(env);
    shell.setTurnScreens(&screens);
    // Routes the game's screen calls through a real `ShellScreens`, with the fixture's screens as
    // its turn screens, so `subHumanPowerAllocation` takes the shell's path.
    g.svc.screens = &shell;
    bool cardFirst = false;
    shelltest::whenShown<BeginTurnCard>([&](BeginTurnCard& card) {
        card.cmdOk->click();
        // The power screen handler is registered only after OK is clicked on the card. `cardFirst`
        // can therefore be true only if the card came first, and one click has been played by
        // then.
        shelltest::whenShown<PowerScreen>([&](PowerScreen& power) {
            cardFirst = clicks(1) == 1;
            power.cmdConfirm->click();
        });
    });
    modMainModule::subHumanPowerAllocation(g, 1);
    EXPECT_TRUE(cardFirst);
}
