// The sensors report: what the viewer (byScannerShip) knows of the shown ship.
#include <QTest>
#include <array>

#include "app/screens/sensors_report.h"
#include "app/kit/widgets.h"
#include "app/shell/options_screen.h"
#include "caption_test_support.h"
#include "report_test_support.h"

namespace {

using namespace reporttest;
using namespace modFormsShared;
using shelltest::whenShown;

// Expected hull-meter colour for a known target at 45 of 100 hull; it is compared exactly, so it
// must track the report's meter palette.
const QColor kDarkRed(189, 0, 0);
// Face of the target button when it is not red (a friend, or a ship that can be set as target);
// showsFace compares against it with a tolerance.
const QColor kButtonFace(189, 192, 236);

// The face the target button shows, read from its rendered image beside its edge.
bool showsFace(QPushButton* b, const QColor& face) {
    // Pixel (4, 20) lies inside the button's edge and away from its centred caption. Each channel
    // may differ by under 12 to allow for style shading: a sample of (180, 190, 240) matches
    // kButtonFace, since the differences are 9, 2 and 4.
    const QColor c = b->grab().toImage().pixelColor(4, 20);
    return std::abs(c.red() - face.red()) < 12 && std::abs(c.green() - face.green()) < 12 &&
           std::abs(c.blue() - face.blue()) < 12;
}

// Five ships: 0 and 1 share the viewer's side 0, and 2 to 4 are on side 1. Ship 3 has Status 2,
// which the paging tests below expect to be skipped as a wreck. Only Raider is given a beam and a
// torpedo, so the weapon rows are checked on ship 2.
struct SensorsReportTest : ReportFixture {
    SensorsReportTest() {
        ship(0, 0).name("Viewer");
        ship(1, 0).name("Friend");
        ShipFixture e = ship(2, 1).name("Raider");
        e.beam(15, 3, 5, 0, 0, 0, "Disruptor").torp(2, 7, 4, 12, "Plasma");
        ship(3, 1).name("Wreck").ship().Status = 2;
        ship(4, 1).name("Hunter");
        // Ship 0 is the viewer; it is the first index v of every [v][t] last-known and knows table
        // below.
        g.byScannerShip = 0;
        // Set-up gives every pair the full values as last known.
        for (int v = 0; v < 5; ++v)
            for (int t = 0; t < 5; ++t) {
                // Every viewer and target pair starts at full hull, full power and 100% crew. A
                // test that wants a different last-known value overrides one pair, for example
                // iLastKnownCrew[0][2] = 70.
                g.iLastKnownHull[v][t] = g.Ships[t].MaxHull;
                g.iLastKnownPower[v][t] = g.Ships[t].MaxPower;
                g.iLastKnownCrew[v][t] = 100;
            }
    }
    // Sets all seven knowledge flags of viewer v about target t. Call it before open, or follow it
    // with SetupScreen, for the page to show true values.
    void knowAll(uint8_t v, uint8_t t) {
        g.bKnowsHull[v][t] = g.bKnowsPower[v][t] = g.bKnowsCrew[v][t] = g.bKnowsShields[v][t] = true;
        g.bKnowsBeams[v][t] = g.bKnowsTorps[v][t] = g.bKnowsSystems[v][t] = true;
    }
    // Opens the report, runs `act` on it, closes it with DONE.
    void open(const std::function<void(SensorsReportScreen&)>& act) {
        // The hook must be registered before ScannersReport shows the screen. DONE is clicked only
        // if act left the report open, since some tests close it themselves with Space or F2.
        whenShown<SensorsReportScreen>([act](SensorsReportScreen& r) {
            act(r);
            if (r.isVisible()) QTest::mouseClick(r.cmdDone, Qt::LeftButton);
        });
        screens.ScannersReport();
    }
};

// No ScannerTargetID is set, so the report opens on the viewer itself. The button is disabled yet
// still painted red, with a greyed caption.
TEST_F(SensorsReportTest, AViewerWithoutTargetSeesItselfLocked) {
    open([&](SensorsReportScreen& r) {
        EXPECT_EQ(r.shownShip(), 0);
        EXPECT_EQ(r.controls().ShipNameLabel->text(), "VIEWER");
        EXPECT_EQ(r.cmdTargetIndicator->text(), "LOCKED");
        EXPECT_EQ(r.targetIndicatorColour(), red());
        EXPECT_FALSE(r.cmdTargetIndicator->isEnabled());
        EXPECT_TRUE(showsFace(r.cmdTargetIndicator, red()));  // disabled, still red
        EXPECT_TRUE(captiontest::showsGreyedCaption(r.cmdTargetIndicator));
    });
}

TEST_F(SensorsReportTest, NextPagesThroughShipsInPlayAndMarksFriends) {
    open([&](SensorsReportScreen& r) {
        // Next steps 0 to 1 to 2, skips the wreck at 3 to reach 4, then passes over the viewer at
        // 0 to reach 1. Previous from 1 likewise skips 0 and lands on 4.
        QTest::mouseClick(r.cmdNext, Qt::LeftButton);
        EXPECT_EQ(r.shownShip(), 1);
        EXPECT_EQ(r.cmdTargetIndicator->text(), "FRIEND");
        EXPECT_FALSE(r.cmdTargetIndicator->isEnabled());
        EXPECT_TRUE(showsFace(r.cmdTargetIndicator, kButtonFace));
        EXPECT_TRUE(captiontest::showsGreyedCaption(r.cmdTargetIndicator));
        QTest::mouseClick(r.cmdNext, Qt::LeftButton);
        EXPECT_EQ(r.shownShip(), 2);
        EXPECT_EQ(r.cmdTargetIndicator->text(), "SET AS SENSOR TARGET");
        EXPECT_TRUE(r.cmdTargetIndicator->isEnabled());
        EXPECT_TRUE(showsFace(r.cmdTargetIndicator, kButtonFace));
        QTest::mouseClick(r.cmdNext, Qt::LeftButton);
        EXPECT_EQ(r.shownShip(), 4);  // the wreck is skipped
        QTest::mouseClick(r.cmdNext, Qt::LeftButton);
        EXPECT_EQ(r.shownShip(), 1);  // wraps past the viewer
        QTest::mouseClick(r.cmdPrevious, Qt::LeftButton);
        EXPECT_EQ(r.shownShip(), 4);  // from slot 1 back over 0 (the viewer) to the last
    });
    // Four NEXT clicks, one PREVIOUS click and DONE make six.
    EXPECT_EQ(shipClicks(), 6);  // and DONE
}

TEST_F(SensorsReportTest, WithNothingKnownThePageShowsLastKnownValuesAndUnknowns) {
    // With a target set but no knows flag, the page must show the last-known tables, not these
    // true values.
    g.Ships[2].CurHull = 11;  // the real values are not shown
    g.Ships[2].Casualties = 60;
    g.iLastKnownCrew[0][2] = 70;
    g.iLastKnownPower[0][2] = -4;
    g.Ships[0].ScannerTargetID = 2;
    open([&](SensorsReportScreen& r) {
        StatusControls& c = r.controls();
        EXPECT_EQ(c.ShipNameLabel->text(), "RAIDER");
        EXPECT_EQ(c.ShipClassLabel->text(), "Lancer Class  ");
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(c.ShieldLabel[i]->text(), "---");
            EXPECT_EQ(c.labShieldStatus[i]->text(), "UNKNOWN");
            EXPECT_EQ(foreColour(c.labShieldStatus[i]), grey());
        }
        // The last-known hull is MaxHull from set-up, so the meter is full at 100 characters and
        // drawn grey.
        EXPECT_EQ(c.CurHullLabel->text(), "40");  // full at set-up
        EXPECT_EQ(c.MaxHullLabel->text(), "/40");
        EXPECT_EQ(c.labHullMeter->text().size(), 100);
        EXPECT_EQ(foreColour(c.labHullMeter), grey());
        // A last-known crew of 70 gives a 70-character crew meter.
        EXPECT_EQ(c.CurCrewLabel->text(), "70%");
        EXPECT_EQ(c.labCrewMeter->text().size(), 70);
        // A negative last-known power is printed as it is, leaves the engine meter empty and keeps
        // its sign in the percentage.
        EXPECT_EQ(c.CurPwrLabel->text(), "-4");
        EXPECT_EQ(c.labEnginesMeter->text(), "");
        EXPECT_EQ(c.labEnginesPercent->text(), "-13%");
        // The five system boxes are all grey while their state is unknown.
        for (ShapeBox* b : {c.shpSensors, c.shpCommunications, c.shpSPG, c.shpWPG, c.shpMPC})
            EXPECT_EQ(b->fillColour(), grey());
        // Beam type and arc are printed even when unknown; only max power and status turn into "?"
        // and a grey UNKNOWN.
        EXPECT_EQ(printedAt(r, c.labHeader_BeamType, 0), QStringList{"Disruptor"});
        EXPECT_EQ(printedAt(r, c.labHeader_BeamArc, 0), QStringList{"FPSA"});
        EXPECT_EQ(printedAt(r, c.labHeader_BeamMax, 0), QStringList{"?"});
        EXPECT_EQ(printedAt(r, c.labHeader_BeamStatus, 0), QStringList{"UNKNOWN"});
        EXPECT_EQ(printedColourAt(r, c.labHeader_BeamStatus, 0), grey());
        EXPECT_EQ(printedAt(r, c.labHeader_TorpPwr, 0), QStringList{"?"});
        EXPECT_EQ(printedAt(r, c.labHeader_TorpStatus, 0), QStringList{"UNKNOWN"});
    });
}

