// The Scenario Builder: opening, the ship rows and their factors, the map
// preview, the map-feature editor, the side colours, SAVE with its validation,
// LOAD, CLEAR and EXIT.
#include <QPainter>
#include <QTest>
#include <fstream>
#include <memory>
#include <random>

#include "app/builders/scenario_builder.h"
#include "app/kit/colour.h"
#include "builder_test_support.h"
#include "files/scenario_file.h"
#include "files/ship_file.h"
#include "shell_test_support.h"
#include "support/record_cuts.h"

namespace {

using namespace shelltest;
using namespace buildertest;
namespace fs = std::filesystem;

// The colour of a row without a side; rowColour reports it for every row of a fresh builder.
const QColor kGrey(192, 192, 192);
// Default side colours, kSide[s] for side s + 1: a ship placed on side 1 takes kSide[0].
const QColor kSide[4] = {QColor(150, 150, 255), QColor(255, 150, 150), QColor(150, 255, 150), QColor(255, 150, 255)};

struct ScenarioBuilderTest : ShellFixture {
    // Builds the builder on g with the scripted dialogs and shows it; the caller owns it.
    std::unique_ptr<ScenarioBuilder> open() {
        auto b = std::make_unique<ScenarioBuilder>(g, dialogs);
        b->show();
        return b;
    }
    // Writes Ships/<name>.shp holding only a class name and the two factors the builder reads for
    // its rows.
    void shipClass(const std::string& name, float wdf, float d) {
        ShipFileRecord r;
        r.ClassName = name;
        r.sngWeaponDamageFactor = wdf;
        r.sngDefenseFactor = d;
        ASSERT_TRUE(recio::writeRecordFile(data.path() / "Ships" / (name + ".shp"), r));
    }
    // A 24 x 24 BMP of one colour in Bmps/MapElements, enough for the feature list and the
    // thumbnail.
    void picture(const std::string& name, const QColor& c = Qt::darkGray) {
        QImage img(24, 24, QImage::Format_RGB32);
        img.fill(c);
        ASSERT_TRUE(img.save(qpath(data.path() / "Bmps" / "MapElements" / name), "BMP"));
    }
    // A ship in a row as a user places it: side, class, column, row, heading.
    static void place(ScenarioBuilder& b, int row, int side, const QString& cls, int col, int hexRow, int heading) {
        choose(b.cmbSide[row], QString::number(side));
        choose(b.cmbShipFileName[row], cls);
        // Text3 holds the column and Text4 the row, and both act on each change of text.
        b.Text3[row]->setText(QString::number(col));
        b.Text4[row]->setText(QString::number(hexRow));
        choose(b.cmbFacing[row], QString::number(heading));
    }
    // SAVE into Scenarios/<name>; true when the file was written.
    bool saveAs(ScenarioBuilder& b, const std::string& name) {
        const fs::path p = data.path() / "Scenarios" / name;
        // The path is queued as the file dialog's answer before SAVE, and leftovers are cleared,
        // so a save refused before its dialog does not leave the answer for a later one.
        dialogs.fileAnswers.push_back(qpath(p));
        b.cmdSave->click();
        dialogs.fileAnswers.clear();
        // Only existence is checked, so callers remove an earlier file of the same name first.
        return fs::exists(p);
    }
    // Scans the inclusive rectangle for an exact colour, skipping points outside the image.
    static bool hasColour(const QImage& img, const QRect& r, const QColor& c) {
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (img.valid(x, y) && img.pixelColor(x, y) == c) return true;
        return false;
    }
};

TEST_F(ScenarioBuilderTest, OpensWithEmptyRowsDefaultColoursAndABareMap) {
    // Two classes and one picture: the class lists hold NONE plus the sorted classes, 3 entries,
    // and the picture list holds NONE plus Rock.bmp, 2 entries.
    shipClass("Cutter", 1, 1);
    shipClass("Barge", 1, 1);
    picture("Rock.bmp");
    // Stored values the builder must reset, slot 4's side and side 0's colour, and one it must
    // leave, the scenario name.
    g.ScenarioData.ScenarioName = "Kept";
    g.ScenarioData.ShipSlots[4].SideNumber = 3;
    g.ScenarioData.SideColor[0] = 0x123456;
    auto b = open();
    EXPECT_EQ(b->size(), QSize(1020, 768));
    // Centred: each offset is half of what the screen has beyond 1020 x 768.
    EXPECT_EQ(b->pos(), QPoint((g.iScreenWidthPx - 1020) / 2, (g.iScreenHeightPx - 768) / 2));
    EXPECT_EQ(b->txtScenName->text(), "Scenario Title");
    EXPECT_EQ(b->txtScenDescription->toPlainText(), "Scenario description");
    EXPECT_EQ(b->shipClasses, QStringList({"Barge", "Cutter"}));
    EXPECT_EQ(b->cmbShipFileName[7]->itemText(0), "NONE");
    EXPECT_EQ(b->cmbShipFileName[7]->count(), 3);
    EXPECT_EQ(b->cmbMapElementFilename->count(), 2);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(b->cmbSide[i]->currentText(), "0");
        EXPECT_EQ(b->cmbShipFileName[i]->currentText(), "NONE");
        EXPECT_EQ(b->ShipNameText[i]->text(), QString("Ship %1").arg(i + 1));
        EXPECT_EQ(b->CaptNameText[i]->text(), QString("Captain %1").arg(i + 1));
        EXPECT_EQ(b->Text3[i]->text(), "0");
        EXPECT_EQ(b->Text4[i]->text(), "0");
        EXPECT_EQ(b->cmbFacing[i]->currentText(), "1");
        EXPECT_EQ(b->rowColour(i), kGrey);
        // Opening writes side 0 back into every slot of g.ScenarioData, slot 4's 3 included.
        EXPECT_EQ(g.ScenarioData.ShipSlots[i].SideNumber, 0);
    }
    EXPECT_EQ(g.ScenarioData.ScenarioName, "Kept");  // only what the screen follows is reset
    for (int s = 0; s < 4; ++s) {
        // Side colours are stored as BGR integers, and opening puts the defaults both into the
        // scenario and into lDefaultSideColor.
        EXPECT_EQ(colourFromBgr(g.ScenarioData.SideColor[s]), kSide[s]);
        EXPECT_EQ(colourFromBgr(b->lDefaultSideColor[s]), kSide[s]);
        EXPECT_EQ(b->sideBoxColour(s), kSide[s]);
    }
    const QImage map = b->Picture1->grab().toImage();
    // The map field is 402 x 500; the row numbers' margin beside it stays inside the window.
    EXPECT_EQ(map.height(), 500);
    EXPECT_GT(map.width(), 402);
    EXPECT_LE(b->Picture1->geometry().right(), b->width() - 1);
    // Hex dots are grey 150 at (14c + 10, 7r + 10) for column c and row r, only where c and r
    // share parity: column 1 row 1 at (24, 17) has one, while column 1 row 0 at (24, 10) is black.
    EXPECT_EQ(map.pixelColor(10, 10), QColor(150, 150, 150));          // hex 0, 0
    EXPECT_EQ(map.pixelColor(7 * 2 + 10, 7 * 1 + 10), QColor(150, 150, 150));  // hex 1, 1
    EXPECT_EQ(map.pixelColor(7 * 2 + 10, 7 * 0 + 10), QColor(Qt::black));      // no hex at 1, 0
    // A bare map has no side colour anywhere.
    for (const QColor& c : kSide) EXPECT_FALSE(hasColour(map, map.rect(), c));
}

TEST_F(ScenarioBuilderTest, RowPositionsAreClampedAndStoredAsTheyChange) {
    auto b = open();
    // Columns clamp to 0..27 and are stored doubled (13 stores 26; 30 shows 27 and stores 54; -3
    // gives 0), and 2.5 stays as typed but is stored as 4. Rows clamp to 0..66 and are stored as
    // shown. A -1 marks a coordinate the case does not check.
    const struct { QLineEdit* box; QString typed, shown; int xpos, ypos; } cases[] = {
        {b->Text3[0], "13", "13", 26, -1}, {b->Text3[0], "30", "27", 54, -1}, {b->Text3[0], "-3", "0", 0, -1},
        {b->Text3[0], "2.5", "2.5", 4, -1}, {b->Text4[0], "70", "66", -1, 66}, {b->Text4[0], "7", "7", -1, 7},
        {b->Text4[0], "-1", "0", -1, 0},
    };
    for (const auto& c : cases) {
        c.box->setText(c.typed);
        EXPECT_EQ(c.box->text(), c.shown) << c.typed.toStdString();
        if (c.xpos >= 0) {
            EXPECT_EQ(g.ScenarioData.ShipSlots[0].Xpos, c.xpos) << c.typed.toStdString();
        }
        if (c.ypos >= 0) {
            EXPECT_EQ(g.ScenarioData.ShipSlots[0].Ypos, c.ypos) << c.typed.toStdString();
        }
    }
    // Typing "30" key by key stores column 27.
    b->Text3[1]->clear();
    QTest::keyClicks(b->Text3[1], "30");
    // The clamp acts while typing: after "3" the box reads 3, and "30" is rewritten to 27, stored
    // as 54.
    EXPECT_EQ(b->Text3[1]->text(), "27");
    EXPECT_EQ(g.ScenarioData.ShipSlots[1].Xpos, 54);
}

