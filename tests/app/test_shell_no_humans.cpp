// The no-humans-left box, alone and from the victory check.
#include <QTest>

#include "app/shell/no_humans_box.h"
#include "app/shell/options_screen.h"
#include "shell/victory.h"
#include "shell_test_support.h"

namespace {

using namespace shelltest;

struct NoHumansTest : ShellFixture {};

// Each case checks the box's captions and its centring at 472x280. OBSERVE first shows an options
// screen, closed with its Command1, so it costs one more click than END GAME.
TEST_F(NoHumansTest, EachButtonReturnsItsChoice) {
    const std::pair<bool, NoHumansChoice> cases[] = {{true, NoHumansChoice::Observe},
                                                     {false, NoHumansChoice::EndGame}};
    for (const auto& [observe, expected] : cases) {
        const int before = clicks();
        // observe is copied by an init-capture because C++17 lambdas cannot capture a structured
        // binding.
        whenShown<NoHumansBox>([&, observe = observe](NoHumansBox& b) {
            EXPECT_EQ(b.size(), QSize(472, 280));
            EXPECT_EQ(b.Label1[0]->text(), "All human controllers are destroyed!");
            EXPECT_EQ(b.labVictor->text(), "Would you like to end the simulation or observe");
            EXPECT_EQ(b.Label1[1]->text(), "the remainder of the battle?");
            EXPECT_EQ(b.cmdNegative->text(), "END GAME");
            EXPECT_EQ(b.cmdAffirm->text(), "OBSERVE");
            EXPECT_EQ(b.pos(), QPoint((g.iScreenWidthPx - 472) / 2, (g.iScreenHeightPx - 280) / 2));
            if (observe)
                whenShown<OptionsScreen>([&](OptionsScreen& o) { QTest::mouseClick(o.Command1, Qt::LeftButton); });
            QTest::mouseClick(observe ? b.cmdAffirm : b.cmdNegative, Qt::LeftButton);
        });
        EXPECT_EQ(screens.NoHumansLeft(), expected);
        EXPECT_EQ(clicks(), before + (observe ? 2 : 1));  // closing clicks (and the options' CANCEL)
    }
}

// Each label's text, measured in its own font, must fit inside the label's width.
TEST_F(NoHumansTest, TheQuestionIsPrintedInOneSizeAndFits) {
    NoHumansBox b(env);
    // The two lines of the question are one sentence.
    EXPECT_EQ(b.labVictor->font().pixelSize(), b.Label1[1]->font().pixelSize());
    for (QLabel* l : {b.Label1[0], b.labVictor, b.Label1[1]})
        EXPECT_LE(QFontMetrics(l->font()).horizontalAdvance(l->text()), l->width()) << l->text().toStdString();
}

// close(), Esc and Return all leave the box visible; only a button ends it.
TEST_F(NoHumansTest, TheBoxCannotBeClosedWithoutAChoice) {
    whenShown<NoHumansBox>([&](NoHumansBox& b) {
        b.close();
        QTest::keyClick(&b, Qt::Key_Escape);
        QTest::keyClick(&b, Qt::Key_Return);
        EXPECT_TRUE(b.isVisible());
        QTest::mouseClick(b.cmdNegative, Qt::LeftButton);
    });
    EXPECT_EQ(screens.NoHumansLeft(), NoHumansChoice::EndGame);
}

// Ship 0 is the only human, on side 0, with Status 8. Two sides each have one ship left, and the
// game starts in mode 0.
struct LastHumanLost : NoHumansTest {
    LastHumanLost() {
        g.byGameMode = 0;
        g.byNumSides = 2;
        g.bySideShipsLeft[0] = 1;
        g.bySideShipsLeft[1] = 1;
        ShipFixture(g, 0).side(0).human().ship().Status = 8;
        ShipFixture(g, 1).side(0);
        ShipFixture(g, 2).side(1);
    }
};

// The victory check raises the box. OBSERVE shows the options with chkShowStatus visible while the
// box is still up and running, then switches to mode 1 without ending the game.
TEST_F(LastHumanLost, ObserveGoesOnInObserveModeAfterTheOptionsShownOverTheBox) {
    int options = 0;
    whenShown<NoHumansBox>([&](NoHumansBox& b) {
        whenShown<OptionsScreen>([&](OptionsScreen& o) {
            ++options;
            EXPECT_TRUE(o.chkShowStatus->isVisible());
            EXPECT_TRUE(b.isVisible());  // the box closes after the options
            EXPECT_TRUE(b.isRunning());
            QTest::mouseClick(o.Command1, Qt::LeftButton);
        });
        QTest::mouseClick(b.cmdAffirm, Qt::LeftButton);
    });
    modMainModule::subCheckForVictory(g);
    EXPECT_EQ(g.byGameMode, 1);
    EXPECT_FALSE(g.bGameOver);
    EXPECT_EQ(options, 1);
}

// END GAME sets bGameOver and leaves the mode at 0.
TEST_F(LastHumanLost, EndGameEndsTheGame) {
    whenShown<NoHumansBox>([&](NoHumansBox& b) { QTest::mouseClick(b.cmdNegative, Qt::LeftButton); });
    modMainModule::subCheckForVictory(g);
    EXPECT_TRUE(g.bGameOver);
    EXPECT_EQ(g.byGameMode, 0);
}

}  // namespace
