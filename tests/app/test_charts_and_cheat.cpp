// The rules-charts card and the debug ship viewer.
#include <QTest>

#include "app/screens/charts_screen.h"
#include "app/screens/cheat_viewer.h"
#include "report_test_support.h"
#include "shell/keys.h"

namespace {

using namespace reporttest;
using shelltest::whenShown;

// ---- the charts card ----------------------------------------------------------------

TEST(ChartsCard, FiringChartCellsComeFromTheToHitTable) {
    shelltest::app();
    // Range 1 has five rows, falling from 80% by 20 per row, and row 5 is empty.
    const QString a[] = {"80%", "60%", "40%", "20%", ""};
    for (int r = 1; r <= 5; ++r) EXPECT_EQ(charts::firingChartCell(1, r), a[r - 1]) << r;
    // Range 2 falls by 10 every two rows, from 50% to 10%, and row 11 is empty.
    const QString b[] = {"50%", "50%", "40%", "40%", "30%", "30%", "20%", "20%", "10%", "10%", ""};
    for (int r = 1; r <= 11; ++r) EXPECT_EQ(charts::firingChartCell(2, r), b[r - 1]) << r;
    // Range 25, row 24 still reads 10%, while range 26 lies past the table and gives an empty
    // cell.
    EXPECT_EQ(charts::firingChartCell(25, 24), "10%");
    EXPECT_EQ(charts::firingChartCell(26, 1), "");
}

TEST(ChartsCard, MovesPerPhaseTable) {
    // Each string holds one character per phase for that many moves, with '-' shown as NONE. For
    // 11 moves, "22322" gives 2+2+3+2+2 = 11, and each string's digits add up to its move count.
    const char* expected[15] = {"--1--", "-1-1-", "1-1-1", "11-11", "11111", "11211", "12121", "21212",
                                "22122", "22222", "22322", "23232", "32323", "33233", "33333"};
    for (int m = 1; m <= 15; ++m)
        for (int ph = 1; ph <= 5; ++ph) {
            const char c = expected[m - 1][ph - 1];
            EXPECT_EQ(charts::movesPerPhaseCell(m, ph), c == '-' ? QString("NONE") : QString(QChar(c)))
                << m << " moves, phase " << ph;
        }
}

TEST(ChartsCard, DamageChartsAndBridgeHits) {
    // On all three charts and all six shields, rolls 1 and 2 are fixed and rolls 3 to 10 must name
    // some result.
    for (int chart = 1; chart <= 3; ++chart)
        for (int shield = 1; shield <= 6; ++shield) {
            EXPECT_EQ(charts::damageChartCell(chart, shield, 1), "SHIELD GENERATOR");
            EXPECT_EQ(charts::damageChartCell(chart, shield, 2), "BEAM WEAPON");
            for (int roll = 3; roll <= 10; ++roll) EXPECT_FALSE(charts::damageChartCell(chart, shield, roll).isEmpty());
        }
    EXPECT_EQ(charts::damageChartCell(1, 5, 10), "ENGINEERING/C");
    EXPECT_EQ(charts::damageChartCell(3, 1, 9), "SENSORS");
    EXPECT_EQ(charts::bridgeHitCell(1), "Communications/Damage Control");
    EXPECT_EQ(charts::bridgeHitCell(8), "Reroll three times, divide roll by 2");
    EXPECT_EQ(charts::bridgeHitCell(10), "No effect");
}

struct ChartsScreenTest : ReportFixture {};

// The chart chosen on one opening is kept for the next. The first opening starts on chart C (3),
// and picking button index 1 selects B (2), which the second opening then shows.
TEST_F(ChartsScreenTest, ChartCIsShownFirstAndTheChoiceStaysBetweenOpenings) {
    whenShown<ChartsScreen>([&](ChartsScreen& c) {
        EXPECT_EQ(c.shownDamageChart(), 3);
        EXPECT_EQ(c.labDamageChartHeader->text(), "DAMAGE CHART C");
        // `cmdDamageChart` and `picDamageChart` are indexed from 0 for charts A to C, while
        // `shownDamageChart` counts from 1.
        QTest::mouseClick(c.cmdDamageChart[1], Qt::LeftButton);
        EXPECT_EQ(c.shownDamageChart(), 2);
        EXPECT_TRUE(c.picDamageChart[1]->isVisible());
        EXPECT_FALSE(c.picDamageChart[0]->isVisible() || c.picDamageChart[2]->isVisible());
        QTest::mouseClick(c.imgDoneButton, Qt::LeftButton);
    });
    screens.Charts();
    whenShown<ChartsScreen>([&](ChartsScreen& c) {
        EXPECT_EQ(c.shownDamageChart(), 2);
        EXPECT_EQ(c.labDamageChartHeader->text(), "DAMAGE CHART B");
        QTest::mouseClick(c.cmdDamageChart[0], Qt::LeftButton);
        EXPECT_EQ(c.labDamageChartHeader->text(), "DAMAGE CHART A");
        // Emitting `clicked` directly closes the card just as the mouse click does in the first
        // opening.
        c.imgDoneButton->clicked();
    });
    screens.Charts();
}

TEST_F(ChartsScreenTest, SpaceAndF5CloseEnterDoesNot) {
    // Each closer gets its own opening. Return and Escape must leave the card open on chart C, and
    // then the closer must hide it.
    for (Qt::Key closer : {Qt::Key_Space, Qt::Key_F5}) {
        whenShown<ChartsScreen>([&](ChartsScreen& c) {
            QTest::keyClick(&c, Qt::Key_Return);
            QTest::keyClick(&c, Qt::Key_Escape);
            EXPECT_TRUE(c.isVisible());
            EXPECT_EQ(c.shownDamageChart(), 3);
            QTest::keyClick(&c, closer);
            EXPECT_FALSE(c.isVisible());
        });
        screens.Charts();
    }
}

TEST_F(ChartsScreenTest, SharedKeyF5OpensTheCard) {
    ship(0);
    g.byMovingShip = 0;
    bool shown = false;
    whenShown<ChartsScreen>([&](ChartsScreen& c) {
        shown = true;
        QTest::keyClick(&c, Qt::Key_F5);
    });
    // F5 from the movement interface opens the charts card, and the handler closes it with F5
    // again so that this call returns.
    modMainModule::subHandleSharedKeys(g, keys::F5, 0, 0, KeyCaller::MovementInterface);
    EXPECT_TRUE(shown);
}

// ---- the debug ship viewer ----------------------------------------------------------------

struct CheatTest : ReportFixture {
    CheatTest() {
        // Ship 0 gets one beam and one torpedo, and ship 1 gets no weapons.
        ship(0).name("Alpha").beam(2, 3, 5).torp(2, 7, 4, 12);
        ship(1).name("Bare").hull(20);
    }
    // Collects only the first-column text of each viewer line.
    static QStringList texts(const CheatViewer& v) {
        QStringList out;
        for (const auto& l : v.lines()) out << l.text;
        return out;
    }
};

TEST_F(CheatTest, PagesWithoutWrappingAndTurnsTheHeaderGreyAfterTheFirstPage) {
    ShipTestAccess::byStatus_ShieldGenerator(g.Ships[0])[2] = 2;
    ShipTestAccess::CurBeamPwr(g.Ships[0])[0] = 4;
    whenShown<CheatViewer>([&](CheatViewer& v) {
        EXPECT_EQ(v.windowTitle(), "Cheat Screen");
        EXPECT_EQ(v.cheatShip(), 0);
        const auto& l = v.lines();
        // Ship 0 shows 18 lines and the unarmed ship 1 shows 16, so the beam and the torpedo add
        // one line each.
        ASSERT_EQ(l.size(), 18u);
        EXPECT_EQ(l[0].text, "Number       0");
        EXPECT_EQ(l[2].text, "Ship Name    Alpha");
        EXPECT_EQ(l[0].colour, QColor(Qt::white));
        EXPECT_EQ(l[7].colour, QColor(0, 128, 0));      // shield 2: working generator
        EXPECT_EQ(l[8].colour, QColor(192, 192, 192));  // shield 3: damaged generator
        EXPECT_EQ(l[12].text, "Beam 1");
        EXPECT_EQ(l[12].nextColumn, "       4");
        EXPECT_EQ(l[13].text, "Torp 1");
        EXPECT_EQ(l[14].text, "Status       0");
        EXPECT_EQ(l[16].text, "Scanner Status 0");

        // Prev on the first slot stays on ship 0 without wrapping, yet the header has already
        // turned grey.
        QTest::mouseClick(v.cmdPrev, Qt::LeftButton);  // slot 0: the same ship again
        EXPECT_EQ(v.cheatShip(), 0);
        EXPECT_EQ(v.lines()[0].colour, QColor(192, 192, 192));
        QTest::mouseClick(v.cmdNext, Qt::LeftButton);
        EXPECT_EQ(v.cheatShip(), 1);
        QTest::mouseClick(v.cmdNext, Qt::LeftButton);  // the last slot stays
        EXPECT_EQ(v.cheatShip(), 1);
        // No weapons: header, shields and status lines only.
        EXPECT_EQ(v.lines().size(), 16u);
        EXPECT_EQ(texts(v)[2], "Ship Name    Bare");
        QTest::mouseClick(v.cmdDone, Qt::LeftButton);
    });
    // Runs the viewer. The handler above closes it with Done, so this call returns.
    screens.Cheat();
    // Each opening starts again at ship 0 in white.
    whenShown<CheatViewer>([&](CheatViewer& v) {
        EXPECT_EQ(v.cheatShip(), 0);
        EXPECT_EQ(v.lines()[0].colour, QColor(Qt::white));
        // Closing the window also ends the viewer, so the second `Cheat` call returns.
        v.close();  // the close box unloads it too
    });
    screens.Cheat();
}

TEST_F(CheatTest, SharedKeyF11NeedsAModifier) {
    g.byFiringShip = 0;
    int opened = 0;
    whenShown<CheatViewer>([&](CheatViewer& v) {
        ++opened;
        v.cmdDone->click();
    });
    // F11 with the Ctrl mask, sent from the target chooser, opens the viewer exactly once.
    modMainModule::subHandleSharedKeys(g, keys::F11, keys::CtrlMask, 0, KeyCaller::ChooseTarget);
    EXPECT_EQ(opened, 1);
}

}  // namespace