TEST_F(ScenarioBuilderTest, ClassesAndSidesGiveFactorsAndSideTotals) {
    shipClass("Alpha", 10, 3);
    shipClass("Beta", 20, 4);
    // A stale class name in slot 2 shows whether a choice made in a row without a side is written
    // through.
    g.ScenarioData.ShipSlots[2].ShipFileName = "Old";
    auto b = open();

    // A class chosen in a row without a side is not stored.
    choose(b->cmbShipFileName[2], "Alpha");
    EXPECT_EQ(g.ScenarioData.ShipSlots[2].ShipFileName, "Old");
    // Its factors stay 0 as well; without a side the row shows "0", not "0.0".
    EXPECT_EQ(b->sngShipWDF[2], 0.0f);
    EXPECT_EQ(b->txbWDF[2]->text(), "0");

    // Alpha (WDF 10, defence 3) and Beta (20, 4), both on side 1.
    place(*b, 0, 1, "Alpha", 2, 4, 2);
    place(*b, 1, 1, "Beta", 3, 5, 3);
    EXPECT_EQ(g.ScenarioData.ShipSlots[0].ShipFileName, "Alpha");
    EXPECT_EQ(g.ScenarioData.ShipSlots[0].SideNumber, 1);
    EXPECT_EQ(b->rowColour(0), kSide[0]);
    EXPECT_EQ(b->txbWDF[0]->text(), "10.0");
    EXPECT_EQ(b->txbDefense[0]->text(), "3.0");
    // A row's CE is WDF times defence over 100: 10 x 3 / 100 = 0.3 and 20 x 4 / 100 = 0.8.
    EXPECT_EQ(b->txbCE[0]->text(), "0.3");
    EXPECT_EQ(b->txbCE[1]->text(), "0.8");
    // Side totals add up the rows, 30.0 and 7.0, but the side's CE multiplies the two totals, 30 x
    // 7 = 210.0, rather than adding the rows' 0.3 + 0.8.
    EXPECT_EQ(b->txbTotalWDF_Side[0]->text(), "30.0");
    EXPECT_EQ(b->txbTotalD_Side[0]->text(), "7.0");
    EXPECT_EQ(b->txbTotalCE_Side[0]->text(), "210.0");
    EXPECT_EQ(b->totalsColour(0), kSide[0]);

    // A side change recolours the row and re-reads its factors, but the totals wait.
    choose(b->cmbSide[1], "2");
    EXPECT_EQ(b->rowColour(1), kSide[1]);
    EXPECT_EQ(g.ScenarioData.ShipSlots[1].SideNumber, 2);
    // Side 1 still counts Beta's 20 after the side change; the totals are recomputed only when the
    // class is chosen again, which gives side 1 10.0 and side 2 20.0.
    EXPECT_EQ(b->txbTotalWDF_Side[0]->text(), "30.0");
    choose(b->cmbShipFileName[1], "Beta");
    EXPECT_EQ(b->txbTotalWDF_Side[0]->text(), "10.0");
    EXPECT_EQ(b->txbTotalWDF_Side[1]->text(), "20.0");

    // The row's screen colour follows its side text.
    const QImage shot = b->grab().toImage();
    // Read from the window's own pixels: row 1's name box shows side 2's colour, and row 5's shows
    // grey.
    EXPECT_EQ(shot.pixelColor(b->ShipNameText[1]->geometry().topLeft() + QPoint(3, 3)), kSide[1]);
    EXPECT_EQ(shot.pixelColor(b->ShipNameText[5]->geometry().topLeft() + QPoint(3, 3)), kGrey);
}

TEST_F(ScenarioBuilderTest, ThePreviewShowsShipsInSideColoursAndFeaturesAsRings) {
    shipClass("Alpha", 1, 1);
    picture("Rock.bmp", QColor(200, 60, 20));
    auto b = open();
    // Row 0 on side 2 at column 3, row 5; row 9 on side 4 at column 27, row 1.
    place(*b, 0, 2, "Alpha", 3, 5, 1);
    place(*b, 9, 4, "Alpha", 27, 1, 1);
    // Feature ID 3 gets Rock.bmp at column 4, row 6; its position boxes take effect on leave().
    choose(b->cmbMapElementID, "3");
    choose(b->cmbMapElementFilename, "Rock.bmp");
    b->txbMapElementXPos->setText("4");
    leave(b->txbMapElementXPos);
    b->txbMapElementYPos->setText("6");
    leave(b->txbMapElementYPos);
    // The thumbnail shows the chosen picture's own colour.
    EXPECT_EQ(b->imgMapElementThumbnail->image().pixelColor(5, 5), QColor(200, 60, 20));

    const QImage map = b->Picture1->grab().toImage();
    // Column 3 is X 6 and row 5 is Y 5, so side 2's mark is looked for in the 10 x 14 box from
    // (45, 39).
    EXPECT_TRUE(hasColour(map, QRect(7 * 6 + 3, 7 * 5 + 4, 10, 14), kSide[1]));
    // Ship 10 stands at column 27, beyond the last column of dots.
    EXPECT_TRUE(hasColour(map, QRect(7 * 54 - 2, 7 * 1 + 4, 16, 14), kSide[3]));
    // Side 4's colour appears to the right of the dots and nowhere in the leftmost 370 pixels.
    EXPECT_FALSE(hasColour(map, QRect(0, 0, 370, 500), kSide[3]));
    // Feature 3: a ring of radius 7 around its hex.
    const QPoint c(7 * 8 + 10, 7 * 6 + 10);
    EXPECT_EQ(map.pixelColor(c + QPoint(7, 0)), QColor(Qt::white));
    EXPECT_EQ(map.pixelColor(c + QPoint(0, -7)), QColor(Qt::white));
}

TEST_F(ScenarioBuilderTest, PreviewNumbersStayInsideTheMapAndClearOfTheRowNumbers) {
    auto b = open();
    // Puts all 20 slots in one column on rows firstRow, firstRow + 2 and so on, or for a negative
    // column clears their classes so only the row numbers are drawn; subDrawMap redraws before the
    // grab.
    auto render = [&](int column, int firstRow) {
        for (int i = 0; i < 20; ++i) {
            auto& slot = g.ScenarioData.ShipSlots[i];
            slot.ShipFileName = column < 0 ? "" : "Alpha";
            slot.SideNumber = 1;
            slot.Xpos = static_cast<int16_t>(2 * std::max(column, 0));
            slot.Ypos = static_cast<int16_t>(firstRow + 2 * i);
        }
        b->subDrawMap();
        return b->Picture1->grab().toImage();
    };
    // A side 1 mark: blue well above red, as in kSide[0] (150, 150, 255).
    auto isShip = [](const QColor& c) { return c.blue() > 120 && c.blue() - c.red() > 40; };
    // The row numbers alone, then ships 1 to 20 in column 27 on its rows 1 to 39.
    const QImage labels = render(-1, 1);
    // Column 27 is stored as 54, and ships on rows 1 to 39 stand beside the row numbers at the
    // right.
    const QImage ships = render(27, 1);
    int shipInk = 0;
    for (int y = 0; y < ships.height(); ++y)
        for (int x = 360; x < ships.width(); ++x) {
            if (!isShip(ships.pixelColor(x, y))) continue;
            ++shipInk;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (labels.valid(x + dx, y + dy)) {
                        EXPECT_LT(labels.pixelColor(x + dx, y + dy).lightness(), 60)
                            << "a ship in column 27 touches a row number at (" << x << ", " << y << ")";
                    }
        }
    // More than 100 ship pixels there, so the overlap check had ink to test.
    EXPECT_GT(shipInk, 100);
    // Two-digit numbers in column 0 show as whole as in column 2.
    auto inkLeftOf = [&](const QImage& img, int x1) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < x1; ++x) n += isShip(img.pixelColor(x, y));
        return n;
    };
    auto inkBetween = [&](const QImage& img, int x0, int x1) { return inkLeftOf(img, x1) - inkLeftOf(img, x0); };
    // Ships on rows 0 to 38 in column 0 and in column 2: the edge marks must show as much ink in x
    // 0..19 as column 2's marks show in x 20..39, so the left edge clips nothing.
    const QImage edge = render(0, 0), inner = render(2, 0);
    EXPECT_GT(inkLeftOf(edge, 20), 0);
    EXPECT_EQ(inkLeftOf(edge, 20), inkBetween(inner, 20, 40));
}

// A feature ringed in the last column and the row numbers both show whole: the
// whole ring is drawn, every digit reads as it does without the feature, and
// no number runs off the preview's edge.
TEST_F(ScenarioBuilderTest, ARingInTheLastColumnAndTheRowNumbersBothShowWhole) {
    ScenarioRecord rec;
    std::array<MapElementClass, 10> none{}, ringed{};
    const int rows[10] = {0, 1, 2, 9, 20, 33, 44, 51, 64, 66};  // on and between the numbered rows
    for (int i = 0; i < 10; ++i) {
        ringed[i].FileName = "Rock.bmp";
        // Xpos 54 is column 27, the last one.
        ringed[i].Xpos = 54;
        ringed[i].Ypos = static_cast<int16_t>(rows[i]);
    }
    auto render = [&](const std::array<MapElementClass, 10>& features) {
        // ScenarioPreview draws straight from a record and the ten features, with no builder.
        ScenarioPreview preview(rec, features, nullptr);
        return preview.grab().toImage();
    };
    const QImage labels = render(none), withRings = render(ringed);
    // Each ring as a circle of radius 7 around its hex, drawn alone.
    for (int i = 0; i < 10; ++i) {
        QImage ring(labels.size(), QImage::Format_RGB32);
        ring.fill(Qt::black);
        QPainter q(&ring);
        q.setPen(Qt::white);
        // The expected ring is a circle of radius 7 centred on (388, 7r + 10), drawn white on
        // black at the preview's size.
        q.drawEllipse(QPoint(7 * 54 + 10, 7 * rows[i] + 10), 7, 7);
        q.end();
        int ringInk = 0;
        for (int y = 0; y < ring.height(); ++y)
            for (int x = 0; x < ring.width(); ++x)
                if (ring.pixelColor(x, y) == QColor(Qt::white)) {
                    ++ringInk;
                    EXPECT_EQ(withRings.pixelColor(x, y), QColor(Qt::white))
                        << "the ring in row " << rows[i] << " is cut at (" << x << ", " << y << ")";
                }
        // More than 30 ring pixels, so the comparison above covered a real ring.
        EXPECT_GT(ringInk, 30);
    }
    // Each row number's digits are drawn, and drawn alike with the rings.
    for (int n = 0; n <= 66; n += 2) {
        int digitInk = 0;
        // Row number n's band runs from y 7n + 2 to 7n + 16 right of x 370, and each lit pixel in
        // it (lightness above 60) must be the same in the image with rings.
        for (int y = 7 * n + 2; y < 7 * n + 17 && y < labels.height(); ++y)
            for (int x = 370; x < labels.width(); ++x) {
                if (labels.pixelColor(x, y).lightness() <= 60) continue;
                ++digitInk;
                EXPECT_EQ(withRings.pixelColor(x, y), labels.pixelColor(x, y))
                    << "row number " << n << " is cut at (" << x << ", " << y << ")";
            }
        // More than five lit pixels, so every even row from 0 to 66 has its number drawn.
        EXPECT_GT(digitInk, 5) << "row number " << n;
    }
    // The rightmost column stays dark on every line, so no number is cut at the edge.
    for (int y = 0; y < labels.height(); ++y)
        EXPECT_LE(labels.pixelColor(labels.width() - 1, y).lightness(), 60) << "a row number runs off the edge at y " << y;
}

