/*
 * Tests the tactical display in three parts: damage-chart printing in TacticalBuffer;
 * TacticalMap's drawing of arc crosses, range rings, sector star, shield values and highlighted
 * ship; and the TacticalReport window's zoom, target cycling, printed rows, keys, closing and edge
 * scrolling. Pixel checks find screen points from map columns and rows through the fixture's px
 * and py. Text checks read the buffer's PrintedText records, each a text with its position and
 * colour in print order, searched by exact text with the helpers at the top. Report tests press
 * DONE at the end, which puts back the zoom and highlight.
 */
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <array>
#include <fstream>
#include <functional>
#include <memory>
#include <numeric>

#include "app/display/picture_store.h"
#include "app/display/tactical_buffer.h"
#include "app/display/tactical_map.h"
#include "app/display/tactical_report.h"
#include "map_test_pictures.h"
#include "support/qt_app.h"
#include "support/test_support.h"

using namespace maptest;

namespace {

// Keeps only the strings, so a whole print sequence compares in one EXPECT_EQ.
std::vector<QString> texts(const std::vector<PrintedText>& printed) {
    std::vector<QString> out;
    for (const auto& p : printed) out.push_back(p.text);
    return out;
}

// The first printed text equal to `text`, or nullptr.
const PrintedText* find(const std::vector<PrintedText>& printed, const QString& text, size_t from = 0) {
    for (size_t i = from; i < printed.size(); ++i)
        if (printed[i].text == text) return &printed[i];
    return nullptr;
}
// Returns printed.size() when the text is absent, which valueAfter treats like a label with
// nothing after it.
size_t indexOf(const std::vector<PrintedText>& printed, const QString& text) {
    for (size_t i = 0; i < printed.size(); ++i)
        if (printed[i].text == text) return i;
    return printed.size();
}
// The text printed on the same line right after `label`.
QString valueAfter(const std::vector<PrintedText>& printed, const QString& label) {
    const size_t i = indexOf(printed, label);
    // A missing label, or a label printed last, gives an empty QString instead of a read past the
    // end.
    return i + 1 < printed.size() ? printed[i + 1].text : QString();
}

const QColor kRed(255, 0, 0), kDarkRed(127, 0, 0), kGrey(128, 128, 128);

}  // namespace

// ---- Damage-chart print ----------------------------------------------------------------

TEST(MapTacticalBuffer, ChartRowsFollowTheChartAndTheShield) {
    ensureQtApp();
    // Each case lists the system names in print order for one chart number and one shield number.
    struct Case { uint8_t chart, shield; std::vector<QString> systems; };
    const Case cases[] = {
        {2, 2, {"Shield Generator", "Beam Weapon", "Missile Weapon", "Superstructure", "Warp Engine", "Sensors", "Bridge"}},
        {1, 2, {"Shield Generator", "Beam Weapon", "Missile Weapon", "Warp Engine", "Superstructure", "Sensors", "Bridge"}},
        {1, 4, {"Shield Generator", "Beam Weapon", "Warp Engine", "Warp Engine / Superstructure", "Superstructure", "Impulse Engine"}},
        {3, 6, {"Shield Generator", "Beam Weapon", "Warp Engine", "Warp Engine / Superstructure", "Superstructure", "Impulse Engine"}},
        {3, 5, {"Shield Generator", "Beam Weapon", "Missile Weapon", "Warp Engine", "Impulse Engine", "Superstructure", "Engineering"}},
    };
    for (const Case& c : cases) {
        TacticalBuffer buf(400, 300);
        buf.cursor().x = 250;
        buf.cursor().y = 40;
        // Rows start at x 18. The fourth argument, 999, lies far below the 300-pixel buffer and is
        // not where the rows land: they start on the cursor's line at y 40.
        buf.subPrintDamageChartAtLocation(c.chart, c.shield, 18, 999);
        const auto& p = buf.printed();
        // Two texts per row: the percentage first, then the system name 39 pixels to its right.
        ASSERT_EQ(p.size(), 2 * c.systems.size()) << int(c.chart) << "/" << int(c.shield);
        double y = 40;
        for (size_t r = 0; r < c.systems.size(); ++r) {
            EXPECT_EQ(p[2 * r].x, 18);
            EXPECT_EQ(p[2 * r + 1].x, 18 + 39);
            EXPECT_EQ(p[2 * r + 1].text, c.systems[r]);
            EXPECT_TRUE(p[2 * r].text.endsWith("%"));
            EXPECT_EQ(p[2 * r].colour, kRed);
            EXPECT_DOUBLE_EQ(p[2 * r].y, y);  // from the cursor's line, iYPos unused
            // The name sits no higher than its percentage, within half a pixel.
            EXPECT_GT(p[2 * r + 1].y + 0.5, y);
            y = p[2 * r].y + buf.cursor().lineHeight();
        }
        // Afterwards the cursor is at x 0, one line below the last row.
        EXPECT_EQ(buf.cursor().x, 0);
        EXPECT_DOUBLE_EQ(buf.cursor().y, y);
    }
    // Chart B, shield 2: "Superstructure" at 40 %.
    TacticalBuffer b(400, 300);
    b.subPrintDamageChartAtLocation(2, 2, 0, 0);
    EXPECT_EQ(valueAfter(b.printed(), "40%"), "Superstructure");
}

