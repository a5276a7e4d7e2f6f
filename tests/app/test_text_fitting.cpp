// Every text a turn screen prints fits where it is printed: weapon names,
// arcs, charts, statuses and numbers in their columns for every shipped ship,
// and ship and captain names in their labels; captions read on their faces.
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>
#include <filesystem>
#include <functional>

#include "action_test_support.h"
#include "app/screens/begin_turn_card.h"
#include "app/screens/fire_dialogs.h"
#include "app/kit/fonts.h"
#include "app/screens/helm.h"
#include "app/screens/power_screen.h"
#include "app/screens/repair_screen.h"
#include "app/screens/sensors_report.h"
#include "app/screens/status_report.h"
#include "app/screens/weapon_choice.h"
#include "app/kit/widgets.h"
#include "builder_test_support.h"
#include "support/qt_app.h"

namespace {

namespace fs = std::filesystem;
using actiontest::ActionFixture;

// The 39-character name the issue met, and a name far longer than any screen can show.
const std::string kLongName = "Indomitable Spirit of the Outer Reaches";
// 120 wide letters, more than any label can show, so this name must always be cut.
const std::string kEndlessName(120, 'W');

// One column of a printed table: its head's left edge; the columns of a table
// left to right and where the table's printed part ends.
struct Table {
    // The heads run left to right. A printed text belongs to the column whose head's x equals its
    // own x, and `end` bounds the last column.
    std::vector<const QLabel*> heads;
    int end;
    // Columns whose texts must never be cut (arcs, charts, numbers, statuses).
    std::vector<const QLabel*> whole;
    // Columns whose letters are sampled in the rendered screen.
    std::vector<const QLabel*> sampled;
};

// Three pixels in from the frame's right edge; for example, a frame at x 100 and 400 wide gives
// 497.
int innerRight(const QWidget* frame) { return frame->x() + frame->width() - 3; }

// Four tables: the beam rows, the torpedo rows, the beam legend and the torpedo legend. Type and
// name columns are left out of `whole` because they may be cut, and only the arc or FC column is
// pixel-sampled.
std::vector<Table> statusTables(const StatusControls& c) {
    return {
        {{c.labHeader_BeamMax, c.labHeader_BeamType, c.labHeader_BeamArc, c.labHeader_BeamStatus},
         innerRight(c.shpBox_Beam),
         {c.labHeader_BeamMax, c.labHeader_BeamArc, c.labHeader_BeamStatus},
         {c.labHeader_BeamArc}},
        {{c.labHeader_TorpPwr, c.labHeader_TorpType, c.labHeader_TorpArc, c.labHeader_TorpStatus},
         innerRight(c.shpBox_Torp),
         {c.labHeader_TorpPwr, c.labHeader_TorpArc, c.labHeader_TorpStatus},
         {c.labHeader_TorpArc}},
        {{c.labBeamType_Name, c.labBeamType_FC, c.labBeamType_MaxPwr, c.labBeamType_DamageMods},
         innerRight(c.shpBox_Beam),
         {c.labBeamType_FC, c.labBeamType_MaxPwr, c.labBeamType_DamageMods},
         {c.labBeamType_FC}},
        {{c.labTorpType_Name, c.labTorpType_FC, c.labTorpType_PR, c.labTorpType_Damage},
         innerRight(c.shpBox_Torp),
         {c.labTorpType_FC, c.labTorpType_PR, c.labTorpType_Damage},
         {c.labTorpType_FC}},
    };
}

// The text drawn alone, in its font and colour, on black.
QImage reference(const PrintedText& t, const QSize& size) {
    // Text is drawn with its baseline at the font's ascent, so the image's top row matches the top
    // of the printed text box.
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::black);
    QPainter p(&img);
    p.setFont(t.font);
    p.setPen(t.colour);
    p.drawText(QPointF(0, QFontMetricsF(t.font).ascent()), t.shown);
    return img;
}

struct FitTest : ActionFixture {
    // Fonts are loaded before the data check. Without shipped data shipFiles stays empty and every
    // test using it is skipped.
    FitTest() {
        fonts::loadShipped(widgets::qpath(buildertest::shippedFolder() / "Fonts"));
        if (!buildertest::haveShippedData()) return;
        for (const auto& e : fs::directory_iterator(buildertest::shippedFolder() / "Ships"))
            if (e.path().extension() == ".shp") {
                buildertest::copyShipped(dir.path(), "Ships", e.path().filename().string());
                // The placeholder is copied beside the others but never loaded as a class under
                // test.
                if (e.path().stem() != "PlaceholderForMissing") shipFiles.push_back(e.path().stem().string());
            }
        // Sorting fixes the order of the runs and makes front(), used for the target ship's class,
        // the same on every run.
        std::sort(shipFiles.begin(), shipFiles.end());
    }