TEST_F(ScenarioBuilderTest, TheFeatureEditorRefusesPositionsOffTheMap) {
    picture("Rock.bmp");
    picture("Moon.bmp");
    auto b = open();
    choose(b->cmbMapElementID, "2");
    choose(b->cmbMapElementFilename, "Moon.bmp");
    // Feature ID 2 edits EditMapElements[1], and choosing a picture stores its file name at once.
    EXPECT_EQ(b->EditMapElements[1].FileName, "Moon.bmp");
    // Columns outside 0..27 (stored doubled), rows outside 0..66, text and empty entries are
    // refused with a message, and the box and the stored value go back to 0. A -1 marks a
    // coordinate the case does not check.
    const struct { QLineEdit* box; QString typed; bool refused; int xpos, ypos; } cases[] = {
        {b->txbMapElementXPos, "13", false, 26, -1}, {b->txbMapElementXPos, "30", true, 0, -1},
        {b->txbMapElementXPos, "abc", true, 0, -1},  {b->txbMapElementXPos, "", true, 0, -1},
        {b->txbMapElementXPos, "27", false, 54, -1}, {b->txbMapElementYPos, "66", false, -1, 66},
        {b->txbMapElementYPos, "67", true, -1, 0},   {b->txbMapElementYPos, "-2", true, -1, 0},
    };
    for (const auto& c : cases) {
        dialogs.messages.clear();
        c.box->setText(c.typed);
        // Position boxes are checked when the focus leaves them, not on each change.
        leave(c.box);
        EXPECT_EQ(dialogs.messages, c.refused ? std::vector<QString>{"Entry out of bounds!"} : std::vector<QString>{})
            << c.typed.toStdString();
        if (c.refused) {
            EXPECT_EQ(c.box->text(), "0");
        }
        if (c.xpos >= 0) {
            EXPECT_EQ(b->EditMapElements[1].Xpos, c.xpos) << c.typed.toStdString();
        }
        if (c.ypos >= 0) {
            EXPECT_EQ(b->EditMapElements[1].Ypos, c.ypos) << c.typed.toStdString();
        }
    }
    // The block-movement box sets only its own flag, and weapons blocking stays false.
    b->chkMapElementBlockMove->setChecked(true);
    EXPECT_TRUE(b->EditMapElements[1].BlocksMovementFlag);
    EXPECT_FALSE(b->EditMapElements[1].BlocksWeaponsFlag);

    // Choosing another feature shows its own values; coming back shows these again.
    b->txbMapElementXPos->setText("5");
    leave(b->txbMapElementXPos);
    choose(b->cmbMapElementID, "1");
    EXPECT_EQ(b->cmbMapElementFilename->currentText(), "NONE");
    EXPECT_EQ(b->txbMapElementXPos->text(), "0");
    EXPECT_FALSE(b->chkMapElementBlockMove->isChecked());
    choose(b->cmbMapElementID, "2");
    EXPECT_EQ(b->cmbMapElementFilename->currentText(), "Moon.bmp");
    EXPECT_EQ(b->txbMapElementXPos->text(), "5");
    EXPECT_TRUE(b->chkMapElementBlockMove->isChecked());
    // Choosing NONE empties the file name and clears the thumbnail.
    choose(b->cmbMapElementFilename, "NONE");
    EXPECT_EQ(b->EditMapElements[1].FileName, "");
    EXPECT_TRUE(b->imgMapElementThumbnail->image().isNull());
}

TEST_F(ScenarioBuilderTest, SideColoursComeFromTheDialogAndTheHeadingsResetThem) {
    shipClass("Alpha", 1, 1);
    auto b = open();
    place(*b, 0, 2, "Alpha", 2, 2, 1);
    // The first colour dialog answers (10, 20, 30), and the second is cancelled.
    dialogs.colourAnswers = {QColor(10, 20, 30), std::nullopt};
    // Side 2's box opens the colour dialog, and the choice goes into the scenario, the box and
    // every row on side 2, while row 1, with no side, stays grey.
    QTest::mouseClick(b->labSideColor[1], Qt::LeftButton);
    EXPECT_EQ(colourFromBgr(g.ScenarioData.SideColor[1]), QColor(10, 20, 30));
    EXPECT_EQ(b->sideBoxColour(1), QColor(10, 20, 30));
    EXPECT_EQ(b->rowColour(0), QColor(10, 20, 30));
    EXPECT_EQ(b->rowColour(1), kGrey);
    QTest::mouseClick(b->labSideColor[3], Qt::LeftButton);  // cancelled
    EXPECT_EQ(b->sideBoxColour(3), kSide[3]);
    // The dialog opens first on black and then on the last colour chosen, not on the clicked box's
    // own colour.
    EXPECT_EQ(dialogs.colourInitials, (std::vector<QColor>{QColor(Qt::black), QColor(10, 20, 30)}));
    const QImage shot = b->grab().toImage();
    EXPECT_EQ(shot.pixelColor(b->labSideColor[1]->geometry().center()), QColor(10, 20, 30));

    // Clicking side 2's heading puts its default colour back into the scenario and the box.
    QTest::mouseClick(b->labSideHead[1], Qt::LeftButton);
    EXPECT_EQ(colourFromBgr(g.ScenarioData.SideColor[1]), kSide[1]);
    EXPECT_EQ(b->sideBoxColour(1), kSide[1]);
    EXPECT_EQ(b->rowColour(0), QColor(10, 20, 30));  // the row keeps its colour until recoloured
}

TEST_F(ScenarioBuilderTest, SaveChecksEveryRowFirst) {
    shipClass("Alpha", 1, 1);
    auto b = open();
    // Column 1 with row 0 differ in parity; SAVE refuses before its file dialog, so no file
    // request is recorded.
    b->Text3[2]->setText("1");
    EXPECT_FALSE(saveAs(*b, "x.scn"));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0],
              "You have entered illegal X and Y values for ship #3. Please make sure that both X and Y are even, "
              "or that both X and Y are odd.");
    EXPECT_TRUE(dialogs.fileRequests.empty());
    // Row 3 makes row 2's column 1 and row 3 both odd.
    b->Text4[2]->setText("3");

    // A class without a side.
    b->cmbShipFileName[4]->setEditText("Alpha");
    EXPECT_FALSE(saveAs(*b, "x.scn"));
    EXPECT_EQ(dialogs.messages.back(),
              "Ship #5 has a ship class selected, but it does not have a side. Please select a side.");
    choose(b->cmbSide[4], "1");

    // Empty rows above a ship: game set-up would refuse the scenario.
    EXPECT_FALSE(saveAs(*b, "x.scn"));
    EXPECT_EQ(dialogs.messages.back(),
              "Ship #1 has no ship class, but ship #5 below it has one. Please fill the rows from the first one "
              "without empty rows.");
    // Rows 0, 1 and 3 get Alpha on side 2, and row 2 keeps column 1, row 3, so the slots fill from
    // the top.
    for (int row : {0, 1, 3}) place(*b, row, 2, "Alpha", 0, 0, 1);
    choose(b->cmbSide[2], "2");
    choose(b->cmbShipFileName[2], "Alpha");

    // A side without a class passes and loses its side.
    choose(b->cmbSide[6], "2");
    EXPECT_TRUE(saveAs(*b, "x.scn"));
    EXPECT_EQ(b->cmbSide[6]->currentText(), "0");
    // No new message: the three so far are the parity, side and empty-row refusals.
    EXPECT_EQ(dialogs.messages.size(), 3u);
    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    // One file dialog in all, titled Save, opened on the scenarios folder with the filter shown.
    EXPECT_EQ(dialogs.fileRequests[0].title, "Save");
    EXPECT_EQ(dialogs.fileRequests[0].folder, qpath(g.sScenariosPath));
    EXPECT_EQ(dialogs.fileRequests[0].filter, "Scenario Files (*.scn*)|*.scn");
    ScenarioRecord r;
    ASSERT_TRUE(readScenarioFile(data.path() / "Scenarios" / "x.scn", r));
    EXPECT_EQ(r.ShipSlots[6].SideNumber, 0);
    // Row 2's column 1 is written doubled as X 2, and its row 3 as Y 3.
    EXPECT_EQ(r.ShipSlots[2].Xpos, 2);
    EXPECT_EQ(r.ShipSlots[2].Ypos, 3);
    EXPECT_EQ(r.ShipSlots[4].ShipFileName, "Alpha");
}