TEST(MapTacticalBuffer, EveryChartListAddsUpToAHundredAndOutOfRangeValuesPrintNothing) {
    ensureQtApp();
    for (char letter : {'A', 'B', 'C'})
        for (int shield = 1; shield <= 6; ++shield) {
            const auto rows = damageChartRows(letter, shield);
            // Every chart letter A to C, with each shield 1 to 6, must total 100 percent.
            EXPECT_EQ(std::accumulate(rows.begin(), rows.end(), 0, [](int s, const ChartRow& r) { return s + r.percent; }), 100)
                << letter << shield;
        }
    // Charts 0 and 4 and shields 0 and 7 lie outside the ranges above, and nothing is printed for
    // them. The cursor colour still turns from white to red.
    for (auto [chart, shield] : {std::pair{0, 1}, {4, 1}, {2, 0}, {2, 7}}) {
        TacticalBuffer buf(100, 100);
        buf.cursor().colour = Qt::white;
        buf.subPrintDamageChartAtLocation(static_cast<uint8_t>(chart), static_cast<uint8_t>(shield), 5, 5);
        EXPECT_TRUE(buf.printed().empty()) << chart << "/" << shield;
        EXPECT_EQ(buf.cursor().colour, kRed);
    }
}

// ---- Tactical map ------------------------------------------------------------------------

namespace {

// A 1024 x 768 screen at scale 15 x 17, with the generic ship set written. Sound and screen calls
// go to recorders that the tests read back.
struct TacticalFixture {
    TacticalFixture() {
        ensureQtApp();
        g.SetProgramFolder(dir.path());
        g.iScreenWidthPx = 1024;
        g.iScreenHeightPx = 768;
        g.byMapScaleX = 15;
        g.byMapScaleY = 17;
        writeSet(dir.path() / "Bmps", "generic", 0);
        g.svc.sound = &sound;
        g.svc.screens = &screens;
    }
    void loadSprites() { store.subLoadShipFacingImages(g); }
    // Turns a map column into screen x. For X 26 and offset 13, that is 26 * 15 + 13 = 403, plus
    // iMapOriginX; py does the same with scale 17.
    int px(int16_t X) const { return X * g.byMapScaleX + g.iMapOffsetX + g.iMapOriginX; }
    int py(int16_t Y) const { return Y * g.byMapScaleY + g.iMapOffsetY + g.iMapOriginY; }

    // Counts calls to Options, so the key tests can tell whether Esc opened the options screen.
    struct CountingScreens : IScreens {
        void Options() override { ++options; }
        int options = 0;
    };
    Game g;
    TempDataFolder dir;
    PictureStore store;
    RecordingSound sound;
    CountingScreens screens;
};

}  // namespace

