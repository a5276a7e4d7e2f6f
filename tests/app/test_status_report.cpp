// The status report: opened through the shell's screens for byStatusReportShip.
#include <QTest>

#include "app/shell/options_screen.h"
#include "report_test_support.h"
#include "shell/keys.h"

namespace {

using namespace reporttest;
using namespace modFormsShared;
using shelltest::whenShown;

struct StatusReportTest : ReportFixture {
    StatusReportTest() {
        ship(0).name("Alpha");
        ShipFixture b = ship(1).name("Valiant");
        // Three beams and two torpedoes all carry the same type name, so their rows differ only by
        // the power and status set below.
        b.beam(15, 3, 5, 0, 0, 0, "Phaser").beam(2, 3, 5, 0, 0, 0, "Phaser").beam(8, 3, 5, 0, 0, 0, "Phaser");
        b.torp(2, 7, 4, 12, "Photon").torp(8, 7, 4, 12, "Photon");
        ShipClass& s = b.ship();
        // Only beam row 0 gets power; rows 1 and 2 keep zero power, which the report prints as a
        // grey "-0-".
        ShipTestAccess::CurBeamPwr(s)[0] = 5;
        ShipTestAccess::byStatus_Beam(s)[1] = 2;  // damaged, unpowered
        ShipTestAccess::byStatus_Beam(s)[2] = 3;  // inoperative, unpowered
        // Torpedo row 1 is armed with 4, while row 0 stays unarmed and so prints "-0-".
        ShipTestAccess::CurTorpPwr(s)[1] = 4;     // armed
        // Selects ship index 1, so the report opens on Valiant; the tests expect its name
        // upper-cased as "VALIANT".
        g.byStatusReportShip = 1;
    }
};

// The callback runs while the report is shown. The confirm click closes it so that
// screens.StatusReport() returns, and `seen` proves the callback ran at all.
TEST_F(StatusReportTest, ShowsTheSelectedShipWithItsPowerColumnAndClosesWithDone) {
    bool seen = false;
    whenShown<StatusReportScreen>([&](StatusReportScreen& r) {
        seen = true;
        StatusControls& c = r.controls();
        EXPECT_EQ(c.ShipNameLabel->text(), "VALIANT");
        // printedAt takes a column head and a row index. A powered value is padded to three
        // characters, " 5 ", the same width as "-0-".
        EXPECT_EQ(printedAt(r, c.labHeader_BeamMax, 0), QStringList{" 5 "});
        EXPECT_EQ(printedColourAt(r, c.labHeader_BeamMax, 0), paleYellow());
        // Unpowered beams show "-0-" in grey and keep their rows whatever their status.
        for (int row : {1, 2}) {
            EXPECT_EQ(printedAt(r, c.labHeader_BeamMax, row), QStringList{"-0-"});
            EXPECT_EQ(printedColourAt(r, c.labHeader_BeamMax, row), grey());
            EXPECT_EQ(printedAt(r, c.labHeader_BeamType, row), QStringList{"Phaser"});
        }
        EXPECT_EQ(printedAt(r, c.labHeader_BeamStatus, 1), QStringList{"DAMAGED"});
        EXPECT_EQ(printedAt(r, c.labHeader_BeamStatus, 2), QStringList{"INOPERATIVE"});
        EXPECT_EQ(printedAt(r, c.labHeader_TorpPwr, 0), QStringList{"-0-"});
        EXPECT_EQ(printedAt(r, c.labHeader_TorpPwr, 1), QStringList{" 4 "});
        EXPECT_EQ(printedColourAt(r, c.labHeader_TorpPwr, 1), paleYellow());
        EXPECT_EQ(printedAt(r, c.labHeader_TorpArc, 1), QStringList{"A"});
        QTest::mouseClick(r.cmdConfirm, Qt::LeftButton);
    });
    // Returns only once the report has been closed from inside the callback.
    screens.StatusReport();
    EXPECT_TRUE(seen);
    EXPECT_FALSE(screens.statusReport().isVisible());
    // The confirm click is the only click counted.
    EXPECT_EQ(shipClicks(), 1);
}

// The report rereads the selected ship each time it opens: the second opening switches ship and
// hull and must show both.
TEST_F(StatusReportTest, EveryOpeningRefillsThePageFromTheShip) {
    auto readAndClose = [&](QString& name, QString& hull) {
        whenShown<StatusReportScreen>([&](StatusReportScreen& r) {
            name = r.controls().ShipNameLabel->text();
            hull = r.controls().CurHullLabel->text();
            // F1 at the report is what closes it here.
            QTest::keyClick(&r, Qt::Key_F1);
        });
        screens.StatusReport();
    };
    QString name, hull;
    readAndClose(name, hull);
    EXPECT_EQ(name, "VALIANT");
    g.byStatusReportShip = 0;
    g.Ships[0].CurHull = 17;
    readAndClose(name, hull);
    EXPECT_EQ(name, "ALPHA");
    EXPECT_EQ(hull, "17");
    // The printed tables are those of the ship shown now: Alpha has no weapons.
    EXPECT_TRUE(screens.statusReport().surface().printed().empty());
}

// Esc opens the options screen nested inside the report. Command1 closes it, and the report must
// still be visible and show the hull changed meanwhile.
TEST_F(StatusReportTest, SpaceClosesAndEscOpensTheOptionsAndRefillsAfterwards) {
    whenShown<StatusReportScreen>([&](StatusReportScreen& r) {
        // Focus makes the key clicks reach the report.
        r.setFocus();
        whenShown<OptionsScreen>([&](OptionsScreen& o) {
            g.Ships[1].CurHull = 9;  // changes while the options are open
            QTest::mouseClick(o.Command1, Qt::LeftButton);
        });
        QTest::keyClick(&r, Qt::Key_Escape);
        EXPECT_TRUE(r.isVisible());
        EXPECT_EQ(r.controls().CurHullLabel->text(), "9");
        QTest::keyClick(&r, Qt::Key_Space);
    });
    screens.StatusReport();
    // One click for Esc and one for Space.
    EXPECT_EQ(shipClicks(), 2);  // every key at the report clicks
}

TEST_F(StatusReportTest, CentredOnALargerDisplay) {
    // On 1280 by 1024 the expected offset is (1280−1024)/2 = 128 and (1024−768)/2 = 128; at 1024
    // by 768 the report sits at the origin.
    for (auto [w, h, at] : {std::tuple{1280, 1024, QPoint(128, 128)}, std::tuple{1024, 768, QPoint(0, 0)}}) {
        // The screen size fields are 16-bit, hence the casts.
        g.iScreenWidthPx = static_cast<int16_t>(w);
        g.iScreenHeightPx = static_cast<int16_t>(h);
        QPoint pos;
        whenShown<StatusReportScreen>([&](StatusReportScreen& r) {
            pos = r.pos();
            r.cmdConfirm->click();
        });
        screens.StatusReport();
        EXPECT_EQ(pos, at);
    }
}

TEST_F(StatusReportTest, SharedKeyF1HidesTheCallerAndShowsTheCurrentShip) {
    g.byFiringShip = 0;
    QString name;
    whenShown<StatusReportScreen>([&](StatusReportScreen& r) {
        name = r.controls().ShipNameLabel->text();
        r.cmdConfirm->click();
    });
    // The shared-key handler, called with F1 from the announce-fire caller, must point
    // byStatusReportShip at byFiringShip (0) and open the report on Alpha.
    modMainModule::subHandleSharedKeys(g, keys::F1, 0, 0, KeyCaller::HumanAnnounceFire);
    EXPECT_EQ(name, "ALPHA");
    EXPECT_EQ(g.byStatusReportShip, 0);
}

}  // namespace