TEST_F(ScenarioBuilderTest, AShippedScenarioLoadedEditedAndSavedReadsBack) {
    // Needs the generated data folder; without it the test is skipped.
    if (!haveShippedData()) GTEST_SKIP() << "no generated data";
    for (const auto& e : fs::directory_iterator(shippedFolder() / "Ships"))
        copyShipped(data.path(), "Ships", e.path().filename().string());
    for (const auto& e : fs::directory_iterator(shippedFolder() / "Bmps" / "MapElements"))
        copyShipped(data.path(), "Bmps/MapElements", e.path().filename().string());
    copyShipped(data.path(), "Scenarios", "Convoy to Meridian.scn");
    ScenarioRecord original;
    ASSERT_TRUE(readScenarioFile(data.path() / "Scenarios" / "Convoy to Meridian.scn", original));
    // The shipped scenario's own side colour and at least one objective flag make the checks that
    // LOAD shows them and SAVE keeps them meaningful.
    ASSERT_NE(colourFromBgr(original.SideColor[0]), kSide[0]);
    bool anyFlag = false;
    for (int i = 0; i < 20; ++i) anyFlag |= original.hasEscape(i) || original.isPrimary(i) || original.isUnique(i);
    ASSERT_TRUE(anyFlag);

    auto b = open();
    dialogs.fileAnswers.push_back(qpath(data.path() / "Scenarios" / "Convoy to Meridian.scn"));
    b->cmdLoad->click();
    EXPECT_EQ(dialogs.fileRequests.back().title, "Open");
    EXPECT_EQ(b->txtScenName->text(), QString::fromStdString(original.ScenarioName));
    EXPECT_EQ(b->cmbShipFileName[0]->currentText(), QString::fromStdString(original.ShipSlots[0].ShipFileName));
    // The column box shows the stored X halved.
    EXPECT_EQ(b->Text3[0]->text(), QString::number(original.ShipSlots[0].Xpos / 2));
    EXPECT_EQ(b->sideBoxColour(0), colourFromBgr(original.SideColor[0]));  // the file's colours show
    // Each row whose class file can be read shows that file's factors to one decimal.
    for (int i = 0; i < 20; ++i) {
        ShipFileRecord ship;
        if (!recio::readRecordFile(data.path() / "Ships" / (original.ShipSlots[i].ShipFileName + ".shp"), ship)) continue;
        EXPECT_EQ(b->txbWDF[i]->text(), QString::number(ship.sngWeaponDamageFactor, 'f', 1)) << i;
        EXPECT_EQ(b->txbDefense[i]->text(), QString::number(ship.sngDefenseFactor, 'f', 1)) << i;
    }

    // expected follows every edit, and the saved file and g.ScenarioData must both serialise to
    // its bytes.
    ScenarioRecord expected = original;
    b->txtScenName->setText("Convoy, Revised");
    expected.ScenarioName = "Convoy, Revised";
    b->ShipNameText[0]->setText("CFS Renamed");
    expected.ShipSlots[0].ShipName = "CFS Renamed";
    b->Text3[0]->setText("9");
    b->Text4[0]->setText("11");
    // Column 9 is stored as 18, and row 11 as 11.
    expected.ShipSlots[0].Xpos = 18;
    expected.ShipSlots[0].Ypos = 11;
    choose(b->cmbFacing[0], "5");
    expected.ShipSlots[0].Facing = 5;
    // The new ship goes into the first slot whose class is NONE.
    int row = 0;
    while (original.ShipSlots[row].ShipFileName != "NONE") ++row;
    // Column 14 is stored as 28, and the new row's names are whatever its boxes show.
    place(*b, row, 3, "Concord Lancer", 14, 30, 6);
    auto& s = expected.ShipSlots[row];
    s.ShipFileName = "Concord Lancer";
    s.SideNumber = 3;
    s.Xpos = 28;
    s.Ypos = 30;
    s.Facing = 6;
    s.ShipName = b->ShipNameText[row]->text().toStdString();
    s.CaptName = b->CaptNameText[row]->text().toStdString();
    choose(b->cmbMapElementID, "9");
    choose(b->cmbMapElementFilename, "Moon-Grey.bmp");
    b->txbMapElementXPos->setText("20");
    leave(b->txbMapElementXPos);
    b->txbMapElementYPos->setText("40");
    leave(b->txbMapElementYPos);
    b->chkMapElementBlockWpns->setChecked(true);
    // Feature 9 is slot 8; column 20 is stored as 40 and row 40 as 40, blocking weapons only.
    expected.MapElementSlots[8] = {8, 40, 40, false, true, "Moon-Grey.bmp"};
    expected.ReservedByte = 0;  // the objective flags and side colours stay as loaded

    ASSERT_TRUE(saveAs(*b, "Convoy Revised.scn"));
    EXPECT_TRUE(dialogs.messages.empty()) << (dialogs.messages.empty() ? "" : dialogs.messages[0].toStdString());
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(recio::readFileBytes(data.path() / "Scenarios" / "Convoy Revised.scn", bytes));
    EXPECT_EQ(bytes, recio::toBytes(expected));
    EXPECT_EQ(recio::toBytes(g.ScenarioData), recio::toBytes(expected));
}

TEST_F(ScenarioBuilderTest, LoadingAClassWithoutAShipFileGivesZeroAndCreatesNoFile) {
    ScenarioRecord r;
    for (auto& s : r.ShipSlots) s.ShipFileName = "NONE", s.Facing = 1;
    // Slot 0 names a class with no ship file, and slot 1 holds an odd X of 5 and a side and
    // heading the lists lack.
    r.ShipSlots[0] = {"Ghost", "Spectre", 1, 4, 6, 2, "Nobody", 0, 0, 0};
    r.ShipSlots[1] = {"Odd", "Wanderer", 9, 5, 2, 0, "Someone", 0, 0, 0};
    // A feature whose picture Lost.bmp is not in the pictures folder.
    r.MapElementSlots[0] = {0, 8, 8, true, false, "Lost.bmp"};
    r.ScenarioDescription = "Line one\r\nLine two";
    r.SideColor[0] = 0x7F203040;  // a top byte that no colour box shows
    ASSERT_TRUE(writeScenarioFile(data.path() / "Scenarios" / "ghost.scn", r));
    auto b = open();
    dialogs.fileAnswers.push_back(qpath(data.path() / "Scenarios" / "ghost.scn"));
    b->cmdLoad->click();
    EXPECT_EQ(b->cmbShipFileName[0]->currentText(), "Ghost");
    // A class without a file gives factors of 0.0, and reading it creates no file.
    EXPECT_EQ(b->txbWDF[0]->text(), "0.0");
    // The colour is read as BGR with the top byte kept out of view: the low byte 0x40 is red, then
    // 0x30 green and 0x20 blue.
    EXPECT_EQ(b->rowColour(0), QColor(0x40, 0x30, 0x20));
    EXPECT_FALSE(fs::exists(data.path() / "Ships" / "Ghost.shp"));
    // CRLF in the file shows as a single line break.
    EXPECT_EQ(b->txtScenDescription->toPlainText(), "Line one\nLine two");
    // A side the list lacks leaves the row without one; a heading it lacks shows as it stands.
    EXPECT_EQ(b->cmbSide[1]->currentText(), "0");
    EXPECT_EQ(b->cmbFacing[1]->currentText(), "0");
    // X 5 shows halved as 2.5.
    EXPECT_EQ(b->Text3[1]->text(), "2.5");
    // A feature whose picture is missing keeps it.
    EXPECT_EQ(b->cmbMapElementFilename->currentText(), "Lost.bmp");
    EXPECT_EQ(b->EditMapElements[0].FileName, "Lost.bmp");

    // Row 1 with no class passes the checks, so the save succeeds.
    b->cmbShipFileName[1]->setEditText("NONE");
    ASSERT_TRUE(saveAs(*b, "ghost2.scn"));
    ScenarioRecord back;
    ASSERT_TRUE(readScenarioFile(data.path() / "Scenarios" / "ghost2.scn", back));
    EXPECT_EQ(back.ShipSlots[0].ShipFileName, "Ghost");
    EXPECT_EQ(back.MapElementSlots[0].FileName, "Lost.bmp");
    EXPECT_EQ(back.ScenarioDescription, "Line one\r\nLine two");
    // The top byte of the colour is written back as read.
    EXPECT_EQ(back.SideColor[0], 0x7F203040);
    EXPECT_EQ(back.ShipSlots[1].Xpos % 2, 0);  // a saved position is always a whole column

    // A heading outside 1..6 is refused for a ship.
    b->cmbShipFileName[1]->setEditText("Ghost");
    choose(b->cmbSide[1], "2");
    b->Text3[1]->setText("2");
    b->Text4[1]->setText("2");
    EXPECT_FALSE(saveAs(*b, "ghost3.scn"));
    EXPECT_EQ(dialogs.messages.back(),
              "Ship #2 has a ship class selected, but it does not have a heading. Please select a heading.");
}

