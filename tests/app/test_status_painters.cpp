// The shared status painters, driven on the real status page.
#include <gtest/gtest.h>

#include <QImage>

#include "app/display/picture_store.h"
#include "app/screens/status_report.h"
#include "game/game.h"
#include "shell_test_support.h"
#include "support/test_support.h"

using namespace modFormsShared;

namespace {

struct PaintersTest : ::testing::Test {
    // The parenthesised comma expression calls shelltest::app() only for its side effect and then
    // passes g to the page. g and store are declared before page, so both exist before the page
    // receives them. The shared iWeaponRowTop is set to 350 here so that printedAt can map weapon
    // rows to y positions.
    PaintersTest() : page((shelltest::app(), g), &store, "PAGE", QRect(612, -1, 376, 32), "", QRect(0, 0, 1, 1)) {
        iWeaponRowTop = 350;
    }
    // Shortcut to the page's controls, which every painter under test takes as its second
    // argument.
    StatusControls& c() { return page.controls(); }
    // Every text the page's print surface has recorded so far, in order.
    const std::vector<PrintedText>& printed() { return page.surface().printed(); }
    // The texts printed at the left of `column` on weapon row `row`.
    QStringList printedAt(QLabel* column, int row) {
        // Row r is looked up at y = r * 20 + iWeaponRowTop, so row 0 is at 350 and row 2 is at
        // 390, taken at the column label's x.
        QStringList out;
        for (const auto& t : page.surface().printedAt(column->x(), row * 20 + iWeaponRowTop)) out << t.text;
        return out;
    }