// The panel behind a label and the text drawn on it, read from the rendered page:
// the text is the pixel that stands out most from the panel.
struct OnPanel {
    QColor panel, text;
};
OnPanel renderedOnPanel(SensorsReportScreen& r, QLabel* l) {
    // Grabs the label's rectangle from the report rather than the label alone, so the panel behind
    // it is included. The panel colour is sampled 2 pixels in from the left edge at mid-height,
    // which assumes that spot is padding.
    const QImage img = r.grab(l->geometry()).toImage();
    OnPanel out{img.pixelColor(2, img.height() / 2), QColor()};
    double best = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (const double c = widgets::contrast(img.pixelColor(x, y), out.panel); c > best) {
                best = c;
                out.text = img.pixelColor(x, y);
            }
    return out;
}

// Casualties of 30 make the known crew 70%, the same as the last-known 70. The crew label
// therefore differs only in colour between the two renderings.
TEST_F(SensorsReportTest, LastKnownPercentagesReadOnTheirPanelAndDifferFromKnownOnes) {
    g.Ships[0].ScannerTargetID = 2;
    g.Ships[2].Casualties = 30;
    g.iLastKnownCrew[0][2] = 70;
    open([&](SensorsReportScreen& r) {
        StatusControls& c = r.controls();
        const std::array<QLabel*, 3> labels = {c.CurCrewLabel, c.labHullPercent, c.labEnginesPercent};
        std::array<OnPanel, 3> lastKnown, known;
        // Read before knowAll, while the page still shows last-known values.
        for (size_t i = 0; i < 3; ++i) lastKnown[i] = renderedOnPanel(r, labels[i]);
        knowAll(0, 2);
        // SetupScreen redraws the same page with the new knowledge, without reopening the report.
        r.SetupScreen();
        for (size_t i = 0; i < 3; ++i) known[i] = renderedOnPanel(r, labels[i]);
        for (size_t i = 0; i < 3; ++i) {
            const std::string name = labels[i]->objectName().toStdString() + " " + labels[i]->text().toStdString();
            EXPECT_GE(widgets::contrast(lastKnown[i].text, lastKnown[i].panel), 4.5) << name;
            EXPECT_GE(widgets::contrast(known[i].text, known[i].panel), 4.5) << name;
            // Not a second white: a clear hue, far from the known value's colour.
            const QColor a = lastKnown[i].text, b = known[i].text;
            EXPECT_GE(a.hsvSaturationF(), 0.4) << name;
            // The summed channel difference must reach 120. For example, yellow (255, 255, 0)
            // against white differs by 255.
            EXPECT_GE(std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()), 120)
                << name;
        }
    });
}

