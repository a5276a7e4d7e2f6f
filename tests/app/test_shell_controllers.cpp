// The controller screen: its rows, the controller buttons, names, DONE and Esc.
#include <QTest>

#include "app/shell/controller_screen.h"
#include "app/shell/options_screen.h"
#include "shell_test_support.h"

namespace {

using namespace shelltest;

// Fixture helpers: ships fills the game's ship table, buttonColour reads a button's painted fill,
// and run execs the screen with a scripted action.
struct ControllerTest : ShellFixture {
    // Builds n ships on alternating sides 0 and 1, named by their index and all marked with
    // Controller 1, so that the tests can see the screen reset the controllers.
    void ships(int n) {
        for (int i = 0; i < n; ++i) {
            ShipFixture(g, static_cast<uint8_t>(i)).side(static_cast<uint8_t>(i % 2)).name("Ship" + std::to_string(i));
            g.Ships[i].ClassName = "Class" + std::to_string(i);
            g.Ships[i].CaptName = "Capt" + std::to_string(i);
            g.Ships[i].Controller = 1;
        }
        // Ship 0 sits on side 0, so its row must show red: test OneRowPerShip looks for
        // QColor(255, 0, 0) in the row's stylesheet.
        g.ScenarioData.SideColor[0] = 0x0000FF;  // red, &HBBGGRR
        g.ScenarioData.SideColor[1] = 0xFF0000;  // blue
    }
    // Samples the pixel 4 px in from the left edge at half height, which lands on the button's
    // fill and not on its centred text.
    static QColor buttonColour(QPushButton* b) {
        const QImage img = b->grab().toImage();
        return img.pixelColor(4, img.height() / 2);
    }
    // The action is registered before exec, so it runs once the modal screen shows. The value
    // returned is exec's result, which is 1 after DONE.
    int run(std::function<void(ControllerScreen&)> act) {
        ControllerScreen s(env);
        whenShown<ControllerScreen>(act);
        return s.exec();
    }
};

// Building the screen alone makes slot zero HUMAN and every other ship COMPUTER, overriding the 1
// that ships set.
TEST_F(ControllerTest, OneRowPerShipWithSlotZeroHuman) {
    ships(3);
    ControllerScreen s(env);
    ASSERT_EQ(s.cmdHuman.size(), 3u);
    EXPECT_EQ(g.Ships[0].Controller, 1);
    EXPECT_EQ(g.Ships[1].Controller, 0);
    EXPECT_EQ(g.Ships[2].Controller, 0);
    // Rows are numbered from 1, so row index 1 shows "2".
    EXPECT_EQ(s.labNumber[1]->text(), "2");
    EXPECT_EQ(s.labClassName[2]->text(), "Class2");
    EXPECT_EQ(s.tbShipName[1]->text(), "Ship1");
    EXPECT_EQ(s.tbCaptName[1]->text(), "Capt1");
    EXPECT_EQ(s.cmdComputer[0]->text(), "COMPUTER");
    EXPECT_EQ(s.cmdHuman[0]->text(), "HUMAN");
    EXPECT_EQ(s.cmdConfirm->text(), "DONE");
    EXPECT_EQ(buttonColour(s.cmdHuman[0]), ControllerScreen::kChosen);
    EXPECT_EQ(buttonColour(s.cmdComputer[0]), ControllerScreen::kUnchosen);
    EXPECT_EQ(buttonColour(s.cmdComputer[1]), ControllerScreen::kChosen);
    // Side colours from the scenario.
    EXPECT_TRUE(s.labNumber[0]->styleSheet().contains(QColor(255, 0, 0).name()));
    EXPECT_TRUE(s.labClassName[1]->styleSheet().contains(QColor(0, 0, 255).name()));
}

TEST_F(ControllerTest, TwentyRowsStayAboveDone) {
    ships(20);
    ControllerScreen s(env);
    ASSERT_EQ(s.cmdComputer.size(), 20u);
    // The rows start at y = 70 and step by 27 px, so row 19 sits at 70 + 27 × 19 = 583, still
    // above DONE.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(s.cmdComputer[i]->y(), 70 + 27 * i);
    EXPECT_EQ(s.cmdComputer[19]->y(), 583);
    EXPECT_LT(s.cmdComputer[19]->geometry().bottom(), s.cmdConfirm->y());
}

TEST_F(ControllerTest, ButtonsSetControllersAndDoneCopiesTheNames) {
    ships(3);
    const int r = run([&](ControllerScreen& s) {
        QTest::mouseClick(s.cmdComputer[0], Qt::LeftButton);
        QTest::mouseClick(s.cmdHuman[2], Qt::LeftButton);
        EXPECT_EQ(buttonColour(s.cmdComputer[0]), ControllerScreen::kChosen);
        EXPECT_EQ(buttonColour(s.cmdHuman[0]), ControllerScreen::kUnchosen);
        s.tbShipName[1]->selectAll();
        QTest::keyClicks(s.tbShipName[1], "Vigilant");
        s.tbCaptName[2]->clear();  // an empty name is accepted
        EXPECT_EQ(g.Ships[1].ShipName, "Ship1");  // names change only on DONE
        QTest::mouseClick(s.cmdConfirm, Qt::LeftButton);
    });
    EXPECT_EQ(r, 1);
    // Ship 1 was made COMPUTER when the screen was built, and no click changed it.
    EXPECT_EQ(g.Ships[0].Controller, 0);
    EXPECT_EQ(g.Ships[1].Controller, 0);
    EXPECT_EQ(g.Ships[2].Controller, 1);
    EXPECT_EQ(g.Ships[1].ShipName, "Vigilant");
    EXPECT_EQ(g.Ships[2].CaptName, "");
    // Row 0's fields were never edited, so DONE copies back the same names.
    EXPECT_EQ(g.Ships[0].ShipName, "Ship0");
    EXPECT_EQ(g.Ships[0].CaptName, "Capt0");
    EXPECT_EQ(clicks(), 1);  // closing clicks
}

TEST_F(ControllerTest, EnterInANameFieldPressesDone) {
    ships(1);
    run([&](ControllerScreen& s) {
        s.tbShipName[0]->setFocus();
        s.tbShipName[0]->selectAll();
        QTest::keyClicks(s.tbShipName[0], "Lone");
        // Return in a name field ends the screen as DONE does: the typed name is copied back
        // without any click on DONE.
        QTest::keyClick(s.tbShipName[0], Qt::Key_Return);
    });
    EXPECT_EQ(g.Ships[0].ShipName, "Lone");
    EXPECT_EQ(g.Ships[0].Controller, 1);
}

TEST_F(ControllerTest, EscOpensTheOptionsOnlyWhenTheScreenHasTheFocus) {
    ships(2);
    int optionsShown = 0;
    run([&](ControllerScreen& s) {
        s.tbShipName[0]->setFocus();
        QTest::keyClick(s.tbShipName[0], Qt::Key_Escape);  // a control holds the focus: nothing
        // Registered before the second Esc; it counts the opening and closes the options with
        // Command1.
        whenShown<OptionsScreen>([&](OptionsScreen& o) {
            ++optionsShown;
            QTest::mouseClick(o.Command1, Qt::LeftButton);
        });
        // With the screen itself holding the focus, and no control holding it, the Esc opens the
        // options.
        s.setFocus();
        QTest::keyClick(&s, Qt::Key_Escape);
        EXPECT_EQ(optionsShown, 1);
        EXPECT_TRUE(s.isVisible());
        QTest::mouseClick(s.cmdConfirm, Qt::LeftButton);
    });
    // Still 1 after the screen ends, so the earlier Esc in the name field opened nothing.
    EXPECT_EQ(optionsShown, 1);
}

}  // namespace