TEST(MapTactical, CrossesTakeTheViewingShipsArcColours) {
    TacticalFixture f;
    ShipFixture(f.g, 0).at(26, 33, 2);
    f.loadSprites();
    f.g.byTacticalShip = 0;
    TacticalMap map(f.g, f.store);
    map.Load();
    EXPECT_EQ(f.g.iMapOffsetX, 13);
    EXPECT_EQ(f.g.iMapOffsetY, 14);
    EXPECT_EQ(f.g.byTacticalHighlightShip, 0);  // no scanner target: the ship itself
    // The next test shows that a zero in the third argument leaves the line between ships out.
    map.PrepareBuffer(0, 0, 0, 0);
    const QImage& img = map.buffer().image();
    struct Case { int16_t X, Y; QRgb colour; };
    // Each point is six rows or eight columns from the ship at (26, 33), which faces 2. Three
    // pixels of the cross there must carry that arc's colour.
    const Case cases[] = {
        {26, 27, qRgb(255, 255, 0)},  // straight ahead: F
        {26, 39, qRgb(255, 255, 255)},  // straight astern: A
        {18, 33, qRgb(79, 87, 255)},  // abeam to port: P
        {34, 33, qRgb(255, 0, 0)},  // abeam to starboard: S
    };
    for (const Case& c : cases) {
        const int x = f.px(c.X), y = f.py(c.Y);
        EXPECT_EQ(rgb(img, x, y), rgb(c.colour)) << c.X << "," << c.Y;
        EXPECT_EQ(rgb(img, x - 1, y), rgb(c.colour));
        EXPECT_EQ(rgb(img, x, y + 1), rgb(c.colour));
    }
    map.FlipBuffer();
    // FlipBuffer puts the prepared buffer on screen.
    EXPECT_EQ(map.frontImage(), map.buffer().image());
}

TEST(MapTactical, ViewingShipGetsStarRingsLineAndShieldValues) {
    TacticalFixture f;
    ShipFixture(f.g, 0).at(20, 30, 2).beam(2, 1, 5, 1, 2, 3).shields({3, 7, 0, 12, 0, 1});
    ShipFixture(f.g, 1).at(30, 30, 5).side(1);
    f.loadSprites();
    f.g.byTacticalShip = 0;
    TacticalMap map(f.g, f.store);
    map.Load();
    // 99 is the value DONE restores in the report tests; it leaves no ship highlighted, so ship 1
    // gets no bracket or red rings.
    f.g.byTacticalHighlightShip = 99;
    const int x = f.px(20), y = f.py(30);

    // The two points are the two ships' screen positions, so the grey line runs from ship 0 to
    // ship 1 along row 30.
    map.PrepareBuffer(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(f.px(30)),
                      static_cast<int16_t>(f.py(30)));
    const QImage& img = map.buffer().image();
    // Rings: the +3 range hexagon (radius 3) drawn last in bright green; its top corner.
    EXPECT_EQ(rgb(img, x, y - 2 * 17 * 3), rgb(qRgb(0, 255, 0)));
    EXPECT_EQ(rgb(img, x, y - 2 * 17 * 2), rgb(qRgb(0, 135, 0)));
    // Sector star: corner A (x - 30, y - 51) to B (x + 30, y - 51) in grey 100.
    EXPECT_EQ(rgb(img, x, y - 51), rgb(qRgb(100, 100, 100)));
    // The line between the two ships, half way.
    EXPECT_EQ(rgb(img, (x + f.px(30)) / 2, y), rgb(qRgb(128, 128, 128)));
    // No bracket or red rings anywhere near the other ship.
    EXPECT_NE(rgb(img, f.px(30) - 35, f.py(30) - 35), rgb(qRgb(255, 0, 0)));

    // Shield values: facing 2 puts shield 1 (the fore shield, 7 points) above the ship.
    const auto& p = map.buffer().printed();
    // Values print as two digits: 3 as "03" and 12 as "12".
    ASSERT_EQ(p.size(), 6u);
    EXPECT_EQ(texts(p), (std::vector<QString>{"03", "07", "00", "12", "00", "01"}));
    // The fore shield is printed 10 pixels left of the ship and 1.5 * 17 + 18 = 43.5 pixels above
    // it; the aft one is 1.5 * 17 + 5 = 30.5 below.
    EXPECT_DOUBLE_EQ(p[1].x, x - 10);
    EXPECT_DOUBLE_EQ(p[1].y, y - 1.5 * 17 - 18);
    // A non-zero shield prints in light yellow, a zero one in grey.
    EXPECT_EQ(p[1].colour, QColor(255, 255, 100));
    EXPECT_EQ(p[2].colour, kGrey);
    EXPECT_DOUBLE_EQ(p[4].y, y + 1.5 * 17 + 5);  // the aft shield below

    // Without a second point the line is not drawn.
    map.PrepareBuffer(static_cast<int16_t>(x), static_cast<int16_t>(y), 0, static_cast<int16_t>(f.py(30)));
    EXPECT_NE(rgb(map.buffer().image(), (x + f.px(30)) / 2, y), rgb(qRgb(128, 128, 128)));
}