TEST_F(ScenarioBuilderTest, FailedLoadsAndSavesAreReported) {
    auto b = open();
    // A cancelled LOAD says nothing, and a missing file gives the one message while the screen
    // keeps its title.
    dialogs.fileAnswers.push_back(std::nullopt);
    b->cmdLoad->click();
    dialogs.fileAnswers.push_back(qpath(data.path() / "Scenarios" / "absent.scn"));
    b->cmdLoad->click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(b->txtScenName->text(), "Scenario Title");

    dialogs.fileAnswers.push_back(std::nullopt);
    b->cmdSave->click();
    EXPECT_EQ(dialogs.messages.size(), 1u);  // a cancelled save says nothing
    // A folder that does not exist makes the save fail with a message.
    dialogs.fileAnswers.push_back(qpath(data.path() / "Nowhere" / "x.scn"));
    b->cmdSave->click();
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_TRUE(dialogs.messages[1].startsWith("The scenario was not saved."));
}

TEST_F(ScenarioBuilderTest, ClearAsksAndLoadsTheEmptyScenario) {
    shipClass("Alpha", 5, 5);
    ScenarioRecord blank;
    blank.ScenarioName = "Blank";
    for (auto& s : blank.ShipSlots) s.ShipFileName = "NONE", s.Facing = 1;
    // The empty scenario's side 1 colour; its other colours show as black after CLEAR.
    blank.SideColor[0] = 0x010203;
    ASSERT_TRUE(writeScenarioFile(data.path() / "System" / "Blank.scn", blank));
    auto b = open();
    place(*b, 3, 2, "Alpha", 4, 4, 2);
    b->txtScenName->setText("Mine");

    // A declined CLEAR changes nothing.
    dialogs.confirmAnswers = {false};
    b->cmdClear->click();
    EXPECT_EQ(b->txtScenName->text(), "Mine");
    EXPECT_EQ(b->cmbShipFileName[3]->currentText(), "Alpha");

    dialogs.confirmAnswers = {true};
    b->cmdClear->click();
    ASSERT_EQ(dialogs.confirmsAsked.size(), 2u);
    EXPECT_EQ(dialogs.confirmsAsked[1].first, "Are you sure you want to clear the scenario?");
    // An accepted CLEAR loads System/Blank.scn: its title and empty grey rows, while the factor
    // boxes keep 5.0.
    EXPECT_EQ(b->txtScenName->text(), "Blank");
    EXPECT_EQ(b->cmbShipFileName[3]->currentText(), "NONE");
    EXPECT_EQ(b->cmbSide[3]->currentText(), "0");
    EXPECT_EQ(b->Text3[3]->text(), "0");
    EXPECT_EQ(b->rowColour(3), kGrey);
    EXPECT_EQ(b->txbWDF[3]->text(), "5.0");  // the factor boxes keep their text
    // 0x010203 read as BGR gives (3, 2, 1).
    EXPECT_EQ(b->sideBoxColour(0), QColor(3, 2, 1));  // the empty scenario's colours
    EXPECT_EQ(b->sideBoxColour(1), QColor(Qt::black));

    // Without the empty scenario the screen still clears.
    fs::remove(data.path() / "System" / "Blank.scn");
    place(*b, 3, 2, "Alpha", 4, 4, 2);
    dialogs.confirmAnswers = {true};
    b->cmdClear->click();
    EXPECT_EQ(b->cmbShipFileName[3]->currentText(), "NONE");
    EXPECT_EQ(b->txtScenName->text(), "");
}

TEST_F(ScenarioBuilderTest, ExitAsksAndStoresTheWindowPlaceInTwips) {
    auto b = open();
    b->hide();
    // The first exit question is declined and the second accepted.
    dialogs.confirmAnswers = {false, true};
    whenShown<ScenarioBuilder>([&](ScenarioBuilder& s) {
        QTest::mouseClick(s.cmdExit, Qt::LeftButton);
        EXPECT_TRUE(s.isVisible());
        EXPECT_TRUE(settings.writes.empty());
        // Esc neither asks nor closes.
        QTest::keyClick(&s, Qt::Key_Escape);
        EXPECT_TRUE(s.isVisible());
        QTest::mouseClick(s.cmdExit, Qt::LeftButton);
    });
    b->exec();
    ASSERT_EQ(dialogs.confirmsAsked.size(), 2u);
    EXPECT_EQ(dialogs.confirmsAsked[0].first, "Are you sure you want to exit the scenario builder?");
    // Once accepted, the builder writes its place and size in twips, 15 per pixel: 1020 x 15 =
    // 15300 and 768 x 15 = 11520.
    EXPECT_EQ(settings.writes, (std::vector<std::string>{"MainLeft", "MainTop", "MainWidth", "MainHeight"}));
    EXPECT_EQ(settings.GetSetting("KORVAN", "Settings", "MainLeft", ""), std::to_string(b->x() * 15));
    EXPECT_EQ(settings.GetSetting("KORVAN", "Settings", "MainWidth", ""), "15300");
    EXPECT_EQ(settings.GetSetting("KORVAN", "Settings", "MainHeight", ""), "11520");
    EXPECT_TRUE(sound.played.empty());
}

}  // namespace

namespace {

// A scenario of its own values: two ships, a feature, its own side colours.
ScenarioRecord markedScenario(const std::string& title, const std::string& cls, uint8_t col, const std::string& rock,
                              int32_t colour) {
    // Ship 1 goes on side 1 at X 2col, Y col, heading 3, and ship 2 on side 2 at X 2col + 2, Y col
    // + 1, heading 5. A feature sits at X 2col, Y col + 10, blocking movement when col is odd, and
    // the side colours run colour, colour + 1 and so on. For col 7, ship 2 stands at column 8, row
    // 8, and the feature at column 7, row 17.
    ScenarioRecord r;
    r.ScenarioName = title;
    r.ScenarioDescription = title + " description";
    for (auto& slot : r.ShipSlots) slot.ShipFileName = "NONE", slot.Facing = 1;
    auto ship = [&](int i, uint8_t side, uint8_t x, uint8_t y, uint8_t facing) {
        auto& slot = r.ShipSlots[i];
        slot.ShipFileName = cls;
        slot.ShipName = title + " ship " + std::to_string(i + 1);
        slot.CaptName = title + " captain";
        slot.SideNumber = side, slot.Xpos = x, slot.Ypos = y, slot.Facing = facing;
    };
    ship(0, 1, 2 * col, col, 3);
    ship(1, 2, 2 * col + 2, col + 1, 5);
    r.MapElementSlots[0].FileName = rock;
    r.MapElementSlots[0].Xpos = 2 * col;
    r.MapElementSlots[0].Ypos = col + 10;
    r.MapElementSlots[0].BlocksMovementFlag = col % 2;
    for (int s = 0; s < 4; ++s) r.SideColor[s] = colour + s;
    return r;
}

// Each damaged input is refused with the damage message and leaves the screen
// as it was, the name SAVE proposes included; the whole file, and the whole
// file with bytes behind it, load and show the file's values.
TEST_F(ScenarioBuilderTest, DamagedFilesAreRefusedAndWholeOnesLoad) {
    shipClass("Cutter", 10, 2);
    shipClass("Barge", 4, 8);
    picture("Rock.bmp");
    picture("Moon.bmp");
    // Before.scn is loaded first, and every refused file must leave its values on screen.
    const fs::path before = data.path() / "Scenarios" / "Before.scn";
    const ScenarioRecord beforeRec = markedScenario("Before", "Cutter", 4, "Rock.bmp", 0x102030);
    ASSERT_TRUE(writeScenarioFile(before, beforeRec));
    // whole is the serialised Other scenario, and cut(n) gives its first n bytes.
    const std::vector<uint8_t> whole = recio::toBytes(markedScenario("Other", "Barge", 7, "Moon.bmp", 0x405060));
    auto cut = [&](size_t n) { return std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n)); };
    std::vector<uint8_t> countPastEnd = whole;
    countPastEnd[0] = 0xFF, countPastEnd[1] = 0xFF;  // the title claims 65535 bytes
    // 1500 bytes from a fixed seed, so the noise is the same on every run.
    std::vector<uint8_t> noise(1500);
    std::mt19937 rng(11);
    for (auto& c : noise) c = static_cast<uint8_t>(rng());
    // Cuts land in each part: a 2-byte count and the 5 bytes of "Other", then a 2-byte count and 3
    // bytes of the description, give 12, inside the description.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } damaged[] = {
        {"empty", {}},
        {"one byte", cut(1)},
        {"inside the title", cut(4)},
        {"inside the description", cut(2 + 5 + 2 + 3)},
        {"inside the ship slots", cut(whole.size() / 2)},
        {"inside the side colours", cut(whole.size() - 9)},
        {"one byte short", cut(whole.size() - 1)},
        {"a count past the end", countPastEnd},
        {"noise", noise},
    };
    auto b = open();
    // Opens SAVE and cancels its dialog to read the file name it proposes.
    auto proposedName = [&] {
        dialogs.fileAnswers.push_back(std::nullopt);  // SAVE's dialog, cancelled
        b->cmdSave->click();
        dialogs.fileAnswers.clear();
        return dialogs.fileRequests.back().fileName.toStdString();
    };
    // Writes the bytes to the path, clears earlier messages and LOADs the file.
    auto load = [&](const fs::path& p, const std::vector<uint8_t>& bytes) {
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
        dialogs.messages.clear();
        dialogs.fileAnswers.push_back(qpath(p));
        b->cmdLoad->click();
    };
    load(before, recio::toBytes(beforeRec));
    ASSERT_EQ(b->txtScenName->text().toStdString(), "Before");
    // The screen's texts, the working record, the preview and SAVE's proposed name, taken after
    // loading Before, are what each refusal must leave as they were.
    const QStringList shown = screenState(*b);
    const auto record = recio::toBytes(g.ScenarioData);
    const QImage map = b->Picture1->grab().toImage();
    const std::string proposed = proposedName();
    EXPECT_EQ(proposed, before.string());
    for (const auto& d : damaged) {
        SCOPED_TRACE(d.what);
        ScenarioRecord probe;
        // The reader itself must call each input damaged, so no pass below can come from an input
        // that is whole.
        ASSERT_TRUE(readScenarioBytes(d.bytes.data(), d.bytes.size(), probe).damaged());
        load(data.path() / "Scenarios" / "Damaged.scn", d.bytes);
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_TRUE(dialogs.messages[0].startsWith("The scenario file \"Damaged.scn\" is damaged: it is "))
            << dialogs.messages[0].toStdString();
        EXPECT_EQ(changedLines(shown, screenState(*b)), "");
        EXPECT_TRUE(recio::toBytes(g.ScenarioData) == record) << "the working record changed";
        EXPECT_TRUE(b->Picture1->grab().toImage() == map) << "the preview changed";
        EXPECT_EQ(proposedName(), proposed) << "SAVE would write over the refused file";
    }
    // A name that cannot be read at all is refused alike.
    dialogs.messages.clear();
    dialogs.fileAnswers.push_back(qpath(data.path() / "Scenarios" / "Missing.scn"));
    b->cmdLoad->click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].contains("cannot be read")) << dialogs.messages[0].toStdString();
    EXPECT_EQ(changedLines(shown, screenState(*b)), "");
    EXPECT_EQ(proposedName(), proposed);
    // Bytes after a whole record are ignored, and the file loads as if it were whole.
    std::vector<uint8_t> tail = whole;
    tail.insert(tail.end(), {1, 2, 3, 0xFF, 0});
    const fs::path otherFile = data.path() / "Scenarios" / "Other.scn";
    for (const auto& [what, bytes] : {std::pair{"whole", whole}, std::pair{"whole with bytes behind it", tail}}) {
        SCOPED_TRACE(what);
        // Before is loaded again first, so the values checked can only come from Other.
        load(before, recio::toBytes(beforeRec));
        ASSERT_EQ(b->txtScenName->text().toStdString(), "Before");
        load(otherFile, bytes);
        EXPECT_TRUE(dialogs.messages.empty());
        EXPECT_EQ(b->txtScenName->text().toStdString(), "Other");
        EXPECT_EQ(b->txtScenDescription->toPlainText().toStdString(), "Other description");
        EXPECT_EQ(b->cmbShipFileName[1]->currentText().toStdString(), "Barge");
        EXPECT_EQ(b->cmbSide[1]->currentText().toStdString(), "2");
        EXPECT_EQ(b->ShipNameText[1]->text().toStdString(), "Other ship 2");
        EXPECT_EQ(b->CaptNameText[1]->text().toStdString(), "Other captain");
        // Ship 2 of Other: X 16 shows column 8, Y 8; the feature's X 14 shows 7 and its Y 17,
        // blocking since 7 is odd; side 2's colour is 0x405060 + 1.
        EXPECT_EQ(b->Text3[1]->text().toStdString(), "8");
        EXPECT_EQ(b->Text4[1]->text().toStdString(), "8");
        EXPECT_EQ(b->cmbFacing[1]->currentText().toStdString(), "5");
        EXPECT_EQ(b->txbWDF[1]->text().toStdString(), "4.0");
        EXPECT_EQ(b->cmbShipFileName[2]->currentText().toStdString(), "NONE");
        EXPECT_EQ(b->cmbMapElementFilename->currentText().toStdString(), "Moon.bmp");
        EXPECT_EQ(b->txbMapElementXPos->text().toStdString(), "7");
        EXPECT_EQ(b->txbMapElementYPos->text().toStdString(), "17");
        EXPECT_TRUE(b->chkMapElementBlockMove->isChecked());
        EXPECT_EQ(b->sideBoxColour(1), colourFromBgr(0x405061));
        // After a good load, SAVE proposes the loaded file.
        EXPECT_EQ(proposedName(), otherFile.string());
    }
}

}  // namespace