TEST_F(SensorsReportTest, AKnownShipShowsItsTrueValues) {
    knowAll(0, 2);
    ShipClass& e = g.Ships[2];
    // MaxHull 100 and CurHull 45 give "45", "45%" and a 45-character meter. Casualties of 20 give
    // 80% crew.
    e.MaxHull = 100;
    e.CurHull = 45;
    e.Casualties = 20;
    // Status 2 is expected to show as an orange SPG box, and torpedo status 2 as DAMAGED.
    e.byStatus_SPG = 2;
    ShipTestAccess::CurBeamPwr(e)[0] = 3;
    ShipTestAccess::byStatus_Torp(e)[0] = 2;
    ShipTestAccess::Shield(e)[1] = 12;
    // Shield generator 3 at status 3 reads INOPERATIVE, while shield 1 with its value of 12 reads
    // OPERATIONAL.
    ShipTestAccess::byStatus_ShieldGenerator(e)[3] = 3;
    g.Ships[0].ScannerTargetID = 2;
    open([&](SensorsReportScreen& r) {
        StatusControls& c = r.controls();
        EXPECT_EQ(c.CurHullLabel->text(), "45");
        EXPECT_EQ(c.labHullPercent->text(), "45%");
        EXPECT_EQ(c.labHullMeter->text().size(), 45);
        EXPECT_EQ(foreColour(c.labHullMeter), kDarkRed);
        EXPECT_EQ(foreColour(c.CurHullLabel), QColor(Qt::white));
        EXPECT_EQ(c.CurCrewLabel->text(), "80%");
        EXPECT_EQ(foreColour(c.labCrewMeter), yellow());
        EXPECT_EQ(c.ShieldLabel[1]->text(), "12");
        EXPECT_EQ(c.labShieldStatus[1]->text(), "OPERATIONAL");
        EXPECT_EQ(c.labShieldStatus[3]->text(), "INOPERATIVE");
        EXPECT_EQ(c.shpSPG->fillColour(), orange());
        EXPECT_EQ(printedAt(r, c.labHeader_BeamMax, 0), QStringList{" 3 "});
        EXPECT_EQ(printedColourAt(r, c.labHeader_BeamMax, 0), QColor(Qt::magenta));
        EXPECT_EQ(printedAt(r, c.labHeader_TorpStatus, 0), QStringList{"DAMAGED"});
    });
}