TEST(MapTactical, TheHighlightedShipGetsTheBracketAndRedRingsAndShipsShrinkToTwoThirds) {
    TacticalFixture f;
    ShipFixture(f.g, 0).at(20, 30, 2);
    ShipFixture(f.g, 1).at(30, 30, 2).side(1).beam(2, 1, 5, 2, 0, 0);
    f.loadSprites();
    f.g.byTacticalShip = 0;
    // Load takes the scanner target as the highlighted ship.
    f.g.Ships[0].ScannerTargetID = 1;
    TacticalMap map(f.g, f.store);
    map.Load();
    EXPECT_EQ(f.g.byTacticalHighlightShip, 1);
    map.PrepareBuffer(0, 0, 0, 0);
    const QImage& img = map.buffer().image();
    const int x = f.px(30), y = f.py(30);
    // The bracket's corner at round(x - 35.5), round(y - 35.5).
    const int bx = static_cast<int>(std::nearbyint(x - 35.5)), by = static_cast<int>(std::nearbyint(y - 35.5));
    EXPECT_EQ(rgb(img, bx, by), rgb(qRgb(255, 0, 0)));
    // Beam rings of the highlighted ship: radius 2 drawn in dark red (+1 range), radius 0 for the others.
    EXPECT_EQ(rgb(img, x, y - 2 * 17 * 2), rgb(qRgb(85, 0, 0)));
    // The sprite shrunk: 71 -> 47 pixels, its corner at round(x - 23.67).
    const int sx = static_cast<int>(std::nearbyint(x - 71 / 3.0)), sy = static_cast<int>(std::nearbyint(y - 71 / 3.0));
    const QRgb body = rgb(facingColour(0, 2));
    EXPECT_EQ(rgb(img, sx + 23, sy + 23), body);
    int width = 0;
    // Counts body-coloured pixels across the sprite's middle row. 61 * 2 / 3 is 40 in integer
    // arithmetic, with 2 pixels of slack.
    for (int i = sx - 5; i < sx + 60; ++i) width += rgb(img, i, sy + 23) == body;
    EXPECT_NEAR(width, 61 * 2 / 3, 2);
}

TEST(MapTactical, AViewingShipOutOfPlayIsSkippedWithItsStarAndShields) {
    TacticalFixture f;
    ShipFixture(f.g, 0).at(20, 30, 2).beam(2, 1, 5, 1, 2, 3);
    f.loadSprites();
    f.g.byTacticalShip = 0;
    // Status 8 is the value the render-cache test names ShipDestroyed.
    f.g.Ships[0].Status = 8;
    TacticalMap map(f.g, f.store);
    map.Load();
    map.PrepareBuffer(10, 10, 20, 20);
    // Nothing is printed, so the shield values are skipped as well.
    EXPECT_TRUE(map.buffer().printed().empty());
    EXPECT_NE(rgb(map.buffer().image(), f.px(20), f.py(30) - 51), rgb(qRgb(100, 100, 100)));
}

// ---- Tactical report ----------------------------------------------------------------------