    // Ship 0 is the shipped class `file` with every weapon powered and its
    // statuses spread over the four words; ship 1 a target two hexes ahead.
    void load(const std::string& file) {
        // Ship 0 takes the class under test, and ship 1 always takes the first sorted class.
        g.ResetShips();
        for (uint8_t id = 0; id < 2; ++id) {
            std::string name = id == 0 ? file : shipFiles.front();
            g.Ships[id].SetupShip(id, name, 1, id, 20, static_cast<uint8_t>(id == 0 ? 30 : 26),
                                  static_cast<uint8_t>(id == 0 ? 2 : 5));
            // Long names in both ships also put the name labels under stress while the tables are
            // checked.
            g.Ships[id].ShipName = kLongName;
            g.Ships[id].CaptName = kLongName;
        }
        g.byNumShips = 2;
        ShipClass& s = g.Ships[0];
        // All 16 mount slots get full power. Statuses cycle through 0 to 3, with torpedoes one
        // step ahead, so every status word appears in both tables.
        for (uint8_t i = 0; i < 16; ++i) {
            s.LetCurBeamPwr(i, s.GetBeamMaxPwr(i));
            s.LetCurTorpPwr(i, s.GetTorpArmPwr(i));
            s.LetbyStatus_Beam(i, static_cast<uint8_t>(i % 4));
            s.LetbyStatus_Torp(i, static_cast<uint8_t>((i + 1) % 4));
        }
        // Every knowledge flag is set, so any screen that consults them has weapon texts to print.
        for (uint8_t v = 0; v < 2; ++v)
            for (uint8_t t = 0; t < 2; ++t) g.bKnowsBeams[v][t] = g.bKnowsTorps[v][t] = true;
        // Every screen's ship selector points at ship 0.
        g.byStatusReportShip = g.byScannerShip = g.byAllocShip = g.byRepairShip = g.byFiringShip = 0;
        s.ScannerTargetID = 0;
        // The weapon target is ship 1, the ship whose name the weapon dialog shows.
        s.WeaponTargetID = 1;
    }

    // Every text on `surface` lies in a column of `tables`, fits it in the
    // font it was printed in, is whole where it must be, and the sampled
    // columns' letters show intact in `screen`'s rendered image.
    void checkSurface(const std::string& where, QWidget* screen, const PrintSurface& surface,
                      const std::vector<Table>& tables) {
        const ShipClass& s = g.Ships[0];
        // A ship with no weapons must print nothing. Otherwise an empty surface would let the loop
        // pass vacuously, hence the ASSERT.
        if (s.Beams + s.Torps == 0) {
            EXPECT_TRUE(surface.printed().empty()) << where;
            return;
        }
        ASSERT_FALSE(surface.printed().empty()) << where;
        // The screen is grabbed once and reused for every sampled text.
        const QImage shown = screen->grab().toImage();
        for (const PrintedText& t : surface.printed()) {
            const std::string what = where + ": \"" + t.text.toStdString() + "\"";
            const Table* table = nullptr;
            const QLabel* head = nullptr;
            // A column is found by exact x match. Null heads are skipped, and if two heads shared
            // an x the last one would win.
            for (const Table& tb : tables)
                for (const QLabel* h : tb.heads)
                    if (h && h->x() == static_cast<int>(t.x)) table = &tb, head = h;
            ASSERT_NE(head, nullptr) << what << " printed at x " << t.x << " outside every column";
            int end = table->end;
            // The column's right limit is the nearest head to its right, else the table end. For
            // example, heads at 40, 90 and 300 put a text at 90 in a column ending at 300.
            for (const QLabel* h : table->heads)
                if (h && h->x() > head->x()) end = std::min(end, h->x());
            // Width is measured in the font the text was printed in, which may be condensed or
            // shrunk, and for the text as shown.
            const double width = QFontMetricsF(t.font).horizontalAdvance(t.shown);
            EXPECT_LE(t.x + width, end) << what << " runs " << t.x + width - end << " px over its column";
            const bool whole = std::count(table->whole.begin(), table->whole.end(), head) > 0;
            // Whole columns allow no cutting. The others allow only an end cut: an ellipsis
            // (U+2026) after a prefix of the full text.
            if (whole) EXPECT_EQ(t.shown, t.text) << what << " must stay whole";
            else EXPECT_TRUE(t.shown == t.text || (t.shown.endsWith(QChar(0x2026)) &&
                                                   t.text.startsWith(t.shown.chopped(1))))
                     << what << " is cut elsewhere than at its end: " << t.shown.toStdString();
            if (std::count(table->sampled.begin(), table->sampled.end(), head) == 0) continue;
            // The letters as drawn alone must be what the screen shows there.
            const QFontMetricsF fm(t.font);
            // The box is the text width rounded up plus one pixel, and the font height rounded up.
            const QSize box(static_cast<int>(std::ceil(width)) + 1, static_cast<int>(std::ceil(fm.height())));
            const QImage ref = reference(t, box);
            // `drop` is added to y to reach the top of the printed box, and both coordinates are
            // rounded to whole screen pixels.
            const int x0 = static_cast<int>(std::nearbyint(t.x)), y0 = static_cast<int>(std::nearbyint(t.y + t.drop));
            int lit = 0, spoilt = 0;
            for (int y = 0; y < box.height(); ++y)
                for (int x = 0; x < box.width(); ++x) {
                    const QColor r = ref.pixelColor(x, y);
                    // Only pixels lit in the reference are compared, so drawing over the letters
                    // is caught while the dark background is ignored.
                    if (r.lightness() < 96) continue;
                    ++lit;
                    const QColor s = shown.pixelColor(x0 + x, y0 + y);
                    // The channel differences are summed. For example, reference (200,200,0)
                    // against screen (180,190,10) gives 20+10+10 = 40, which is not spoilt;
                    // anything over 60 is.
                    if (std::abs(s.red() - r.red()) + std::abs(s.green() - r.green()) + std::abs(s.blue() - r.blue()) > 60)
                        ++spoilt;
                }
            // More than three lit pixels proves the letters were actually drawn.
            EXPECT_GT(lit, 3) << what;
            EXPECT_EQ(spoilt, 0) << what << " is overdrawn on screen";
        }
    }