namespace {

std::vector<uint8_t> fileBytes(const fs::path& p) {
    std::vector<uint8_t> b;
    // EXPECT rather than ASSERT: a read failure names the path, and the caller compares an empty
    // vector.
    EXPECT_TRUE(recio::readFileBytes(p, b)) << p;
    return b;
}

struct ShippedScenarioTest : ScenarioBuilderTest {
    void SetUp() override {
        // Skips without the generated data; otherwise copies its ships, pictures and scenarios
        // into the test folder.
        if (!haveShippedData()) GTEST_SKIP() << "no generated data";
        for (const char* sub : {"Ships", "Bmps/MapElements", "Scenarios"})
            for (const auto& e : fs::directory_iterator(shippedFolder() / sub))
                copyShipped(data.path(), sub, e.path().filename().string());
    }
    fs::path scenario(const std::string& name) const { return data.path() / "Scenarios" / name; }
    void load(ScenarioBuilder& b, const std::string& name) {
        // The name is queued as the open dialog's answer before LOAD is clicked.
        dialogs.fileAnswers.push_back(qpath(scenario(name)));
        b.cmdLoad->click();
    }
};

TEST_F(ShippedScenarioTest, EveryShippedScenarioLoadedAndSavedUnchangedGivesTheSameBytes) {
    auto b = open();
    int n = 0;
    for (const auto& e : fs::directory_iterator(shippedFolder() / "Scenarios")) {
        const std::string name = e.path().filename().string();
        load(*b, name);
        // Copy.scn is removed first, since saveAs only reports whether the file exists.
        fs::remove(scenario("Copy.scn"));
        ASSERT_TRUE(saveAs(*b, "Copy.scn")) << name;
        EXPECT_EQ(fileBytes(scenario("Copy.scn")), fileBytes(e.path())) << name;
        // Saved over itself, it stays as it was.
        dialogs.fileAnswers.push_back(qpath(scenario(name)));
        // Saving over an existing file asks whether to replace it, and the answer is yes.
        dialogs.confirmAnswers.push_back(true);
        b->cmdSave->click();
        EXPECT_EQ(fileBytes(scenario(name)), fileBytes(e.path())) << name;
        ++n;
    }
    // Nine shipped scenarios, so the loop cannot pass by running on none.
    EXPECT_EQ(n, 9);
    EXPECT_TRUE(dialogs.messages.empty()) << (dialogs.messages.empty() ? "" : dialogs.messages[0].toStdString());
}

// Every shipped scenario, with odd stored values in the fields its controls
// show, loaded and saved unchanged gives the same bytes.
TEST_F(ShippedScenarioTest, OddStoredValuesOfEveryShippedScenarioSurviveLoadAndSave) {
    // Each change puts values into the record that the controls cannot show as stored: colours
    // with the top byte set, features at the ends of the 16-bit range, flags at their extremes,
    // and odd headings, sides and flags in empty slots.
    const std::vector<std::pair<const char*, std::function<void(ScenarioRecord&)>>> odd = {
        {"colours with the top byte set",
         [](ScenarioRecord& r) {
             r.SideColor[0] = -1;
             r.SideColor[1] = INT32_MIN;
             r.SideColor[2] = static_cast<int32_t>(0x7F123456u);
         }},
        {"features at their width's ends",
         [](ScenarioRecord& r) {
             for (int k = 0; k < 10; ++k) {
                 auto& m = r.MapElementSlots[k];
                 m.Xpos = k % 2 ? INT16_MAX : INT16_MIN;
                 m.Ypos = k % 2 ? INT16_MIN : INT16_MAX;
                 m.BlocksMovementFlag = m.BlocksWeaponsFlag = true;
             }
         }},
        {"flags at their width's ends",
         [](ScenarioRecord& r) {
             for (int i = 0; i < 20; ++i) {
                 r.ShipSlots[i].PrimaryFlag = r.ShipSlots[i].SideNumber ? 255 : 0;
                 r.ShipSlots[i].EscapeFlag = r.ShipSlots[i].SideNumber ? INT16_MIN : 0;
             }
         }},
        {"odd headings and empty slots' places",
         [](ScenarioRecord& r) {
             for (int i = 0; i < 20; ++i) {
                 auto& s = r.ShipSlots[i];
                 if (s.ShipFileName == "NONE") s.Facing = static_cast<uint8_t>(i % 2 ? 0 : 255);
             }
         }},
        {"empty slots' sides and flags",
         [](ScenarioRecord& r) {
             for (int i = 0; i < 20; ++i) {
                 auto& s = r.ShipSlots[i];
                 if (s.ShipFileName == "NONE") s.SideNumber = static_cast<uint8_t>(i % 2 ? 255 : 0), s.UniqueFlag = 1;
             }
         }},
    };
    auto b = open();
    for (const auto& e : fs::directory_iterator(shippedFolder() / "Scenarios")) {
        ScenarioRecord shipped;
        ASSERT_TRUE(readScenarioFile(e.path(), shipped));
        for (const auto& [what, change] : odd) {
            ScenarioRecord r = shipped;
            change(r);
            fs::remove(scenario("Odd.scn"));
            // The changed record is written, loaded and saved as Copy.scn, which must equal it
            // byte for byte.
            ASSERT_TRUE(writeScenarioFile(scenario("Odd.scn"), r));
            load(*b, "Odd.scn");
            fs::remove(scenario("Copy.scn"));
            ASSERT_TRUE(saveAs(*b, "Copy.scn")) << e.path().filename() << ", " << what;
            EXPECT_EQ(fileBytes(scenario("Copy.scn")), fileBytes(scenario("Odd.scn"))) << e.path().filename() << ", " << what;
        }
    }
    EXPECT_TRUE(dialogs.messages.empty()) << (dialogs.messages.empty() ? "" : dialogs.messages[0].toStdString());
}

TEST_F(ShippedScenarioTest, OneEditedFieldChangesOnlyItsOwnBytes) {
    const auto original = fileBytes(scenario("Convoy to Meridian.scn"));
    ScenarioRecord r;
    ASSERT_TRUE(readScenarioFile(scenario("Convoy to Meridian.scn"), r));
    auto b = open();
    // A name of Q's as long as slot 2's ship name, so the file keeps its length.
    const QString sameLength(static_cast<int>(r.ShipSlots[2].ShipName.size()), 'Q');
    // Each edit lists how many bytes it may touch: the name's length, 1 for a heading, and 3 for a
    // colour whose top byte the dialog leaves alone. The heading picks 5 when it is already 6, so
    // it always changes.
    const struct { std::function<void()> edit; size_t bytes; const char* what; } edits[] = {
        {[&] { b->ShipNameText[2]->setText(sameLength); }, r.ShipSlots[2].ShipName.size(), "ship name"},
        {[&] { choose(b->cmbFacing[1], r.ShipSlots[1].Facing == 6 ? "5" : "6"); }, 1, "heading"},
        {[&] {
             dialogs.colourAnswers.push_back(QColor(1, 2, 3));
             QTest::mouseClick(b->labSideColor[1], Qt::LeftButton);
         },
         3, "side colour"},
    };
    for (const auto& e : edits) {
        load(*b, "Convoy to Meridian.scn");
        e.edit();
        fs::remove(scenario("Edited.scn"));
        ASSERT_TRUE(saveAs(*b, "Edited.scn")) << e.what;
        const auto now = fileBytes(scenario("Edited.scn"));
        ASSERT_EQ(now.size(), original.size()) << e.what;
        std::vector<size_t> at;
        for (size_t i = 0; i < now.size(); ++i)
            if (now[i] != original[i]) at.push_back(i);
        ASSERT_FALSE(at.empty()) << e.what;
        // The changed bytes must lie within a span shorter than the edit's allowance.
        EXPECT_LT(at.back() - at.front(), e.bytes) << e.what;
    }
}

// The objective flags belong to the ship LOAD put in a row: a new class or side
// drops them for good, other changes keep them; other rows keep theirs.
TEST_F(ScenarioBuilderTest, ObjectiveFlagsFollowTheShipLoadedInTheirRow) {
    shipClass("Alpha", 1, 1);
    shipClass("Raider", 2, 2);
    ScenarioRecord r;
    for (auto& s : r.ShipSlots) s.ShipFileName = "NONE", s.Facing = 1;
    // Four Alpha ships on sides 1 and 2 in turn, with flags on rows 0, 1 and 3 and on slot 2, the
    // row under test.
    for (int i = 0; i < 4; ++i) r.ShipSlots[i] = {"Alpha", "S", uint8_t(1 + i % 2), uint8_t(4 * i), 0, 1, "C", 0, 0, 0};
    r.ShipSlots[0].PrimaryFlag = 1;
    r.ShipSlots[1].UniqueFlag = 1;
    r.ShipSlots[2].PrimaryFlag = 7;  // not 1, so no flag in play, but kept
    r.ShipSlots[2].UniqueFlag = 1;
    r.ShipSlots[2].EscapeFlag = 1;  // row 3: an escaping convoy ship
    r.ShipSlots[3].EscapeFlag = 1;
    ASSERT_TRUE(writeScenarioFile(data.path() / "Scenarios" / "flags.scn", r));

    auto b = open();
    // kept says whether slot 2's three flags survive: name, captain, position and heading keep
    // them, while any class or side change drops them, even one changed back.
    const struct { const char* change; std::function<void()> act; bool kept; } cases[] = {
        {"nothing", [] {}, true},
        {"ship name", [&] { b->ShipNameText[2]->setText("Renamed"); }, true},
        {"captain", [&] { b->CaptNameText[2]->setText("Other"); }, true},
        {"position", [&] { b->Text3[2]->setText("5"), b->Text4[2]->setText("7"); }, true},
        {"heading", [&] { choose(b->cmbFacing[2], "4"); }, true},
        {"class", [&] { choose(b->cmbShipFileName[2], "Raider"); }, false},
        {"side", [&] { choose(b->cmbSide[2], "2"); }, false},
        {"class and side", [&] { choose(b->cmbShipFileName[2], "Raider"), choose(b->cmbSide[2], "2"); }, false},
        {"class and back", [&] { choose(b->cmbShipFileName[2], "Raider"), choose(b->cmbShipFileName[2], "Alpha"); }, false},
        {"side and back", [&] { choose(b->cmbSide[2], "3"), choose(b->cmbSide[2], "1"); }, false},
        {"no side and back", [&] { choose(b->cmbSide[2], "0"), choose(b->cmbSide[2], "1"); }, false},
        {"class typed", [&] { b->cmbShipFileName[2]->setEditText("Raider"); }, false},
    };
    // Each case reloads flags.scn first, so every change starts from the file's flags.
    for (const auto& c : cases) {
        dialogs.fileAnswers.push_back(qpath(data.path() / "Scenarios" / "flags.scn"));
        b->cmdLoad->click();
        c.act();
        fs::remove(data.path() / "Scenarios" / "out.scn");
        ASSERT_TRUE(saveAs(*b, "out.scn")) << c.change;
        ScenarioRecord back;
        ASSERT_TRUE(readScenarioFile(data.path() / "Scenarios" / "out.scn", back));
        const auto& row3 = back.ShipSlots[2];
        EXPECT_EQ(int(row3.PrimaryFlag), c.kept ? 7 : 0) << c.change;
        EXPECT_EQ(int(row3.UniqueFlag), c.kept ? 1 : 0) << c.change;
        EXPECT_EQ(int(row3.EscapeFlag), c.kept ? 1 : 0) << c.change;
        // The other rows keep their flags whatever the case.
        EXPECT_EQ(int(back.ShipSlots[0].PrimaryFlag), 1) << c.change;
        EXPECT_EQ(int(back.ShipSlots[1].UniqueFlag), 1) << c.change;
        EXPECT_EQ(int(back.ShipSlots[3].EscapeFlag), 1) << c.change;
    }
    // Unchanged, the file is saved as it was.
    dialogs.fileAnswers.push_back(qpath(data.path() / "Scenarios" / "flags.scn"));
    b->cmdLoad->click();
    ASSERT_TRUE(saveAs(*b, "kept.scn"));
    EXPECT_EQ(fileBytes(data.path() / "Scenarios" / "kept.scn"), fileBytes(data.path() / "Scenarios" / "flags.scn"));
    EXPECT_TRUE(dialogs.messages.empty()) << (dialogs.messages.empty() ? "" : dialogs.messages[0].toStdString());

    // CLEAR starts without objectives, even from an empty scenario that has some.
    ScenarioRecord blank = r;
    // Blank.scn has flags set, and CLEAR must still zero every slot's flags.
    ASSERT_TRUE(writeScenarioFile(data.path() / "System" / "Blank.scn", blank));
    dialogs.confirmAnswers = {true};
    b->cmdClear->click();
    for (const auto& s : g.ScenarioData.ShipSlots) EXPECT_TRUE(!s.PrimaryFlag && !s.UniqueFlag && !s.EscapeFlag);

    // So does a freshly opened builder.
    g.ScenarioData = r;
    auto fresh = open();
    for (const auto& s : g.ScenarioData.ShipSlots) EXPECT_TRUE(!s.PrimaryFlag && !s.UniqueFlag && !s.EscapeFlag);
}

// A damaged scenario file is named and the screen keeps what it showed; so is a
// damaged empty scenario (CLEAR uses its own) and a damaged ship file (factors 0, said once).
TEST_F(ScenarioBuilderTest, DamagedFilesAreNamedAndChangeNothingOnTheScreen) {
    if (!haveShippedData()) GTEST_SKIP() << "no generated data";
    for (const auto& e : fs::directory_iterator(shippedFolder() / "Ships"))
        copyShipped(data.path(), "Ships", e.path().filename().string());
    auto b = open();
    for (const auto& e : fs::directory_iterator(shippedFolder() / "Scenarios")) {
        const std::string name = e.path().filename().string();
        ScenarioRecord rec;
        ASSERT_TRUE(readScenarioFile(e.path(), rec));
        // For each length recordcuts::damagingCuts gives, the shipped file is cut to it and
        // loaded: one message names the file, and the title box and the working record stay
        // unchanged.
        for (size_t n : recordcuts::damagingCuts(rec)) {
            copyShipped(data.path(), "Scenarios", name);
            fs::resize_file(data.path() / "Scenarios" / name, n);
            // A title typed after the last load shows that the screen, not only the record, keeps
            // its state.
            b->txtScenName->setText("As before");
            const auto before = recio::toBytes(g.ScenarioData);
            dialogs.messages.clear();
            dialogs.fileAnswers.push_back(qpath(data.path() / "Scenarios" / name));
            b->cmdLoad->click();
            ASSERT_EQ(dialogs.messages.size(), 1u) << name << " " << n;
            EXPECT_TRUE(dialogs.messages[0].startsWith("The scenario file \"" + QString::fromStdString(name) +
                                                       "\" is damaged: "))
                << dialogs.messages[0].toStdString();
            EXPECT_EQ(b->txtScenName->text(), "As before");
            EXPECT_EQ(recio::toBytes(g.ScenarioData), before);
        }
        // Restored whole, the same file loads with no message.
        copyShipped(data.path(), "Scenarios", name);
        dialogs.messages.clear();
        dialogs.fileAnswers.push_back(qpath(data.path() / "Scenarios" / name));
        b->cmdLoad->click();
        EXPECT_TRUE(dialogs.messages.empty()) << name;
        EXPECT_EQ(b->txtScenName->text(), QString::fromStdString(rec.ScenarioName));
    }

    // A Blank.scn of four bytes, too short for a record: CLEAR reports it and still clears the
    // rows.
    std::ofstream(data.path() / "System" / "Blank.scn", std::ios::binary) << std::string("\x09\x00Bl", 4);
    dialogs.messages.clear();
    dialogs.confirmAnswers = {true};
    b->cmdClear->click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].startsWith("The empty scenario file \"Blank.scn\" is damaged: "));
    EXPECT_EQ(b->cmbShipFileName[0]->currentText(), "NONE");

    // A ship file cut to 100 bytes is met on the side choice, the class choice and the side
    // change, yet reported once, and its factors read 0.0.
    fs::resize_file(data.path() / "Ships" / "Vorthan Fang.shp", 100);
    dialogs.messages.clear();
    choose(b->cmbSide[0], "1");
    choose(b->cmbShipFileName[0], "Vorthan Fang");
    choose(b->cmbSide[0], "2");
    ASSERT_EQ(dialogs.messages.size(), 1u);  // met three times, said once
    EXPECT_TRUE(dialogs.messages[0].startsWith("The ship file \"Vorthan Fang.shp\" is damaged: it is 100 bytes long and ends before its record does."))
        << dialogs.messages[0].toStdString();
    EXPECT_EQ(b->txbWDF[0]->text(), "0.0");
}