namespace {

// A viewing ship (0, side 0) and enemies 1..3 (side 1) plus a friend (4).
struct ReportFixture : TacticalFixture {
    // Ship 0 faces 2 at (20, 30) and targets ship 1. Ships 1 to 3 are on side 1, and ship 4,
    // Wingman, is on ship 0's side. The main map runs at scale 46 x 50, which the report replaces
    // and must restore. Ship 0's button sound names a Click file written into Sounds, and
    // RecordingSound counts its plays.
    ReportFixture() {
        ShipFixture(g, 0).at(20, 30, 2).name("Vigil").beam(2, 1, 5, 1, 2, 3).torp(2, 1, 2, 8).chart(1);
        ShipFixture(g, 1).at(22, 25, 5).side(1).name("Raider").beam(10, 1, 4, 1, 2, 3).chart(2);
        ShipFixture(g, 2).at(30, 30, 5).side(1).name("Hulk");
        ShipFixture(g, 3).at(34, 40, 5).side(1).name("Scout");
        ShipFixture(g, 4).at(16, 30, 2).name("Wingman");
        g.Ships[0].ScannerTargetID = 1;
        g.byTacticalShip = 0;
        g.byMapScaleX = 46;
        g.byMapScaleY = 50;
        loadSprites();
        std::ofstream(dir.path() / "Sounds" / "Click.wav") << "RIFF";
        g.Ships[0].ButtonMainSound = "Click";
    }
    // The cursor and middle button are replaced before load. The cursor at (500, 400) is away from
    // the screen edges, so ticks do not scroll until a test moves it.
    std::unique_ptr<TacticalReport> open() {
        auto r = std::make_unique<TacticalReport>(g, store);
        r->cursorPos = [] { return QPoint(500, 400); };
        r->middleButtonDown = [] { return false; };
        r->load();
        return r;
    }
    const std::vector<PrintedText>& printed(TacticalReport& r) { return r.tacticalMap()->buffer().printed(); }
};

}  // namespace

TEST(MapTacticalReport, OpensAtTheReportZoomOnTheScannerTargetAndRestoresOnDone) {
    ReportFixture f;
    auto r = f.open();
    EXPECT_EQ(r->targetID(), 1);
    EXPECT_EQ(f.g.byMapScaleX, 15);
    EXPECT_EQ(f.g.byMapScaleY, 17);
    EXPECT_EQ(f.g.byTacticalHighlightShip, 1);
    ASSERT_NE(r->tacticalMap(), nullptr);
    EXPECT_TRUE(r->tacticalMap()->isVisible());
    EXPECT_EQ(r->pos(), QPoint(1024 - 198, 768 - 105));
    EXPECT_EQ(valueAfter(f.printed(*r), "RANGE"), " 3 ");
    const PrintedText* name = find(f.printed(*r), "Raider");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->colour, QColor(255, 255, 0));  // beside the examined ship
    // The name's x follows the target's column 22 at the report scale of 15, plus 15 + 47 pixels.
    EXPECT_EQ(name->x, 22 * 15 + f.g.iMapOffsetX + 15 + 47);

    r->doneButton()->click();
    EXPECT_EQ(f.g.byMapScaleX, 46);
    EXPECT_EQ(f.g.byMapScaleY, 50);
    EXPECT_EQ(f.g.byTacticalHighlightShip, 99);
    EXPECT_EQ(r->tacticalMap(), nullptr);
    // DONE plays one sound.
    EXPECT_EQ(f.sound.played.size(), 1u);
    // The main map's scroll is centred on the viewing ship at the restored zoom.
    Game& g = f.g;
    // 512 and 384 are half the screen width and height: the ship's screen position at scale 46 x
    // 50 lands on the screen centre within a pixel.
    EXPECT_NEAR(20 * 46 + 15 + g.iMapOffsetX, 512, 1);
    EXPECT_NEAR(30 * 50 + 14 + g.iMapOffsetY, 384, 1);
}

// Whichever way the report ends, the main map is drawn again at once, with the
// restored zoom and what an option changed inside the report; a close from the
// window system does not end it.
TEST(MapTacticalReport, ClosingRedrawsTheMainMapAtTheRestoredView) {
    // A map display that records the scale and the hex option each time it is refreshed.
    struct ViewAtRefresh : IMapDisplay {
        Game* g = nullptr;
        std::vector<std::array<int, 3>> refreshes;  // scale x, scale y, hexes shown
        void CustomRefresh() override { refreshes.push_back({g->byMapScaleX, g->byMapScaleY, g->ShowHexesOnMapFlag}); }
    };
    struct Case {
        const char* how;
        std::function<void(TacticalReport&)> close;
    };
    const Case cases[] = {
        {"DONE", [](TacticalReport& r) { r.doneButton()->click(); }},
        {"F4", [](TacticalReport& r) { r.setFocus(); QTest::keyClick(&r, Qt::Key_F4); }},
        {"Space on DONE", [](TacticalReport& r) { QTest::keyClick(r.doneButton(), Qt::Key_Space); }},
    };
    for (const Case& c : cases) {
        ReportFixture f;
        ViewAtRefresh view;
        view.g = &f.g;
        f.g.svc.map = &view;
        f.g.ShowHexesOnMapFlag = false;
        auto r = f.open();
        r->show();
        r->activateWindow();
        // A close request from the window system must not end the report: it stays visible and
        // keeps its map.
        QCloseEvent fromWindowSystem;
        QCoreApplication::sendEvent(r->windowHandle(), &fromWindowSystem);
        EXPECT_TRUE(r->isVisible()) << c.how;
        EXPECT_NE(r->tacticalMap(), nullptr) << c.how;
        // Changed while the report is open, so the one refresh expected must already see it.
        f.g.ShowHexesOnMapFlag = true;  // as the options screen, opened with Esc, would
        view.refreshes.clear();
        c.close(*r);
        EXPECT_EQ(r->tacticalMap(), nullptr) << c.how;
        // Exactly one refresh, at the restored scale 46 x 50, with hexes on.
        EXPECT_EQ(view.refreshes, (std::vector<std::array<int, 3>>{{46, 50, 1}})) << c.how;
        EXPECT_NEAR(20 * 46 + 15 + f.g.iMapOffsetX, 512, 1) << c.how;
    }
}