    // Fields are built in declaration order, so the game and picture store must stay above page.
    Game g;
    PictureStore store;
    StatusPage page;
};

// A ship with beams but no torpedo mounts should hide every torpedo header and legend label and
// keep the beam ones visible. Swapping to a torpedo-only ship then flips both groups.
TEST_F(PaintersTest, ShipWithoutTorpedoesHidesTheTorpedoHeadsAndPrintsNoTorpedoRow) {
    ShipFixture(g, 0).beam(2, 3, 5);
    subSetupStatusHeader(g, c(), 0);
    for (QLabel* l : {c().labHeader_Torpedoes, c().labHeader_TorpPwr, c().labHeader_TorpType, c().labHeader_TorpArc,
                      c().labHeader_TorpStatus, c().labTorpType_Name, c().labTorpType_FC, c().labTorpType_PR,
                      c().labTorpType_Damage})
        EXPECT_TRUE(l->isHidden()) << l->text().toStdString();
    for (QLabel* l : {c().labBeamsHeader, c().labHeader_BeamMax, c().labHeader_BeamType, c().labHeader_BeamArc,
                      c().labHeader_BeamStatus, c().labBeamType_Name, c().labBeamType_FC, c().labBeamType_MaxPwr,
                      c().labBeamType_DamageMods})
        EXPECT_FALSE(l->isHidden()) << l->text().toStdString();
    // All three painters are run on the beam-only ship to show that none of them prints text or
    // draws a line.
    subPrintTorpRows(g, c(), 0);
    subPrintTorpStatus(g, c(), 0);
    subPrintMountedWeaponTypes(g, c(), 0);
    EXPECT_TRUE(printed().empty());
    EXPECT_TRUE(page.surface().lines().empty());

    // Ship 1 is reset to a fresh ShipClass before the fixture arms it, so it carries nothing over
    // from an earlier state.
    g.Ships[1] = ShipClass(&g);
    ShipFixture(g, 1).torp(2, 7, 4, 12);
    subSetupStatusHeader(g, c(), 1);
    EXPECT_TRUE(c().labBeamsHeader->isHidden());
    EXPECT_TRUE(c().labBeamType_DamageMods->isHidden());
    EXPECT_FALSE(c().labHeader_TorpStatus->isHidden());
}

// The header upper-cases the ship name, joins class name, roman numeral and type into one line,
// and writes one meter bar per real move (4 moves give "||||").
TEST_F(PaintersTest, HeaderWritesNamesRatiosAndShieldMaxima) {
    ShipFixture f(g, 0);
    f.name("Valiant").moveRatio(2, 1).shieldRatio(1, 2).maxShield(15);
    ShipClass& s = f.ship();
    s.ClassName = "Lancer";
    s.sClassRomanNumeral = "IV";
    s.sClassType = "Frigate";
    s.MovementPoints = 7;
    s.RealMovesForTurn = 4;
    subSetupStatusHeader(g, c(), 0);
    EXPECT_EQ(c().ShipNameLabel->text(), "VALIANT");
    EXPECT_EQ(c().ShipClassLabel->text(), "Lancer Class IV Frigate");
    EXPECT_EQ(c().MovementLabel->text(), "7");
    EXPECT_EQ(c().MoveRatioLabel->text(), "2 POWER = 1 MOVE");
    EXPECT_EQ(c().labMovementMeter->text(), "||||");
    EXPECT_EQ(c().ShieldRatioLabel->text(), "1 POWER = 2 SHIELD POINTS");
    EXPECT_EQ(c().labShield_MaxPower->text(), "MAX POWER: 8");  // 15 / 2 = 7.5, up to 8
    EXPECT_EQ(c().labShield_MaxPoints->text(), "MAX POINTS: 15");
    EXPECT_EQ(c().labCrewMeterBackground->text(), QString(100, '|'));
    for (QLabel* m : {c().labCrewMeter, c().labHullMeter, c().labEnginesMeter}) EXPECT_EQ(foreColour(m), green());

    // A shield ratio of 0 switches the max power label to a fixed message and blanks the max
    // points label.
    s.ShieldRatioPts = 0;
    subSetupStatusHeader(g, c(), 0);
    EXPECT_EQ(c().labShield_MaxPower->text(), "NO SHIELD GENERATORS");
    EXPECT_EQ(c().labShield_MaxPoints->text(), "");
}

TEST_F(PaintersTest, SuperstructureAndEngineMetersRoundHalvesToEven) {
    struct Case {
        int cur, max;
        int bars;
        QString percent;
        QColor colour;
    };
    const Case cases[] = {
        {25, 40, 62, "62%", yellow()},     // 62.5
        {249, 250, 100, "100%", green()},  // 99.6
        {20, 40, 50, "50%", yellow()},
        {19, 40, 48, "48%", red()},  // 47.5
        {0, 40, 0, "0%", red()},
        {-3, 40, 0, "-8%", red()},  // -7.5
    };
    ShipFixture(g, 0).hull(255).power(255);
    for (const Case& k : cases) {
        ShipClass& s = g.Ships[0];
        // Max is narrowed to uint8_t and cur to int16_t, which is why the cases stay at or below
        // 250 and may be negative.
        s.MaxHull = s.MaxPower = static_cast<uint8_t>(k.max);
        s.CurHull = s.CurPower = static_cast<int16_t>(k.cur);
        // The header is set up again before the meter updates on each case.
        subSetupStatusHeader(g, c(), 0);
        subUpdateHullMeter(g, c(), 0);
        subUpdateEnginesMeter(g, c(), 0);
        for (auto [meter, percent] : {std::pair{c().labHullMeter, c().labHullPercent},
                                      std::pair{c().labEnginesMeter, c().labEnginesPercent}}) {
            EXPECT_EQ(meter->text().size(), k.bars) << k.cur << "/" << k.max;
            EXPECT_EQ(percent->text(), k.percent) << k.cur << "/" << k.max;
            EXPECT_EQ(foreColour(meter), k.colour) << k.cur << "/" << k.max;
        }
        // The current hull label shows the raw value, even a negative one, and the max label shows
        // the maximum after a slash.
        EXPECT_EQ(c().CurHullLabel->text(), QString::number(k.cur));
        EXPECT_EQ(c().MaxHullLabel->text(), "/" + QString::number(k.max));
    }
}

// With no casualties the crew meter shows 100 bars. Each casualty removes one bar, and the label
// falls to 50% yellow and then to 49% red. At 120 casualties the label reads -20% while the bar
// count stops at 0.
TEST_F(PaintersTest, CrewMeterFollowsCasualties) {
    struct Case {
        int casualties, bars;
        QString label;
        QColor colour;
    };
    const Case cases[] = {{0, 100, "100%", green()}, {50, 50, "50%", yellow()}, {51, 49, "49%", red()},
                          {100, 0, "0%", red()},     {120, 0, "-20%", red()}};
    ShipFixture(g, 0);
    for (const Case& k : cases) {
        g.Ships[0].Casualties = static_cast<int16_t>(k.casualties);
        subSetupStatusHeader(g, c(), 0);
        subUpdateCrewMeter(g, c(), 0);
        EXPECT_EQ(c().labCrewMeter->text().size(), k.bars) << k.casualties;
        EXPECT_EQ(c().CurCrewLabel->text(), k.label) << k.casualties;
        EXPECT_EQ(foreColour(c().labCrewMeter), k.colour) << k.casualties;
    }
}

TEST_F(PaintersTest, WeaponRowsSitAtTheirMountWithLinesTypeAndArcLetters) {
    ShipFixture f(g, 0);
    // The first argument is the arc mask and the third is the power. Mount 1 has arc 12 with power
    // 0, and mount 2 has arc 0 with power 4.
    f.beam(15, 3, 5, 0, 0, 0, "Phaser").beam(12, 3, 0, 0, 0, 0, "Empty").beam(0, 3, 4, 0, 0, 0, "Blind");
    f.torp(2, 7, 4, 12, "Photon");
    subPrintBeamRows(g, c(), 0);
    subPrintBeamStatus(g, c(), 0);
    subPrintTorpRows(g, c(), 0);

    EXPECT_EQ(printedAt(c().labHeader_BeamType, 0), QStringList{"Phaser"});
    EXPECT_EQ(printedAt(c().labHeader_BeamArc, 0), QStringList{"FPSA"});
    EXPECT_EQ(printedAt(c().labHeader_BeamStatus, 0), QStringList{"OPERATIONAL"});
    // Mount 1 has an arc but no power: no row at all.
    EXPECT_TRUE(printedAt(c().labHeader_BeamType, 1).isEmpty());
    EXPECT_TRUE(printedAt(c().labHeader_BeamStatus, 1).isEmpty());
    // Mount 2 has power but no arc: its row, with no letters.
    EXPECT_EQ(printedAt(c().labHeader_BeamType, 2), QStringList{"Blind"});
    EXPECT_TRUE(printedAt(c().labHeader_BeamArc, 2).isEmpty());
    EXPECT_EQ(printedAt(c().labHeader_TorpType, 0), QStringList{"Photon"});
    EXPECT_EQ(printedAt(c().labHeader_TorpArc, 0), QStringList{"F"});

    // Grey separators above and below each row, inside the table's frame.
    const QRect box = c().shpBox_Beam->geometry();
    // A row's separators are grey lines spanning the beam box less one pixel on each side. For row
    // 0 at y 350 they lie at 347 above and at 367 below.
    bool above = false, below = false;
    for (const auto& l : page.surface().lines()) {
        if (l.colour != grey() || l.line.x1() != box.left() + 1 || l.line.x2() != box.left() + box.width() - 2) continue;
        above |= l.line.y1() == 350 - 3;
        below |= l.line.y1() == 350 + 17;
    }
    EXPECT_TRUE(above);
    EXPECT_TRUE(below);
    // The names print in pale yellow.
    EXPECT_EQ(page.surface().printedAt(c().labHeader_BeamType->x(), 350).front().colour, paleYellow());
}

TEST_F(PaintersTest, ArcLettersAndStatusWords) {
    // Arc bits map to letters: 1 is F, 2 is P, 4 is S and 8 is A, printed in that order, so 12
    // gives "SA" and 0 gives an empty string.
    EXPECT_EQ(arcLetters(15), "FPSA");
    EXPECT_EQ(arcLetters(12), "SA");
    EXPECT_EQ(arcLetters(3), "FP");
    EXPECT_EQ(arcLetters(0), "");

    PrintSurface& s = page.surface();
    const std::pair<uint8_t, std::pair<QString, QColor>> words[] = {
        {0, {"OPERATIONAL", green()}}, {1, {"REPAIRED", yellow()}}, {2, {"DAMAGED", orange()}}, {3, {"INOPERATIVE", red()}}};
    for (const auto& [status, expected] : words) {
        s.Cls();
        // The pen is set to black before each call to show that subPrintStatusWord leaves the pen
        // pale yellow afterwards, whatever it was before.
        s.ForeColor = Qt::black;
        subPrintStatusWord(s, status);
        ASSERT_EQ(s.printed().size(), 1u);
        EXPECT_EQ(s.printed()[0].text, expected.first);
        EXPECT_EQ(s.printed()[0].colour, expected.second);
        EXPECT_EQ(s.ForeColor, paleYellow());
    }
    s.Cls();
    // An unknown status prints nothing but still leaves the pen pale yellow.
    subPrintStatusWord(s, 7);
    EXPECT_TRUE(s.printed().empty());
    EXPECT_EQ(s.ForeColor, paleYellow());
}

TEST_F(PaintersTest, ShieldLabelsByGeneratorStatus) {
    ShipFixture(g, 0).maxShield(15).shields({10, 0, 5, 7, 9, 3});
    // The generator status array is reached through ShipTestAccess so that single generators can
    // be set to each status.
    auto& gen = ShipTestAccess::byStatus_ShieldGenerator(g.Ships[0]);
    gen[2] = 2;
    gen[3] = 3;
    gen[4] = 1;
    // Label 4 is given markers and a cyan pen so that the test can see what generator status 1
    // leaves alone.
    c().ShieldLabel[4]->setText("old");
    c().labShieldStatus[4]->setText("KEEP");
    setForeColour(c().labShieldStatus[4], Qt::cyan);
    setForeColour(c().ShieldLabel[4], Qt::cyan);
    subUpdateShieldLabels(g, c(), 0);

    EXPECT_EQ(c().ShieldLabel[0]->text(), "10");
    EXPECT_EQ(foreColour(c().ShieldLabel[0]), green());
    EXPECT_EQ(c().labShieldStatus[0]->text(), "OPERATIONAL");
    // A working generator with a shield value of 0 is shown in grey instead of green.
    EXPECT_EQ(foreColour(c().ShieldLabel[1]), grey());  // an empty working shield
    EXPECT_EQ(c().labShieldStatus[2]->text(), "DAMAGED");
    EXPECT_EQ(foreColour(c().ShieldLabel[2]), orange());
    EXPECT_EQ(c().labShieldStatus[3]->text(), "INOPERATIVE");
    EXPECT_EQ(foreColour(c().labShieldStatus[3]), red());
    // Status 1 writes the value and leaves colours and the status word alone.
    EXPECT_EQ(c().ShieldLabel[4]->text(), "9");
    EXPECT_EQ(c().labShieldStatus[4]->text(), "KEEP");
    EXPECT_EQ(foreColour(c().ShieldLabel[4]), QColor(Qt::cyan));
}

TEST_F(PaintersTest, SystemBoxesByStatusAndTimesHit) {
    // The times-hit colour table expects these values for 0 to 5 hits, and 0 for 5 hits.
    EXPECT_EQ(fnSystemColorByTimesHit(0), 0xFF00);
    EXPECT_EQ(fnSystemColorByTimesHit(1), 0x9600);
    EXPECT_EQ(fnSystemColorByTimesHit(2), 0xCD00);
    EXPECT_EQ(fnSystemColorByTimesHit(3), 0xCD00);
    EXPECT_EQ(fnSystemColorByTimesHit(4), 0x9B00);
    EXPECT_EQ(fnSystemColorByTimesHit(5), 0);

    ShipFixture(g, 0);
    ShipClass& s = g.Ships[0];
    // Every box starts cyan so that a box whose status leaves its fill untouched can be told
    // apart.
    for (ShapeBox* b : {c().shpSensors, c().shpCommunications, c().shpSPG, c().shpWPG, c().shpMPC})
        b->setFillColour(Qt::cyan);
    // Sensors and communications both have status 1 but end differently: sensors at 5 hits turn
    // black, while communications keep cyan.
    s.byStatus_Sensors = 1;  // locked on: follows its counter
    s.byTimesHit_Sensors = 5;
    s.byStatus_Communications = 1;  // stays as it was
    s.byStatus_SPG = 2;
    s.byStatus_WPG = 3;
    // With status 0 and 4 hits, MPC is expected to fill QColor(0, 155, 0), matching the 0x9B00
    // entry for 4 hits above.
    s.byStatus_MPC = 0;
    s.byTimesHit_MPC = 4;
    subColorSystemShapes(g, c(), 0);
    EXPECT_EQ(c().shpSensors->fillColour(), QColor(Qt::black));
    EXPECT_EQ(c().shpCommunications->fillColour(), QColor(Qt::cyan));
    EXPECT_EQ(c().shpSPG->fillColour(), orange());
    EXPECT_EQ(c().shpWPG->fillColour(), red());
    EXPECT_EQ(c().shpMPC->fillColour(), QColor(0, 155, 0));

    // The rendered page shows the fill in the middle of the box.
    const QImage shot = page.grab().toImage();
    const QRect spg = c().shpSPG->geometry();
    // The sample is taken 4 pixels inside the left edge at mid height, which keeps it inside the
    // box and off its outline.
    EXPECT_EQ(QColor(shot.pixel(spg.left() + 4, spg.center().y())), orange());
}

TEST_F(PaintersTest, LegendPrintsMountedTypesWithChartLetterAndRangeBonuses) {
    // Only beam type 0 and torpedo type 1 are given data. Beam type 1 gets a name but no max
    // power, so it should print no legend row.
    ShipFixture(g, 0).beam(2, 1, 5).torp(2, 1, 4, 12);
    ShipClass& s = g.Ships[0];
    ShipTestAccess::MountedBeamType_Name(s)[0] = "Phaser";
    ShipTestAccess::MountedBeamType_FiringChart(s)[0] = 25;
    ShipTestAccess::MountedBeamType_MaxPower(s)[0] = 5;
    ShipTestAccess::MountedBeamType_BeamPlus1Range(s)[0] = 2;
    ShipTestAccess::MountedBeamType_BeamPlus2Range(s)[0] = 4;
    ShipTestAccess::MountedBeamType_BeamPlus3Range(s)[0] = 6;
    ShipTestAccess::MountedBeamType_Name(s)[1] = "Unpowered";  // max power 0: no row
    ShipTestAccess::MountedTorpType_Name(s)[1] = "Photon";
    ShipTestAccess::MountedTorpType_FiringChart(s)[1] = 1;
    ShipTestAccess::MountedTorpType_ArmPower(s)[1] = 4;
    ShipTestAccess::MountedTorpType_Damage(s)[1] = 12;
    page.surface().ForeColor = Qt::magenta;
    subPrintMountedWeaponTypes(g, c(), 0);

    // Legend rows sit 19 pixels apart below each legend heading label, so the first row is at y +
    // 19 and the second at y + 38.
    const int beamY = c().labBeamType_Name->y() + 19;
    auto at = [this](QLabel* column, int y) {
        const auto t = page.surface().printedAt(column->x(), y);
        return t.empty() ? QString("<none>") : t.front().text;
    };
    EXPECT_EQ(at(c().labBeamType_Name, beamY), "Phaser");
    // Firing chart 25 prints "Y" and chart 1 prints "A", each being the letter at that position in
    // the alphabet.
    EXPECT_EQ(at(c().labBeamType_FC, beamY), "Y");
    EXPECT_EQ(at(c().labBeamType_MaxPwr, beamY), "5");
    // The damage modifiers print as the +3, +2 and +1 ranges in that order, so 6, 4 and 2 give
    // "6/4/2".
    EXPECT_EQ(at(c().labBeamType_DamageMods, beamY), "6/4/2");
    EXPECT_EQ(at(c().labBeamType_Name, beamY + 19), "<none>");
    // The second torpedo type sits on the second legend row.
    const int torpY = c().labTorpType_Name->y() + 38;
    EXPECT_EQ(at(c().labTorpType_Name, c().labTorpType_Name->y() + 19), "<none>");
    EXPECT_EQ(at(c().labTorpType_Name, torpY), "Photon");
    EXPECT_EQ(at(c().labTorpType_FC, torpY), "A");
    EXPECT_EQ(at(c().labTorpType_PR, torpY), "4");
    EXPECT_EQ(at(c().labTorpType_Damage, torpY), "12");
    // The legend uses the pen the screen has.
    EXPECT_EQ(page.surface().printedAt(c().labBeamType_Name->x(), beamY).front().colour, QColor(Qt::magenta));
    // Firing charts outside the alphabet print a question mark.
    EXPECT_EQ(chartLetter(0), "?");
    // Both 0 and 200 fall outside the letters and print "?".
    EXPECT_EQ(chartLetter(200), "?");
}

TEST_F(PaintersTest, ShipPictureKeepsItsCentre) {
    ShipFixture(g, 0);
    ShipFixture(g, 1);
    // The two images have different sizes, so a resize that moved the centre would show up when
    // switching between ships.
    QImage big(91, 61, QImage::Format_RGB32), small(31, 41, QImage::Format_RGB32);
    big.fill(Qt::white);
    small.fill(Qt::white);
    store.setFacingImg(2, 0, big);
    store.setFacingImg(2, 1, small);
    TransPicture* pic = c().imgShieldBoxShip;
    const double cx = pic->centreX(), cy = pic->centreY();
    // Alternating between ships 0, 1, 0 and 1 checks that the centre holds both when the picture
    // grows and when it shrinks.
    for (uint8_t ship : {uint8_t(0), uint8_t(1), uint8_t(0), uint8_t(1)}) {
        subSetupStatusHeader(g, c(), ship);
        EXPECT_EQ(pic->size(), ship == 0 ? big.size() : small.size());
        EXPECT_DOUBLE_EQ(pic->centreX(), cx);
        EXPECT_DOUBLE_EQ(pic->centreY(), cy);
    }
    // The last pass loaded ship 1's 31-pixel picture, while the width recorded is 91 from ship 0's
    // picture shown before it.
    EXPECT_EQ(iShieldBoxShipWidth, 91);  // the size just before the last picture came in
    // A ship without a picture anywhere gets the drawn stand-in.
    ShipFixture(g, 2);
    subSetupStatusHeader(g, c(), 2);
    // Ship 2 has no facing image in the store, and the picture box becomes 71 by 71.
    EXPECT_EQ(pic->size(), QSize(71, 71));
}

TEST_F(PaintersTest, SmallDialogSitsFlushBottomRight) {
    // A frameless top-level window has a position equal to its outer corner, so the expected point
    // is plain arithmetic.
    QWidget dialog(nullptr, Qt::Window | Qt::FramelessWindowHint);
    dialog.resize(306, 143);
    g.iScreenWidthPx = 1280;
    g.iScreenHeightPx = 1024;
    subPlaceFormBottomRight(g, &dialog);
    // The expected point is 1280 - 306 = 974 and 1024 - 143 = 881, which puts the dialog flush
    // with the bottom-right corner.
    EXPECT_EQ(dialog.pos(), QPoint(974, 881));
}

}  // namespace