TEST_F(ScenarioBuilderTest, EntriesAddedForOneFileAreGoneAfterTheNextLoadOrClear) {
    picture("Moon.bmp");
    ScenarioRecord odd;
    for (auto& s : odd.ShipSlots) s.ShipFileName = "NONE", s.Facing = 1;
    // Heading 9 and Lost.bmp are not in the lists, so loading odd.scn adds them for the row and
    // the feature to show.
    odd.ShipSlots[4].Facing = 9;
    odd.MapElementSlots[0] = {0, 2, 2, false, false, "Lost.bmp"};
    ScenarioRecord plain;
    for (auto& s : plain.ShipSlots) s.ShipFileName = "NONE", s.Facing = 1;
    ASSERT_TRUE(writeScenarioFile(data.path() / "Scenarios" / "odd.scn", odd));
    ASSERT_TRUE(writeScenarioFile(data.path() / "Scenarios" / "plain.scn", plain));
    ASSERT_TRUE(writeScenarioFile(data.path() / "System" / "Blank.scn", plain));

    auto b = open();
    auto offered = [](const QComboBox* list) {
        QStringList items;
        for (int i = 0; i < list->count(); ++i) items << list->itemText(i);
        return items;
    };
    // The lists as offered before any load, to compare against afterwards.
    const QStringList headings = offered(b->cmbFacing[4]), pictures = offered(b->cmbMapElementFilename);
    // The first pass follows with a LOAD of plain.scn and the second with CLEAR; either must
    // remove the added entries.
    for (int clear = 0; clear < 2; ++clear) {
        dialogs.fileAnswers.push_back(qpath(data.path() / "Scenarios" / "odd.scn"));
        b->cmdLoad->click();
        EXPECT_EQ(b->cmbFacing[4]->currentText(), "9");
        EXPECT_EQ(b->cmbMapElementFilename->currentText(), "Lost.bmp");
        if (clear) {
            dialogs.confirmAnswers = {true};
            b->cmdClear->click();
        } else {
            dialogs.fileAnswers.push_back(qpath(data.path() / "Scenarios" / "plain.scn"));
            b->cmdLoad->click();
        }
        EXPECT_EQ(offered(b->cmbFacing[4]), headings);
        EXPECT_EQ(offered(b->cmbMapElementFilename), pictures);
        EXPECT_EQ(pictures, (QStringList{"NONE", "Moon.bmp"}));
    }
}