    // Runs `check` on the status, sensors, power and repair screens of ship 0
    // with the columns their texts must keep to.
    using ScreenCheck = std::function<void(const std::string&, QWidget*, const PrintSurface&, const StatusControls&,
                                           const std::vector<Table>&)>;
    // Each screen lives in its own scope and is destroyed before the next is built. PowerScreen is
    // checked without Activate, and RepairScreen takes only the game state.
    void forEachStatusScreen(const std::string& file, const ScreenCheck& check) {
        {
            StatusReportScreen r(g, nullptr);
            r.Activate();
            check(file + " status", &r, r.surface(), r.controls(), statusTables(r.controls()));
        }
        {
            SensorsReportScreen r(g, nullptr);
            r.Activate();
            check(file + " sensors", &r, r.surface(), r.controls(), statusTables(r.controls()));
        }
        {
            PowerScreen p(g, nullptr);
            check(file + " power", &p, p.surface(), p.controls(), statusTables(p.controls()));
        }
        {
            RepairScreen r(g);
            r.Activate();
            const StatusControls& c = r.controls();
            // The rows end where the repair buttons begin.
            std::vector<Table> tables = statusTables(c);
            // On the repair screen only the type and arc columns are checked, ending at 624 and
            // 856. The loops below confirm the repair buttons really start there, so these limits
            // match the layout.
            tables[0] = {{c.labHeader_BeamType, c.labHeader_BeamArc}, 624, {c.labHeader_BeamArc}, {c.labHeader_BeamArc}};
            tables[1] = {{c.labHeader_TorpType, c.labHeader_TorpArc}, 856, {c.labHeader_TorpArc}, {c.labHeader_TorpArc}};
            for (QPushButton* b : r.cmdRepair_Beam)
                if (b) {
                    EXPECT_EQ(b->x(), 624);
                }
            for (QPushButton* b : r.cmdRepair_Torp)
                if (b) {
                    EXPECT_EQ(b->x(), 856);
                }
            check(file + " repair", &r, r.surface(), c, tables);
        }
    }

    // The stems of the shipped .shp files without the placeholder, sorted in the fixture
    // constructor.
    std::vector<std::string> shipFiles;
};

}  // namespace

TEST_F(FitTest, EveryShippedWeaponTextFitsItsColumnOnEveryScreen) {
    if (shipFiles.empty()) GTEST_SKIP() << "no shipped ships beside the test program";
    for (const std::string& file : shipFiles) {
        load(file);
        // Every shipped class is checked on all four status screens.
        forEachStatusScreen(file, [&](const std::string& where, QWidget* screen, const PrintSurface& surface,
                                      const StatusControls&, const std::vector<Table>& tables) {
            checkSurface(where, screen, surface, tables);
        });
    }
}