TEST(MapTacticalReport, NextShipSkipsFriendsItselfAndShipsOutOfPlayAndWraps) {
    ReportFixture f;
    // Status 2 puts enemy 2 out of play.
    f.g.Ships[2].Status = 2;
    auto r = f.open();
    r->nextShipButton()->click();
    EXPECT_EQ(r->targetID(), 3);  // 2 is out of play
    EXPECT_EQ(f.g.byTacticalHighlightShip, 3);
    r->nextShipButton()->click();
    EXPECT_EQ(r->targetID(), 1);  // wraps past the friend (4) and itself (0)
    r->prevShipButton()->click();
    EXPECT_EQ(r->targetID(), 3);  // back past 4 and 0
    r->prevShipButton()->click();
    EXPECT_EQ(r->targetID(), 2);  // "<SHIP" stops at an enemy out of play
    r->doneButton()->click();
}

TEST(MapTacticalReport, WithNoEnemyLeftTheExaminedShipStays) {
    ReportFixture f;
    // Ships 1 to 3 join side 0, which leaves no enemy, and ship 0 targets itself.
    for (int i = 1; i <= 3; ++i) f.g.Ships[i].Side = 0;
    f.g.Ships[0].ScannerTargetID = 0;
    auto r = f.open();
    EXPECT_EQ(r->targetID(), 0);
    r->nextShipButton()->click();
    EXPECT_EQ(r->targetID(), 0);
    r->prevShipButton()->click();
    EXPECT_EQ(r->targetID(), 0);
    // Range 0 to itself: every weapon row is dark red or grey.
    int rows = 0;
    for (const auto& p : f.printed(*r)) {
        // A weapon row is "Beam n" or "Torpedo n" of at most 10 characters, which keeps out longer
        // texts that start with the same word.
        const bool weaponRow = (p.text.startsWith("Beam ") || p.text.startsWith("Torpedo ")) && p.text.size() <= 10;
        if (!weaponRow) continue;
        ++rows;
        EXPECT_TRUE(p.colour == kDarkRed || p.colour == kGrey) << p.text.toStdString();
    }
    EXPECT_EQ(rows, 4);  // one beam and one tube in each column
    r->doneButton()->click();
}