TEST_F(ScenarioBuilderTest, TextsAreKeptAsReadWithTheirLineBreaksAndLength) {
    ScenarioRecord r;
    for (auto& s : r.ShipSlots) s.ShipFileName = "NONE", s.Facing = 1;
    // Every kind of line break, a 40000-character title and a tab are all saved back unchanged
    // when nothing is edited.
    r.ScenarioDescription = "Unix\nMac\rWindows\r\nEnd\n";
    r.ScenarioName = std::string(40000, 't');
    r.ShipSlots[3].CaptName = "Tab\there";
    ASSERT_TRUE(writeScenarioFile(data.path() / "Scenarios" / "texts.scn", r));
    auto b = open();
    dialogs.fileAnswers.push_back(qpath(data.path() / "Scenarios" / "texts.scn"));
    b->cmdLoad->click();
    ASSERT_TRUE(saveAs(*b, "texts2.scn"));
    EXPECT_EQ(fileBytes(data.path() / "Scenarios" / "texts2.scn"), fileBytes(data.path() / "Scenarios" / "texts.scn"));

    // An edited description is written with Windows line breaks.
    b->txtScenDescription->setPlainText("One\nTwo");
    ASSERT_TRUE(saveAs(*b, "texts3.scn"));
    ScenarioRecord back;
    ASSERT_TRUE(readScenarioFile(data.path() / "Scenarios" / "texts3.scn", back));
    // Only the edited description is rewritten, and the untouched title is written as read.
    EXPECT_EQ(back.ScenarioDescription, "One\r\nTwo");
    EXPECT_EQ(back.ScenarioName, r.ScenarioName);
}

TEST_F(ScenarioBuilderTest, SaveAddsTheScenarioExtensionAndAsksAboutThatFile) {
    auto b = open();
    const fs::path folder = data.path() / "Scenarios";
    // A name without an extension is saved with .scn added; no such file existed, so nothing was
    // asked.
    dialogs.fileAnswers = {qpath(folder / "My Battle")};
    b->cmdSave->click();
    EXPECT_TRUE(fs::exists(folder / "My Battle.scn"));
    EXPECT_FALSE(fs::exists(folder / "My Battle"));
    EXPECT_TRUE(dialogs.confirmsAsked.empty());

    // The same name again: the question is about "My Battle.scn"; declining shows the dialog again.
    const auto before = fileBytes(folder / "My Battle.scn");
    b->txtScenName->setText("Changed");
    // Once declined, the dialog opens again and its cancel ends the save: three file requests in
    // all, and the file keeps its bytes.
    dialogs.fileAnswers = {qpath(folder / "My Battle"), std::nullopt};
    dialogs.confirmAnswers = {false};
    b->cmdSave->click();
    ASSERT_EQ(dialogs.confirmsAsked.size(), 1u);
    EXPECT_EQ(dialogs.confirmsAsked[0],
              std::make_pair(QString("My Battle.scn already exists.\nDo you want to replace it?"), QString("Korvan")));
    EXPECT_EQ(dialogs.fileRequests.size(), 3u);
    EXPECT_EQ(fileBytes(folder / "My Battle.scn"), before);

    // The extension in any case is the extension: DUEL.SCN is saved as itself, asking about itself.
    std::ofstream(folder / "DUEL.SCN") << "old";
    // DUEL.SCN exists and asks once before being replaced, while Duel.Scn is written as named
    // without a question, and neither gets .scn added.
    for (const char* name : {"DUEL.SCN", "Duel.Scn"}) {
        dialogs.confirmsAsked.clear();
        dialogs.fileAnswers = {qpath(folder / name)};
        dialogs.confirmAnswers = {true};
        b->cmdSave->click();
        EXPECT_GT(fs::file_size(folder / name), 3u) << name;
        ASSERT_EQ(dialogs.confirmsAsked.size(), name[1] == 'U' ? 1u : 0u) << name;
    }
    EXPECT_EQ(dialogs.confirmsAsked.size(), 0u);
    EXPECT_FALSE(fs::exists(folder / "DUEL.SCN.scn"));
    EXPECT_FALSE(fs::exists(folder / "Duel.Scn.scn"));
    dialogs.confirmAnswers.clear();

    // Names are used as chosen: "foo.scn" is not replaced by a save as "Foo.scn".
    std::ofstream(folder / "foo.scn") << "keep";
    dialogs.fileAnswers = {qpath(folder / "Foo.scn")};
    b->cmdSave->click();
    EXPECT_TRUE(fs::exists(folder / "Foo.scn"));
    EXPECT_EQ(fs::file_size(folder / "foo.scn"), 4u);

    // A name with a colon is saved and loads again.
    dialogs.fileAnswers = {qpath(folder / "Duel: Round 2")};
    b->cmdSave->click();
    ASSERT_TRUE(fs::exists(folder / "Duel: Round 2.scn"));
    b->txtScenName->setText("other");
    dialogs.fileAnswers = {qpath(folder / "Duel: Round 2.scn")};
    b->cmdLoad->click();
    EXPECT_EQ(b->txtScenName->text(), "Changed");
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(ScenarioBuilderTest, MessageBoxesCarryTheApplicationsTitle) {
    auto b = open();
    // Three messages from three places: the parity refusal, the missing file and the out-of-bounds
    // column 99.
    b->Text3[0]->setText("1");
    dialogs.fileAnswers.clear();
    b->cmdSave->click();
    dialogs.fileAnswers.push_back(qpath(data.path() / "Scenarios" / "absent.scn"));
    b->cmdLoad->click();
    b->txbMapElementXPos->setText("99");
    leave(b->txbMapElementXPos);
    ASSERT_EQ(dialogs.messageTitles.size(), 3u);
    for (const QString& t : dialogs.messageTitles) EXPECT_EQ(t, "Korvan");
    // Both are declined, and every confirmation carries the same title.
    dialogs.confirmAnswers = {false, false};
    b->cmdClear->click();
    b->cmdExit->click();
    for (const auto& asked : dialogs.confirmsAsked) EXPECT_EQ(asked.second, "Korvan");
}

}  // namespace