TEST_F(FitTest, EveryShippedWeaponTypeNameShowsWholeInItsColumnsFont) {
    if (shipFiles.empty()) GTEST_SKIP() << "no shipped ships beside the test program";
    for (const std::string& file : shipFiles) {
        load(file);
        const ShipClass& s = g.Ships[0];
        // Type names must print unchanged, in the surface's own pixel size and stretch, so none
        // may be cut, shrunk or condensed.
        forEachStatusScreen(file, [&](const std::string& where, QWidget*, const PrintSurface& surface,
                                      const StatusControls& c, const std::vector<Table>&) {
            // Each type column and the names it must show: a row's type, or a legend line's.
            struct Column {
                const QLabel* head;
                std::vector<std::string> names;
            };
            std::vector<Column> columns = {{c.labHeader_BeamType, {}}, {c.labHeader_TorpType, {}},
                                           {c.labBeamType_Name, {}}, {c.labTorpType_Name, {}}};
            for (uint8_t i = 0; i < 16; ++i) {
                // A beam row counts when its maximum power is non-zero, a torpedo row when its arc
                // is non-zero.
                if (s.GetBeamMaxPwr(i) != 0) columns[0].names.push_back(s.fnGetBeamTypeName(i));
                if (s.GetTorpArc(i) != 0) columns[1].names.push_back(s.fnGetTorpTypeName(i));
            }
            for (int k = 0; k < 2; ++k) {
                if (s.GetMountedBeamType_MaxPower(k) > 0) columns[2].names.push_back(s.fnGetMountedBeamType_Name(k));
                // The torpedo arm power arrives as text and is parsed with std::stoi.
                if (std::stoi(s.fnGetMountedTorpType_ArmPower(k)) > 0)
                    columns[3].names.push_back(s.fnGetMountedTorpType_Name(k));
            }
            for (const Column& col : columns) {
                // A screen that lacks this column has a null head, and the column is skipped.
                if (!col.head) continue;
                std::vector<std::string> shown;
                for (const PrintedText& t : surface.printed()) {
                    if (static_cast<int>(t.x) != col.head->x()) continue;
                    const std::string what = where + ": \"" + t.text.toStdString() + "\"";
                    EXPECT_EQ(t.shown, t.text) << what << " is shortened to \"" << t.shown.toStdString() << "\"";
                    EXPECT_EQ(t.font.pixelSize(), surface.font().pixelSize()) << what << " is shrunk";
                    EXPECT_EQ(t.font.stretch(), surface.font().stretch()) << what << " is condensed";
                    shown.push_back(t.text.toStdString());
                }
                std::vector<std::string> expected = col.names;
                std::sort(expected.begin(), expected.end());
                std::sort(shown.begin(), shown.end());
                // Both lists are sorted, so row order is ignored but a missing, extra or
                // duplicated name fails.
                EXPECT_EQ(shown, expected) << where;
            }
        });
    }
}

TEST_F(FitTest, WeaponDialogColumnsKeepApartForEveryShippedShip) {
    if (shipFiles.empty()) GTEST_SKIP() << "no shipped ships beside the test program";
    for (const std::string& file : shipFiles) {
        load(file);
        WeaponChoiceDialog d(g);
        d.show();
        const QImage img = d.grab().toImage();
        const int left[4] = {d.labType->x(), d.labArc->x(), d.labCTH->x(), d.labDamage->x()};
        // When there are no weapon buttons, 144 stands in for their left edge.
        const int buttonLeft = d.cmdWeapon.empty() ? 144 : d.cmdWeapon.front()->x();
        // Rows start at y 167 and are 28 pixels apart. Only rows inside the image are checked; for
        // example, a 400-pixel-high image gives (400−171)/28 = 8 rows.
        const int visibleRows = std::min<int>(static_cast<int>(d.rows().size()), (img.height() - 171) / 28);
        for (int k = 0; k < visibleRows; ++k) {
            const int top = 167 + 28 * k + 4;
            // Lit pixels in a strip of the row.
            auto lit = [&](int x0, int x1) {
                int n = 0;
                for (int y = top; y < top + 18 && y < img.height(); ++y)
                    for (int x = x0; x <= x1; ++x) n += img.pixelColor(x, y).lightness() > 110;
                return n;
            };
            for (int c = 0; c < 4; ++c) {
                const int next = c < 3 ? left[c + 1] : buttonLeft;
                // The two pixels just left of the next column must be dark, and the column itself
                // must hold more than three lit pixels.
                EXPECT_EQ(lit(next - 2, next - 1), 0) << file << " row " << k << ": column " << c << " runs into the next";
                EXPECT_GT(lit(left[c], next - 3), 3) << file << " row " << k << ": column " << c << " is empty";
            }
        }
        // Hidden before the next class is loaded into the same game state.
        d.hide();
    }
}