TEST(MapTacticalReport, OffensiveRowsShowModifiersBearingAndWeaponState) {
    ReportFixture f;
    f.g.Ships[0].Casualties = 25;           // modifier 10
    f.g.Ships[0].SkillBonus_HelmMod = 10;
    f.g.Ships[0].RealMovesForTurn = 3;      // attacker speed -3
    f.g.Ships[1].RealMovesForTurn = 2;      // target speed -4
    f.g.optTHModAttackerSpeed = true;
    f.g.optTHModTargetSpeed = true;
    f.g.Ships[0].LetCurBeamPwr(0, 5);
    f.g.Ships[0].LetCurTorpPwr(0, 2);
    ShipTestAccess::byStatus_Torp(f.g.Ships[0])[0] = 2;  // damaged: grey, no chance
    auto r = f.open();
    const auto& p = f.printed(*r);
    EXPECT_EQ(valueAfter(p, "Casualty Modifer"), "- 10%");
    // The modifier value is printed at x 198.
    EXPECT_EQ(find(p, "- 10%")->x, 198);
    EXPECT_EQ(valueAfter(p, "Helmsman Modifer"), "+10%");
    EXPECT_EQ(valueAfter(p, "Speed Modifer"), "-3%");
    EXPECT_EQ(valueAfter(p, "Target Speed Mod"), "-4%");
    // -10 + 10 - 3 - 4 = -7.
    EXPECT_EQ(valueAfter(p, "TOTAL TH MOD"), "-7%");

    const PrintedText* beam = find(p, "Beam 1");
    ASSERT_NE(beam, nullptr);
    EXPECT_EQ(beam->colour, kRed);  // forward arc, target ahead, powered
    const PrintedText* torp = find(p, "Torpedo 1");
    ASSERT_NE(torp, nullptr);
    EXPECT_EQ(torp->colour, kGrey);
    EXPECT_EQ(valueAfter(p, "Torpedo 1"), "F");
    const size_t t = indexOf(p, "Torpedo 1");
    // After the name come the arc, then the chance, where the damaged tube shows 0%, and then " 8
    // ".
    EXPECT_EQ(p[t + 2].text, "0%");
    EXPECT_EQ(p[t + 3].text, " 8 ");
    EXPECT_EQ(valueAfter(p, "Damage Chart"), "B");
    r->doneButton()->click();
}

TEST(MapTacticalReport, ThreatColumnMarksFiredWeaponsAndUnarmedEnemies) {
    ReportFixture f;
    f.g.bBeamFired[1][0] = true;
    auto r = f.open();
    const auto& p = f.printed(*r);
    const PrintedText* fired = find(p, "FIRED");
    ASSERT_NE(fired, nullptr);
    // 1024 - 250 + 187 = 961.
    EXPECT_EQ(fired->x, 1024 - 250 + 187);
    EXPECT_EQ(fired->colour, kGrey);
    EXPECT_NE(find(p, "Bearing Arcs"), nullptr);
    EXPECT_NE(find(p, "Exposed Sub-Systems"), nullptr);

    r->nextShipButton()->click();  // Hulk: no weapons
    const auto& q = f.printed(*r);
    EXPECT_NE(find(q, "[Enemy is unarmed]"), nullptr);
    EXPECT_EQ(find(q, "Bearing Arcs"), nullptr);
    EXPECT_EQ(find(q, "Exposed Sub-Systems"), nullptr);
    r->doneButton()->click();
}

TEST(MapTacticalReport, MovesPerPhaseMarkThePhasesGone) {
    ReportFixture f;
    // Gives moves 1, 2, 3, 1, 2 for phases 0 to 4.
    for (int ph = 0; ph < 5; ++ph) f.g.Ships[1].LetMovesForPhase(static_cast<int16_t>(ph), static_cast<uint8_t>(ph % 3 + 1));
    struct Case { int16_t phase; uint8_t stage; std::vector<QString> marks; };
    // In stage 2 of phase 2, the phases before 2 show "X ". In stage 3, phase 2 itself is also
    // marked. With phase -1, none is marked.
    const Case cases[] = {
        {2, 2, {"X ", "X ", " 3 ", " 1 ", " 2 "}},
        {2, 3, {"X ", "X ", "X ", " 1 ", " 2 "}},
        {-1, 1, {" 1 ", " 2 ", " 3 ", " 1 ", " 2 "}},
    };
    for (const Case& c : cases) {
        f.g.iCurPhase = c.phase;
        f.g.byGameStage = c.stage;
        auto r = f.open();
        const auto& p = f.printed(*r);
        const size_t i = indexOf(p, "MOVES PER PHASE");
        // Needs five texts after the heading.
        ASSERT_LT(i + 5, p.size());
        for (size_t k = 0; k < 5; ++k) EXPECT_EQ(p[i + 1 + k].text, c.marks[k]) << c.phase << " " << k;
        // Each case opens a fresh report and closes it with DONE, so the next one opens from the
        // fixture's scale again.
        r->doneButton()->click();
    }
}