TEST_F(SensorsReportTest, SettingANewTargetForgetsTheOldOne) {
    g.Ships[0].ScannerTargetID = 2;
    knowAll(0, 2);
    g.Ships[2].CurHull = 30;
    open([&](SensorsReportScreen& r) {
        // From Raider, Next skips the wreck and lands on Hunter.
        QTest::mouseClick(r.cmdNext, Qt::LeftButton);  // Hunter
        ASSERT_EQ(r.shownShip(), 4);
        // Setting Hunter as target saves Raider's known hull of 30 into iLastKnownHull[0][2] and
        // then clears every knows flag for that pair.
        QTest::mouseClick(r.cmdTargetIndicator, Qt::LeftButton);
        EXPECT_EQ(g.Ships[0].ScannerTargetID, 4);
        EXPECT_EQ(r.cmdTargetIndicator->text(), "LOCKED");
        EXPECT_FALSE(r.cmdTargetIndicator->isEnabled());
        // The values known of the old target were saved before it was dropped.
        EXPECT_EQ(g.iLastKnownHull[0][2], 30);
        EXPECT_FALSE(g.bKnowsHull[0][2] || g.bKnowsPower[0][2] || g.bKnowsCrew[0][2] || g.bKnowsShields[0][2] ||
                     g.bKnowsBeams[0][2] || g.bKnowsTorps[0][2] || g.bKnowsSystems[0][2]);
        QTest::mouseClick(r.cmdPrevious, Qt::LeftButton);  // back to Raider
        ASSERT_EQ(r.shownShip(), 2);
        // Raider now shows the saved 30 in grey, the last-known colour.
        EXPECT_EQ(r.controls().CurHullLabel->text(), "30");
        EXPECT_EQ(foreColour(r.controls().CurHullLabel), grey());
        EXPECT_EQ(r.controls().labShieldStatus[0]->text(), "UNKNOWN");
    });
}

TEST_F(SensorsReportTest, EveryActivationReturnsToTheSensorTarget) {
    g.Ships[0].ScannerTargetID = 2;
    open([&](SensorsReportScreen& r) {
        QTest::mouseClick(r.cmdNext, Qt::LeftButton);
        ASSERT_EQ(r.shownShip(), 4);
        // The hook answers the options screen that Esc opens by clicking Command1, which returns
        // to the report.
        whenShown<OptionsScreen>([](OptionsScreen& o) { QTest::mouseClick(o.Command1, Qt::LeftButton); });
        QTest::keyClick(r.cmdNext, Qt::Key_Escape);  // the report sees the key before the button
        EXPECT_TRUE(r.isVisible());
        // Coming back to the report resets the page to the sensor target 2, not Hunter.
        EXPECT_EQ(r.shownShip(), 2);
        QTest::keyClick(r.cmdNext, Qt::Key_Space);  // closes; the focused button is not pressed
        EXPECT_FALSE(r.isVisible());
    });
    // NEXT, Esc and Space each count one click; no DONE click is added because Space already
    // closed the report.
    EXPECT_EQ(shipClicks(), 3);  // NEXT, Esc, Space
}

TEST_F(SensorsReportTest, TheOnlyShipInPlayStaysOnItself) {
    // Status 8 takes ships 1 to 4 out of play, so paging has nowhere to go but ship 0.
    for (int i = 1; i < 5; ++i) g.Ships[i].Status = 8;
    open([&](SensorsReportScreen& r) {
        QTest::mouseClick(r.cmdNext, Qt::LeftButton);
        EXPECT_EQ(r.shownShip(), 0);
        QTest::mouseClick(r.cmdPrevious, Qt::LeftButton);
        EXPECT_EQ(r.shownShip(), 0);
        // F2 closes the report, so the fixture does not click DONE.
        QTest::keyClick(&r, Qt::Key_F2);
        EXPECT_FALSE(r.isVisible());
    });
}

}  // namespace