// A label's text is drawn whole and inside it, or cut at its end, never clipped at both ends.
void expectFits(const std::string& where, QLabel* label) {
    // The label must be a FitLabel. Its fitted text must fit its contents width, be whole or cut
    // only at its end, and keep a font of at least 9 pixels.
    auto* fit = qobject_cast<FitLabel*>(label);
    ASSERT_NE(fit, nullptr) << where << " is not fitted";
    const widgets::FittedText f = fit->fitted();
    const double width = QFontMetricsF(f.font).horizontalAdvance(f.text);
    EXPECT_LE(width, fit->contentsRect().width()) << where << ": " << f.text.toStdString();
    EXPECT_TRUE(f.text == fit->text() ||
                (f.text.endsWith(QChar(0x2026)) && fit->text().startsWith(f.text.chopped(1))))
        << where << ": " << f.text.toStdString();
    EXPECT_GE(f.font.pixelSize(), 9) << where;
}

void expectFits(const std::string& where, QPushButton* button) {
    // A button is checked against its caption area, with no lower limit on font size.
    auto* fit = qobject_cast<FitButton*>(button);
    ASSERT_NE(fit, nullptr) << where << " is not fitted";
    const widgets::FittedText f = fit->fitted();
    EXPECT_LE(QFontMetricsF(f.font).horizontalAdvance(f.text), fit->captionArea().width()) << where;
    EXPECT_TRUE(f.text == fit->text() ||
                (f.text.endsWith(QChar(0x2026)) && fit->text().startsWith(f.text.chopped(1))))
        << where << ": " << f.text.toStdString();
}

TEST_F(FitTest, LongShipAndCaptainNamesFitTheirLabels) {
    // Ship 0 is human with one beam; ship 1 is on side 1 and is the target.
    ShipFixture(g, 0).human().at(20, 30, 2).beam(2, 1, 5, 4);
    ShipFixture(g, 1).at(20, 26, 5).side(1);
    g.byNumShips = 2;
    for (const std::string& name : {kLongName, kEndlessName}) {
        for (int i = 0; i < 2; ++i) {
            g.Ships[i].ShipName = name;
            g.Ships[i].CaptName = name;
        }
        const std::string n = std::to_string(name.size()) + " characters: ";
        // Allocation and firing both use ship 0 and the target is ship 1, so every dialog that
        // names a ship or target shows the long name.
        g.byAllocShip = g.byFiringShip = 0;
        g.Ships[0].WeaponTargetID = 1;
        {
            BeginTurnCard card(g);
            card.show();
            expectFits(n + "begin-turn ship", card.labShipName);
            expectFits(n + "begin-turn captain", card.labCaptName);
        }
        {
            AnnounceFireDialog d(g);
            d.show();
            expectFits(n + "announce", d.labShipName);
        }
        {
            ChooseTargetDialog d(g);
            d.show();
            // Every target button is checked, whether it shows a ship or not.
            for (QPushButton* b : d.cmdTargetShip) expectFits(n + "target button", b);
        }
        {
            FireOutputBox box(g);
            FireOutputLabels labels;
            // The fire result box takes its names from the labels structure, not from the ships.
            labels.labFiringShipName = name;
            labels.labTargetShipName = name;
            box.setLabels(labels);
            box.show();
            expectFits(n + "fire result firer", box.labFiringShipName);
            expectFits(n + "fire result target", box.labTargetShipName);
        }
        {
            WeaponChoiceDialog d(g);
            d.show();
            expectFits(n + "weapon dialog target", d.Label1);
        }
        {
            g.byStatusReportShip = 0;
            StatusReportScreen r(g, nullptr);
            r.Activate();
            r.show();
            expectFits(n + "status ship", r.controls().ShipNameLabel);
        }
    }
}

TEST_F(FitTest, TheWeaponDialogsTargetingLinesUseTheHeadingFont) {
    ShipFixture(g, 0).human().at(20, 30, 2).beam(2, 1, 5, 4);
    ShipFixture(g, 1).at(20, 26, 5).side(1).name("Raider");
    g.byNumShips = 2;
    g.byFiringShip = 0;
    g.Ships[0].WeaponTargetID = 1;
    WeaponChoiceDialog d(g);
    // Label7 and Label1 must share Label5's pixel size, and Label7 also its family.
    EXPECT_EQ(d.Label7->font().pixelSize(), d.Label5->font().pixelSize());
    EXPECT_EQ(d.Label1->font().pixelSize(), d.Label5->font().pixelSize());
    EXPECT_EQ(d.Label7->font().family(), d.Label5->font().family());
}