TEST(MapTacticalReport, AFocusedButtonTakesTheKeys) {
    ReportFixture f;
    auto r = f.open();
    r->show();
    // DONE has the focus once the report is shown.
    ASSERT_EQ(r->focusWidget(), r->doneButton());
    QTest::keyClick(r->focusWidget(), Qt::Key_Escape);
    QTest::keyClick(r->focusWidget(), Qt::Key_C);
    EXPECT_EQ(f.screens.options, 0);
    EXPECT_TRUE(r->isVisible());
    EXPECT_EQ(f.g.byMapScaleX, 15);
    QTest::keyClick(r->focusWidget(), Qt::Key_Space);  // presses DONE
    EXPECT_EQ(f.g.byMapScaleX, 46);
    EXPECT_EQ(r->tacticalMap(), nullptr);
    EXPECT_EQ(f.sound.played.size(), 1u);
}

TEST(MapTacticalReport, WithoutAFocusedButtonEscOpensOptionsAndF4Closes) {
    ReportFixture f;
    auto r = f.open();
    r->show();
    r->setFocus();
    // The report itself has the focus here, not a button.
    QTest::keyClick(r.get(), Qt::Key_Escape);
    EXPECT_EQ(f.screens.options, 1);
    EXPECT_TRUE(r->isVisible());
    QTest::keyClick(r.get(), Qt::Key_F4);
    EXPECT_EQ(f.g.byMapScaleX, 46);
    EXPECT_EQ(f.g.byTacticalHighlightShip, 99);
    EXPECT_EQ(f.sound.played.size(), 2u);  // one per key, none more for closing
}

TEST(MapTacticalReport, EdgeScrollingMovesSevenPixelsPerEdgeAndTheMiddleButtonRecentres) {
    ReportFixture f;
    auto r = f.open();
    r->show();
    const int16_t x = f.g.iMapOffsetX, y = f.g.iMapOffsetY;
    r->cursorPos = [] { return QPoint(0, 0); };
    // Cursor at the top-left corner: both offsets grow by 7.
    r->tick();
    EXPECT_EQ(f.g.iMapOffsetX, x + 7);
    EXPECT_EQ(f.g.iMapOffsetY, y + 7);
    // The opposite corner takes 7 off each, back to where they started.
    r->cursorPos = [] { return QPoint(1023, 767); };
    r->tick();
    EXPECT_EQ(f.g.iMapOffsetX, x);
    EXPECT_EQ(f.g.iMapOffsetY, y);
    r->cursorPos = [] { return QPoint(500, 400); };
    r->middleButtonDown = [] { return true; };
    r->tick();
    EXPECT_NEAR(20 * 15 + 15 + f.g.iMapOffsetX, 512, 1);  // centred on the viewing ship
    r->middleButtonDown = [] { return false; };
    r->hide();
    r->cursorPos = [] { return QPoint(0, 0); };
    const int16_t before = f.g.iMapOffsetX;
    r->tick();  // hidden: nothing
    EXPECT_EQ(f.g.iMapOffsetX, before);
    r->doneButton()->click();
}

TEST(MapTactical, ARedrawShowsANewFacingAndRepeatsAnUnchangedPictureExactly) {
    TacticalFixture f;
    ShipFixture(f.g, 0).at(20, 30, 2);
    ShipFixture(f.g, 1).at(30, 30, 2).side(1);
    f.loadSprites();
    f.g.byTacticalShip = 0;
    f.g.Ships[0].ScannerTargetID = 1;
    TacticalMap map(f.g, f.store);
    map.Load();
    map.PrepareBuffer(0, 0, 0, 0);
    map.FlipBuffer();
    const QImage first = map.frontImage().copy();
    // The window still shows the first picture while the next one is drawn.
    map.PrepareBuffer(0, 0, 0, 0);
    EXPECT_EQ(map.frontImage(), first);
    EXPECT_EQ(map.buffer().image(), first);
    map.FlipBuffer();
    map.PrepareBuffer(0, 0, 0, 0);
    // After another flip and draw, the buffer still equals the first picture.
    EXPECT_EQ(map.buffer().image(), first);

    // Turning ship 1 must show at the next draw: its centre pixel changes from facing 2's colour
    // to facing 5's.
    f.g.Ships[1].Facing = 5;
    map.PrepareBuffer(0, 0, 0, 0);
    const int x = f.px(30), y = f.py(30);
    EXPECT_EQ(rgb(map.buffer().image(), x, y), rgb(facingColour(0, 5)));
    EXPECT_EQ(rgb(first, x, y), rgb(facingColour(0, 2)));
}