TEST(Fitting, TextIsCondensedThenShrunkThenCutAtTheEnd) {
    ensureQtApp();
    QFont f("DejaVu Sans");
    f.setPixelSize(16);
    const QString text = "Light Phase Emitter";
    // fitText tries, in order: unchanged, condensed at the same size, then shrunk and cut at the
    // end.
    const double full = widgets::textWidth(f, text);
    // Fits: unchanged.
    const auto same = widgets::fitText(f, text, full + 1);
    EXPECT_EQ(same.text, text);
    EXPECT_EQ(same.font, f);
    // A little short: the same size, condensed, still whole.
    const auto condensed = widgets::fitText(f, text, full * 0.9);
    EXPECT_EQ(condensed.text, text);
    EXPECT_EQ(condensed.font.pixelSize(), 16);
    EXPECT_LE(widgets::textWidth(condensed.font, text), full * 0.9);
    // Far too short: cut at the end, never below three quarters of the size.
    const auto cut = widgets::fitText(f, text, full * 0.3);
    EXPECT_TRUE(cut.elided);
    EXPECT_TRUE(cut.text.endsWith(QChar(0x2026)));
    EXPECT_TRUE(text.startsWith(cut.text.chopped(1)));
    EXPECT_GE(cut.font.pixelSize(), 12);
    EXPECT_LE(widgets::textWidth(cut.font, cut.text), full * 0.3);
    // A whole text is never cut, only made smaller.
    const auto whole = widgets::fitText(f, "FPSA", widgets::textWidth(f, "FPSA") * 0.6, true);
    EXPECT_EQ(whole.text, "FPSA");
    EXPECT_LT(whole.font.pixelSize(), 16);
}

TEST(Fitting, CaptionsReadOnEveryFaceEnabledOrDisabled) {
    ensureQtApp();
    // The faces the screens use, and the extremes.
    const QColor faces[] = {QColor(189, 192, 236), QColor(214, 160, 71), QColor(255, 255, 192), QColor(255, 142, 30),
                            QColor(255, 0, 0),     QColor(0, 255, 0),    QColor(255, 255, 0),   QColor(128, 128, 128),
                            QColor(0, 0, 255),     Qt::black,            Qt::white,             QColor(118, 118, 118)};
    for (const QColor& face : faces) {
        // Every face, enabled or disabled, must take a caption with a contrast ratio of at least
        // 4.5.
        EXPECT_GE(widgets::contrast(widgets::captionOn(face), face), 4.5) << face.name().toStdString();
        const QColor dim = widgets::disabledFace(face);
        EXPECT_GE(widgets::contrast(widgets::captionOn(dim), dim), 4.5) << face.name().toStdString();
        // A disabled status keeps its face: its greyed caption still reads and
        // stands clearly apart from the enabled caption.
        const QColor greyed = widgets::greyedCaptionOn(face);
        // A greyed status caption needs at least 2.95 against its face and 2.3 against the enabled
        // caption.
        EXPECT_GE(widgets::contrast(greyed, face), 2.95) << face.name().toStdString();
        EXPECT_GE(widgets::contrast(greyed, widgets::captionOn(face)), 2.3) << face.name().toStdString();
    }
}

TEST_F(FitTest, ButtonCaptionsReachFullContrastOnTheirRenderedFaces) {
    // "INOPERATIVE" on red, disabled, and the helm-like command face disabled and enabled.
    QWidget parent;
    parent.resize(400, 200);
    struct Case {
        QColor face;
        bool enabled, status;  // status: the face shows a status
        QString caption;
    };
    const Case cases[] = {{QColor(255, 0, 0), false, true, "INOPERATIVE"},
                          {QColor(255, 142, 30), false, true, "DAMAGED"},
                          {QColor(0, 255, 0), false, true, "OPERATIONAL"},
                          {QColor(255, 255, 0), false, true, "REPAIRED"},
                          {actionui::buttonFace(), false, true, "NOT IN ARC"},
                          {actionui::buttonFace(), true, true, "READY"},
                          {actionui::commandFace(), false, false, "CANCEL"},
                          {actionui::commandFace(), true, false, "CONFIRM"}};
    for (const Case& c : cases) {
        // Status cases go through the status button maker, the rest through the command button
        // maker.
        QPushButton* b = c.status ? actionui::makeStatusButton(&parent, 10, 10, 160, 31, c.face)
                                  : actionui::makeButton(&parent, QString(), 10, 10, 160, 31, c.face);
        b->setText(c.caption);
        b->setEnabled(c.enabled);
        parent.show();
        const QImage img = b->grab().toImage();
        // The face is sampled three pixels in at mid-height, left of the caption.
        const QColor face = img.pixelColor(3, img.height() / 2);
        // The caption's strongest pixel against the face.
        double best = 1;
        // The four-pixel margin keeps the edge out of the search for the caption's strongest
        // pixel.
        for (int y = 4; y < img.height() - 4; ++y)
            for (int x = 4; x < img.width() - 4; ++x) best = std::max(best, widgets::contrast(img.pixelColor(x, y), face));
        // A disabled status greys its caption; it still reads (3:1).
        EXPECT_GE(best, c.status && !c.enabled ? 2.9 : 4.5) << c.caption.toStdString();
        // A status keeps its colour; a disabled command's face differs clearly from the enabled one.
        if (c.status) {
            EXPECT_LT(std::abs(face.red() - c.face.red()) + std::abs(face.green() - c.face.green()) +
                          std::abs(face.blue() - c.face.blue()),
                      12)
                << c.caption.toStdString();
        } else if (!c.enabled) {
            EXPECT_GT(std::abs(face.lightness() - c.face.lightness()), 40) << c.caption.toStdString();
        }
        // Deleted each round so that buttons do not pile up on the shared parent.
        delete b;
    }
}

// A status button enabled, enabled with the focus and disabled gives three
// pictures inside its edge, each on the face of its status.
TEST_F(FitTest, StatusButtonsShowEnabledFocusedAndDisabledApartOnTheirFaces) {
    QWidget parent;
    parent.resize(400, 400);
    parent.show();
    parent.activateWindow();
    // The parent must be the active window, or setFocus would not give the button focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&parent, kScreenShownLimitMs));
    struct Case {
        QString caption;
        QColor face;
        QSize size;
        bool wrap;  // the sensors report's target button
    };
    const Case cases[] = {{"DAMAGED", QColor(255, 142, 30), {168, 31}, false},
                          {"OPERATIONAL", QColor(0, 255, 0), {168, 31}, false},
                          {"INOPERATIVE", QColor(255, 0, 0), {136, 20}, false},
                          {"REPAIRED", QColor(255, 255, 0), {136, 20}, false},
                          {"NOT IN ARC", actionui::buttonFace(), {148, 27}, false},
                          {"FIRING", actionui::chosenFace(), {148, 27}, false},
                          {"OFF", QColor(0, 0, 128), {148, 27}, false},
                          {"LOCKED", QColor(255, 0, 0), {120, 343}, true},
                          {"FRIEND", actionui::buttonFace(), {120, 343}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        QPushButton* b = nullptr;
        if (c.wrap) {
            // The wrapping target button is styled by hand, as a status face with the title font.
            b = new WrapButton(c.caption, &parent);
            widgets::markStatusFace(b);
            widgets::styleButton(b, c.face, fonts::font(fonts::kTitle, 12, true));
            b->setGeometry(10, 10, c.size.width(), c.size.height());
        } else {
            b = actionui::makeStatusButton(&parent, 10, 10, c.size.width(), c.size.height(), c.face);
            b->setText(c.caption);
        }
        b->show();
        // Cropping off the one-pixel edge means each difference must show inside it.
        const QRect inside = b->rect().adjusted(1, 1, -1, -1);
        auto look = [&] { return b->grab().toImage().copy(inside); };
        const QImage enabled = look();
        b->setFocus();
        ASSERT_TRUE(b->hasFocus());
        const QImage focused = look();
        b->setEnabled(false);
        const QImage disabled = look();
        EXPECT_TRUE(enabled != focused) << "the focus mark does not show inside the edge";
        EXPECT_TRUE(enabled != disabled) << "disabled looks like enabled";
        EXPECT_TRUE(focused != disabled) << "disabled looks like the focus";
        for (const QImage* img : {&enabled, &focused, &disabled}) {
            // x 1 of the cropped image lies two pixels inside the button and must show the status
            // face in all three states.
            const QColor shown = img->pixelColor(1, img->height() / 2);
            EXPECT_LT(std::abs(shown.red() - c.face.red()) + std::abs(shown.green() - c.face.green()) +
                          std::abs(shown.blue() - c.face.blue()),
                      12)
                << "face " << shown.name().toStdString() << " instead of " << c.face.name().toStdString();
        }
        delete b;
    }
}

TEST_F(FitTest, DisabledHelmCommandsLookDisabledAndStayReadable) {
    g.iCurPhase = 1;
    ShipFixture(g, 0).at(20, 30, 2).human().name("Valiant");
    // Phase 1 with three moves for ship 0, which is the moving ship.
    g.Ships[0].LetMovesForPhase(1, 3);
    g.byMovingShip = 0;
    g.byNumShips = 1;
    Helm h(g);
    h.show();
    // The helm starts with Cancel disabled; enabling it afterwards gives the comparison picture.
    ASSERT_FALSE(h.cmdCancel->isEnabled());
    const QImage off = h.cmdCancel->grab().toImage();
    h.cmdCancel->setEnabled(true);
    const QImage on = h.cmdCancel->grab().toImage();
    const QColor offFace = off.pixelColor(3, off.height() / 2), onFace = on.pixelColor(3, on.height() / 2);
    EXPECT_GT(std::abs(offFace.lightness() - onFace.lightness()), 40);
    // The disabled caption reads on its face.
    double best = 1;
    for (int y = 4; y < off.height() - 4; ++y)
        for (int x = 4; x < off.width() - 4; ++x) best = std::max(best, widgets::contrast(off.pixelColor(x, y), offFace));
    EXPECT_GE(best, 4.5);
    h.hide();
}

TEST_F(FitTest, NoRepairButtonIsEnabledWithoutACaption) {
    ShipFixture(g, 0).human().name("Valiant").hull(40).power(20).beam(2, 1, 5, 4).torp(2, 1, 2, 6);
    g.byNumShips = 1;
    g.byRepairShip = 0;
    // The statuses include 9 and 255, beyond 0 to 4. Every repair button must be either disabled
    // or captioned for each of them.
    for (uint8_t status : {0, 1, 2, 3, 4, 9, 255}) {
        ShipClass& s = g.Ships[0];
        s.byStatus_Sensors = s.byStatus_Communications = s.byStatus_SPG = s.byStatus_WPG = s.byStatus_MPC = status;
        for (uint8_t i = 0; i < 6; ++i) s.LetbyStatus_ShieldGenerator(i, status);
        s.LetbyStatus_Beam(0, status);
        s.LetbyStatus_Torp(0, status);
        RepairScreen r(g);
        std::vector<QPushButton*> buttons = {r.cmdRepair_Sensors, r.cmdRepair_Communications, r.cmdRepair_SPG,
                                             r.cmdRepair_WPG, r.cmdRepair_MPC, r.cmdRepair_Beam[0], r.cmdRepair_Torp[0]};
        for (QPushButton* b : r.cmdShieldGen) buttons.push_back(b);
        for (QPushButton* b : buttons) {
            ASSERT_NE(b, nullptr);
            EXPECT_FALSE(b->isEnabled() && b->text().isEmpty()) << "status " << int(status);
        }
        // A working generator reads as working.
        if (status == 1) {
            EXPECT_EQ(r.cmdShieldGen[0]->text(), "OPERATIONAL");
        }
    }
}

TEST_F(FitTest, ACutNameShowsWholeAsATooltip) {
    ShipFixture(g, 0).human().at(20, 30, 2).beam(2, 1, 5, 4, 0, 0, "Light Phase Emitter of the Concord");
    g.byNumShips = 1;
    g.byStatusReportShip = 0;
    StatusReportScreen r(g, nullptr);
    r.Activate();
    // The long beam name is printed in the type column on the first weapon row and must come out
    // cut.
    const auto at = r.surface().printedAt(r.controls().labHeader_BeamType->x(), modFormsShared::iWeaponRowTop);
    ASSERT_EQ(at.size(), 1u);
    ASSERT_NE(at[0].shown, at[0].text);
    // cutTextAt returns the full text for a point inside the cut text's box and nothing 60 pixels
    // below it.
    EXPECT_EQ(r.surface().cutTextAt(QPointF(at[0].x + 2, at[0].y + at[0].drop + 4)), at[0].text);
    EXPECT_TRUE(r.surface().cutTextAt(QPointF(at[0].x + 2, at[0].y + 60)).isEmpty());
    // Hovering the cut name on the screen shows it whole.
    r.show();
    const QPoint over(static_cast<int>(at[0].x) + 2, static_cast<int>(at[0].y + at[0].drop) + 4);
    // The tooltip event is sent directly, so no mouse movement or delay is needed.
    QHelpEvent help(QEvent::ToolTip, over, r.mapToGlobal(over));
    QCoreApplication::sendEvent(&r, &help);
    EXPECT_EQ(QToolTip::text(), at[0].text);
    QToolTip::hideText();
    r.hide();
    // A label cut to its width holds the whole name.
    g.Ships[0].ShipName = kEndlessName;
    BeginTurnCard card(g);
    auto* name = qobject_cast<FitLabel*>(card.labShipName);
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(name->fitted().elided);
    // The label is elided on screen but its text still holds the full 120-letter name.
    EXPECT_EQ(name->text(), QString::fromStdString(kEndlessName));
}
