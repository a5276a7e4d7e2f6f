#include <gtest/gtest.h>

#include <QRect>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/kit/colour.h"
#include "app/display/map_window.h"
#include "app/display/picture_store.h"
#include "map_test_pictures.h"
#include "rules/animations.h"
#include "rules/main_module.h"
#include "support/qt_app.h"
#include "support/test_support.h"

using namespace maptest;
using modMyGraphics::fnCentredLeft;
using modMyGraphics::fnCentredTop;
using modMyGraphics::fnPixelX;
using modMyGraphics::fnPixelY;

namespace {

const QRgb kBackdrop = rgb(qRgb(20, 30, 120));
const QRgb kCorner = rgb(qRgb(255, 255, 254));

// A 1024 x 768 game with the generic sprite set on disk and a uniform backdrop.
struct MapFixture {
    MapFixture() {
        ensureQtApp();
        g.SetProgramFolder(dir.path());
        g.iScreenWidthPx = 1024;
        g.iScreenHeightPx = 768;
        g.optBackdropEnabled = true;
        g.optBackdropFileName = "Backdrop-Default.bmp";
        g.optHexColor = 0x00FF00;
        g.byGameMode = 0;
        g.byGameStage = 0;
        modMainModule::subSetupMapElements(g);
        g.ScenarioData.SideColor[0] = 0x0000FF;  // red
        g.ScenarioData.SideColor[1] = 0xFF0000;  // blue
        writeSet(dir.path() / "Bmps", "generic", 0);
        writeBmp(dir.path() / "Bmps" / "Backdrops" / "Backdrop-Default.bmp", filled(1400, 1000, kBackdrop));
    }
    // The map window, made (and loaded) once the ships stand, scrolled so that
    // the backdrop's anchor (26, 33) lies at (424, 328): map columns 17..39 and
    // rows 27..42 are on the screen, all over the backdrop.
    MapWindow& map() {
        if (!win) {
            win = std::make_unique<MapWindow>(g, store);
            g.svc.map = win.get();
            win->ensureLoaded();
            g.iMapOffsetX = -800;
            g.iMapOffsetY = -1350;
        }
        return *win;
    }
    const QImage& back() { return map().backImage(); }
    const QImage& front() { return map().frontImage(); }
    QRgb backAt(int x, int y) { return rgb(back(), x, y); }
    QRgb frontAt(int x, int y) { return rgb(front(), x, y); }
    int px(int16_t X) const { return fnPixelX(g, X); }
    int py(int16_t Y) const { return fnPixelY(g, Y); }

    Game g;
    TempDataFolder dir;
    PictureStore store;
    std::unique_ptr<MapWindow> win;
};

bool near(QRgb a, QColor b, int tol) {
    return std::abs(qRed(a) - b.red()) <= tol && std::abs(qGreen(a) - b.green()) <= tol &&
           std::abs(qBlue(a) - b.blue()) <= tol;
}

// How many pixels in `r` are within `tol` of `c`.
int countNear(const QImage& img, QRect r, QColor c, int tol = 40) {
    int n = 0;
    r = r.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) n += near(img.pixel(x, y), c, tol);
    return n;
}

// Rightmost column in `r` holding a pixel near `c`, or -1.
int rightmostNear(const QImage& img, QRect r, QColor c, int tol = 40) {
    int right = -1;
    r = r.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (near(img.pixel(x, y), c, tol)) right = std::max(right, x);
    return right;
}

}  // namespace

// ---- Scene -------------------------------------------------------------------------------

TEST(MapScene, ShipsAreDrawnWithTheirFacingsSpriteCentredOnTheirScreenPoint) {
    MapFixture f;
    ShipFixture(f.g, 0).at(24, 32, 2);
    ShipFixture(f.g, 1).at(30, 33, 4).side(1);
    f.map().CustomRefresh();
    EXPECT_EQ(f.backAt(f.px(24), f.py(32)), rgb(facingColour(0, 2)));
    EXPECT_EQ(f.backAt(f.px(30), f.py(33)), rgb(facingColour(0, 4)));
    // The top-left corner: round(px - 71 / 2 + 1), round(py - 71 / 2).
    const int x = fnCentredLeft(f.g, 24, 71), y = fnCentredTop(f.g, 32, 71);
    EXPECT_EQ(x, 284);  // 319 - 34.5 = 284.5 -> 284
    EXPECT_EQ(y, 228);  // 264 - 35.5 = 228.5 -> 228
    EXPECT_EQ(f.backAt(x, y), kCorner);
    // The sprite's black ground is transparent: the backdrop shows through it.
    EXPECT_EQ(f.backAt(x + 2, y + 2), kBackdrop);
    EXPECT_EQ(f.backAt(x - 1, y), kBackdrop);
    EXPECT_EQ(f.front(), f.back());

    // A new facing shows at the next refresh.
    f.g.Ships[0].Facing = 6;
    f.map().CustomRefresh();
    EXPECT_EQ(f.backAt(f.px(24), f.py(32)), rgb(facingColour(0, 6)));
    // A facing outside 1..6 keeps the picture the ship had.
    f.g.Ships[0].Facing = 0;
    f.map().CustomRefresh();
    EXPECT_EQ(f.backAt(f.px(24), f.py(32)), rgb(facingColour(0, 6)));
}

TEST(MapScene, ZoomChangesTheSpacingButNotThePictures) {
    MapFixture f;
    f.g.optBackdropEnabled = false;
    ShipFixture(f.g, 0).at(24, 32, 2);
    ShipFixture(f.g, 1).at(26, 32, 2);
    f.map();
    f.g.byMapScaleX = 30;
    f.g.byMapScaleY = 35;
    f.g.iMapOffsetX = -400;
    f.g.iMapOffsetY = -800;
    f.map().CustomRefresh();
    const int x = fnCentredLeft(f.g, 24, 71), y = fnCentredTop(f.g, 32, 71);
    EXPECT_EQ(x, 300);  // 335 - 34.5 = 300.5 -> 300
    EXPECT_EQ(f.backAt(x, y), kCorner);
    EXPECT_EQ(f.backAt(x + 60, y), kCorner);  // the next ship, 2 x 30 pixels on
    const QRgb body = rgb(facingColour(0, 2));
    EXPECT_EQ(f.backAt(x + 60 + 65, y + 35), body);
    EXPECT_EQ(f.backAt(x + 60 + 66, y + 35), 0u);
}

TEST(MapScene, TheBackdropsCentreLiesOnTheAnchorHexAtEveryZoomAndScroll) {
    MapFixture f;
    QImage pic = filled(300, 200, kBackdrop);
    pic.setPixel(150, 100, qRgb(255, 0, 0));
    writeBmp(f.dir.path() / "Bmps" / "Backdrops" / "Backdrop-Default.bmp", pic);
    f.map();
    struct View { int16_t ox, oy; uint8_t sx, sy; };
    for (const View v : {View{-700, -1300, 46, 50}, View{-550, -1000, 40, 41}, View{-200, -300, 15, 17}}) {
        f.g.iMapOffsetX = v.ox;
        f.g.iMapOffsetY = v.oy;
        f.g.byMapScaleX = v.sx;
        f.g.byMapScaleY = v.sy;
        f.map().CustomRefresh();
        const int ax = f.px(26), ay = f.py(33);
        ASSERT_TRUE(f.back().rect().contains(ax, ay)) << ax << ", " << ay;
        EXPECT_EQ(f.backAt(ax, ay), rgb(qRgb(255, 0, 0)));
        EXPECT_EQ(f.backAt(ax + 1, ay), kBackdrop);
        // Not scaled: 150 pixels each way across, then black.
        EXPECT_EQ(f.backAt(ax - 150, ay), kBackdrop);
        EXPECT_EQ(f.backAt(ax - 151, ay), 0u);
        EXPECT_EQ(f.backAt(ax + 149, ay), kBackdrop);
        EXPECT_EQ(f.backAt(ax + 150, ay), 0u);
    }
    f.g.optBackdropEnabled = false;
    f.map().CustomRefresh();
    EXPECT_EQ(f.backAt(f.px(26), f.py(33)), 0u);
}

TEST(MapScene, HexMarksArePlusSignsInTheHexColourAndAMarkJustOffTheScreenIsSkippedWhole) {
    MapFixture f;
    f.g.optBackdropEnabled = false;
    f.g.ShowHexesOnMapFlag = true;
    f.map();
    f.g.iMapOffsetX = -16;  // hex (0, y) lies at x = -1
    f.g.iMapOffsetY = 0;
    f.map().CustomRefresh();
    const QRgb green = rgb(qRgb(0, 255, 0));
    const int x = f.px(4), y = f.py(2);  // an even column's even row
    EXPECT_EQ(x, 183);
    for (auto [dx, dy] : {std::pair{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}}) EXPECT_EQ(f.backAt(x + dx, y + dy), green);
    EXPECT_EQ(f.backAt(x + 1, y + 1), 0u);
    EXPECT_EQ(f.backAt(f.px(6), f.py(3)), green);  // an odd column's odd row
    EXPECT_EQ(f.backAt(f.px(6), f.py(2)), 0u);     // no hex there
    EXPECT_EQ(f.backAt(0, f.py(2)), 0u);           // the right arm of the mark at x = -1
    f.g.ShowHexesOnMapFlag = false;
    f.map().CustomRefresh();
    EXPECT_EQ(f.backAt(x, y), 0u);
}

TEST(MapScene, MapFeaturesAreDrawnCentredWhenNamedAndVisible) {
    MapFixture f;
    writeBmp(f.dir.path() / "Bmps" / "MapElements" / "Planet.bmp", sprite(qRgb(0, 200, 0), 50, 50, qRgb(1, 2, 3)));
    f.g.MapElements[0].FileName = "planet.BMP";
    f.g.MapElements[0].Xpos = 24;
    f.g.MapElements[0].Ypos = 30;
    f.g.MapElements[0].Visible = true;
    f.g.MapElements[1] = f.g.MapElements[0];
    f.g.MapElements[1].Xpos = 34;
    f.g.MapElements[1].Visible = false;
    f.g.MapElements[2].FileName = "Gone.bmp";  // missing: a drawn stand-in
    f.g.MapElements[2].Xpos = 28;
    f.g.MapElements[2].Ypos = 30;
    f.g.MapElements[2].Visible = true;
    f.map().CustomRefresh();
    EXPECT_EQ(f.backAt(fnCentredLeft(f.g, 24, 50), fnCentredTop(f.g, 30, 50)), rgb(qRgb(1, 2, 3)));
    EXPECT_EQ(f.backAt(f.px(24), f.py(30)), rgb(qRgb(0, 200, 0)));
    EXPECT_EQ(f.backAt(f.px(34), f.py(30)), kBackdrop);
    EXPECT_NE(f.backAt(f.px(28), f.py(30)), kBackdrop);
}

TEST(MapScene, AShipOutOfPlayGetsNoSpriteLabelOrMarker) {
    MapFixture f;
    ShipFixture(f.g, 0).at(24, 32, 2);
    ShipFixture(f.g, 1).at(30, 32, 2).side(1);
    f.g.ShowShipNamesFlag = true;
    f.g.bShowTargetHighlight = true;
    f.g.byFiringShip = 0;
    f.g.Ships[0].WeaponTargetID = 1;
    f.g.Ships[1].Status = 8;
    f.map().CustomRefresh();
    const QRect around(fnCentredLeft(f.g, 30, 71) - 20, fnCentredTop(f.g, 32, 71), 111, 100);
    EXPECT_EQ(countNear(f.back(), around, QColor(0, 0, 255)), 0);
    EXPECT_EQ(countNear(f.back(), around, QColor(255, 0, 0), 0), 0);
    EXPECT_EQ(f.backAt(f.px(30), f.py(32)), kBackdrop);
}

TEST(MapScene, TheTargetMarkerFramesTheFiringShipsTargetOnlyWhileShown) {
    MapFixture f;
    ShipFixture(f.g, 0).at(24, 32, 2);
    ShipFixture(f.g, 1).at(30, 32, 2);
    f.g.byFiringShip = 0;
    f.g.Ships[0].WeaponTargetID = 1;
    f.map();
    const int x = fnCentredLeft(f.g, 30, 71), y = fnCentredTop(f.g, 32, 71);
    const QRgb red = rgb(qRgb(255, 0, 0));
    f.map().CustomRefresh();
    EXPECT_EQ(f.backAt(x, y), kCorner);  // no marker: the sprite's own corner

    f.g.bShowTargetHighlight = true;
    f.map().CustomRefresh();
    EXPECT_EQ(f.backAt(x, y), red);
    EXPECT_EQ(f.backAt(x + 70, y + 70), red);
    EXPECT_EQ(f.backAt(x + 35, y + 35), rgb(facingColour(0, 2)));  // black middle: the ship shows
    EXPECT_NE(f.backAt(fnCentredLeft(f.g, 24, 71), fnCentredTop(f.g, 32, 71)), red);

    f.g.Ships[0].WeaponTargetID = 0;  // a ship aimed at itself is not marked
    f.map().CustomRefresh();
    EXPECT_NE(f.backAt(fnCentredLeft(f.g, 24, 71), fnCentredTop(f.g, 32, 71)), red);
}

TEST(MapScene, LabelsShowNamesWithObjectiveTagsAndMovesInTheSideColour) {
    MapFixture f;
    f.g.optBackdropEnabled = false;
    ShipFixture(f.g, 0).at(24, 32, 2).side(1).name("Vigil");
    f.map();
    const int y0 = f.py(32) + 36;  // round(py + 35.5), py even
    ASSERT_EQ(f.py(32) % 2, 0);
    const QRect below(f.px(24) - 120, y0, 240, 40);
    const QColor blue(0, 0, 255);

    f.map().CustomRefresh();
    EXPECT_EQ(countNear(f.back(), below, blue), 0);  // names and moves off

    f.g.ShowShipNamesFlag = true;
    f.map().CustomRefresh();
    EXPECT_GT(countNear(f.back(), QRect(f.px(24) - 60, y0, 120, 14), blue), 10);
    const int plain = rightmostNear(f.back(), below, blue);

    f.g.ScenarioData.ShipSlots[0].EscapeFlag = 1;
    f.g.ScenarioData.ShipSlots[0].PrimaryFlag = 1;
    f.g.ScenarioData.ShipSlots[0].UniqueFlag = 2;  // only 1 counts
    f.map().CustomRefresh();
    const int tagged = rightmostNear(f.back(), below, blue);
    EXPECT_GT(tagged, plain + 20);
    f.g.ScenarioData.ShipSlots[0].UniqueFlag = 1;
    f.map().CustomRefresh();
    EXPECT_GT(rightmostNear(f.back(), below, blue), tagged + 10);

    // Moves go on the row 16 pixels below the name row.
    f.g.ShowMovesFlag = true;
    f.map().CustomRefresh();
    EXPECT_GT(countNear(f.back(), QRect(f.px(24) - 80, y0 + 17, 160, 14), blue), 10);
}

// The label texts themselves: the objective tags always in the order E, P, U,
// and the moves line marking the phases gone.
TEST(MapScene, LabelTextsTagInTheOrderEPUAndMarkThePhasesGone) {
    MapFixture f;
    f.g.optBackdropEnabled = false;
    f.g.ShowShipNamesFlag = true;
    f.g.ShowMovesFlag = true;
    f.g.byLastPhase = 4;
    ShipFixture(f.g, 0).at(24, 32, 2).name("Vigil");
    const uint8_t moves[] = {1, 2, 1, 2, 1};
    for (int p = 0; p < 5; ++p) f.g.Ships[0].LetMovesForPhase(static_cast<int16_t>(p), moves[p]);
    f.map();
    auto texts = [&] {
        std::vector<std::string> out;
        for (const PrintedText& t : f.map().scene().printed()) out.push_back(t.text.toStdString());
        return out;
    };

    struct TagCase { uint8_t escape, primary, unique; const char* name; };
    for (const TagCase c : {TagCase{1, 1, 1, "Vigil <E> <P> <U>"}, TagCase{0, 1, 1, "Vigil <P> <U>"},
                            TagCase{1, 0, 1, "Vigil <E> <U>"}, TagCase{1, 1, 0, "Vigil <E> <P>"},
                            TagCase{0, 0, 2, "Vigil"}}) {
        f.g.ScenarioData.ShipSlots[0].EscapeFlag = c.escape;
        f.g.ScenarioData.ShipSlots[0].PrimaryFlag = c.primary;
        f.g.ScenarioData.ShipSlots[0].UniqueFlag = c.unique;
        f.g.byGameStage = 0;
        f.map().CustomRefresh();
        ASSERT_FALSE(texts().empty());
        EXPECT_EQ(texts().front(), c.name);
    }

    struct MovesCase { uint8_t stage; int16_t phase; const char* line; };
    for (const MovesCase c : {MovesCase{1, -1, "Moves: 12121"}, MovesCase{2, 1, "Moves: X2121"},
                              MovesCase{3, 1, "Moves: XX121"}, MovesCase{4, 4, "Moves: XXXXX"}}) {
        f.g.byGameStage = c.stage;
        f.g.iCurPhase = c.phase;
        f.map().CustomRefresh();
        const auto all = texts();
        EXPECT_NE(std::find(all.begin(), all.end(), c.line), all.end()) << c.line;
    }
}

TEST(MapScene, StatusBarsMeasureCrewSuperstructureAndPowerFiftyPixelsFull) {
    MapFixture f;
    f.g.optBackdropEnabled = false;
    f.g.ShowStatusBarsFlag = true;
    ShipFixture(f.g, 0).at(24, 32, 2).hull(60).power(40);
    f.g.Ships[0].Casualties = 20;  // crew 80 %: 40 pixels
    f.g.Ships[0].CurHull = 30;     // 50 %: 25 pixels
    f.g.Ships[0].CurPower = -3;    // below 0: an empty bar
    ShipFixture(f.g, 1).at(34, 32, 2);  // no superstructure or power rating: empty bars
    f.map().CustomRefresh();
    const int x = f.px(24) - 25, y0 = f.py(32) + 36;
    const QRgb grey = rgb(qRgb(90, 90, 90)), crew = rgb(qRgb(255, 200, 0)), hull = rgb(qRgb(0, 200, 255));
    for (int row : {0, 1}) {
        EXPECT_EQ(f.backAt(x, y0 + row), crew);
        EXPECT_EQ(f.backAt(x + 39, y0 + row), crew);
        EXPECT_EQ(f.backAt(x + 40, y0 + row), grey);
        EXPECT_EQ(f.backAt(x + 49, y0 + row), grey);
        EXPECT_EQ(f.backAt(x + 50, y0 + row), 0u);
    }
    for (int row : {3, 4}) {
        EXPECT_EQ(f.backAt(x + 24, y0 + row), hull);
        EXPECT_EQ(f.backAt(x + 25, y0 + row), grey);
    }
    for (int row : {6, 7}) EXPECT_EQ(f.backAt(x, y0 + row), grey);
    EXPECT_EQ(f.backAt(x, y0 + 2), 0u);
    EXPECT_EQ(f.backAt(f.px(34) - 25, y0 + 3), grey);
    EXPECT_EQ(f.backAt(f.px(34) - 25, y0 + 6), grey);
}

TEST(MapScene, TheBannerFollowsTheStageAndTheMode) {
    MapFixture f;
    f.g.optBackdropEnabled = false;
    ShipFixture(f.g, 0).at(24, 32, 2).name("Vigil");
    f.g.iTurnNumber = 3;
    f.g.iCurPhase = 1;
    f.map();
    const QRect topLeft(0, 0, 400, 50);
    auto done = [&] { return f.backAt(1024 - 133 + 12, 768 - 13); };
    auto bannerInk = [&] { return countNear(f.back(), topLeft, QColor(255, 255, 255), 30); };
    const QRgb lilac = rgb(qRgb(200, 170, 235));

    struct Case { uint8_t mode, stage; bool done, banner; };
    const Case cases[] = {
        {0, 0, false, false}, {0, 1, true, false}, {0, 2, false, true}, {1, 3, false, true},
        {0, 4, false, false}, {2, 1, false, false}, {2, 2, false, false},
    };
    for (const Case c : cases) {
        f.g.byGameMode = c.mode;
        f.g.byGameStage = c.stage;
        f.map().CustomRefresh();
        EXPECT_EQ(done() == lilac, c.done) << int(c.mode) << "/" << int(c.stage);
        EXPECT_EQ(bannerInk() > 20, c.banner) << int(c.mode) << "/" << int(c.stage);
    }
}

// The banner changes the buffer's font and size but keeps its weight: bold on a
// fresh buffer, plain once a ship label has switched bold off.
TEST(MapScene, TheBannerKeepsTheBuffersWeight) {
    MapFixture f;
    f.g.optBackdropEnabled = false;
    ShipFixture(f.g, 0).at(24, 32, 2).name("Vigil");
    f.g.byGameMode = 0;
    f.g.byGameStage = 2;
    f.g.iTurnNumber = 3;
    auto turnText = [&]() -> const PrintedText* {
        for (const PrintedText& t : f.map().scene().printed())
            if (t.text.startsWith("TURN ")) return &t;
        return nullptr;
    };
    f.map().CustomRefresh();  // no labels: the buffer is still bold
    ASSERT_NE(turnText(), nullptr);
    EXPECT_TRUE(turnText()->bold);
    f.g.ShowShipNamesFlag = true;
    f.map().CustomRefresh();
    ASSERT_NE(turnText(), nullptr);
    EXPECT_FALSE(turnText()->bold);
    f.g.ShowShipNamesFlag = false;
    f.map().CustomRefresh();  // bold stays off
    EXPECT_FALSE(turnText()->bold);
    f.map().UnloadMap();
    f.map().ensureLoaded();  // a new game's buffer is bold again
    f.map().CustomRefresh();
    EXPECT_TRUE(turnText()->bold);
}

// ---- Window: buffer, flips and frames ------------------------------------------------------

TEST(MapWindow, FlipBufferShowsWhatWasPaintedIntoTheBufferWithoutRendering) {
    MapFixture f;
    ShipFixture(f.g, 0).at(24, 32, 2);
    f.map().CustomRefresh();
    const QImage shown = f.front();

    // The ship moves and is painted again on top: nothing shows until the flip.
    f.g.Ships[0].Xpos = 28;
    f.map().PaintSingleShipToBuffer(0);
    EXPECT_EQ(f.front(), shown);
    EXPECT_EQ(f.backAt(f.px(28), f.py(32)), rgb(facingColour(0, 2)));
    f.map().FlipBuffer();
    EXPECT_EQ(f.frontAt(f.px(28), f.py(32)), rgb(facingColour(0, 2)));
    EXPECT_EQ(f.frontAt(f.px(24), f.py(32)), rgb(facingColour(0, 2)));  // not re-rendered

    f.map().CustomRefresh();
    EXPECT_EQ(f.frontAt(f.px(24), f.py(32)), kBackdrop);
}

TEST(MapWindow, ASingleShipIsPaintedAtItsCentredCornerInItsPicturesSize) {
    MapFixture f;
    // Ship 0's own set (40 x 30) decides for the battle; ship 13 has one too.
    for (const char* name : {"Small", "Odd"})
        for (int k = 1; k <= 6; ++k)
            writeBmp(f.dir.path() / "Bmps" / "ShipBmps" / (std::string(name) + "_" + std::to_string(k) + ".bmp"),
                     sprite(qRgb(0, 0, 200), 40, 30));
    ShipFixture(f.g, 0).at(24, 32, 2).ship().IconName = "Small";
    ShipFixture(f.g, 13).at(30, 30, 2).ship().IconName = "Odd";
    for (int i = 1; i < 13; ++i) ShipFixture(f.g, static_cast<uint8_t>(i)).at(0, 0, 2).ship().Status = 8;
    f.map().CustomRefresh();
    EXPECT_EQ(f.map().ShipPicWidth(0), 40);
    EXPECT_EQ(f.map().ShipPicHeight(0), 30);
    EXPECT_EQ(f.map().ShipPicWidth(13), 40);  // every holder follows its picture
    f.g.optBackdropEnabled = false;
    f.map().CustomRefresh();
    for (uint8_t id : {0, 13}) {
        f.g.Ships[id].Xpos += 2;
        f.map().PaintSingleShipToBuffer(id);
        const int x = fnCentredLeft(f.g, f.g.Ships[id].Xpos, 40), y = fnCentredTop(f.g, f.g.Ships[id].Ypos, 30);
        EXPECT_EQ(x, f.px(f.g.Ships[id].Xpos) - 19);
        EXPECT_EQ(f.backAt(x, y), kCorner) << int(id);
        EXPECT_EQ(f.backAt(x + 39, y + 29), 0u) << int(id);
        EXPECT_EQ(f.backAt(x + 10, y + 10), rgb(qRgb(0, 0, 200))) << int(id);
    }
}

TEST(MapWindow, WithNoPicturesAtAllTheMapStillDrawsItsShips) {
    MapFixture f;
    std::filesystem::remove_all(f.dir.path() / "Bmps");
    ShipFixture(f.g, 0).at(24, 32, 3).ship().IconName = "Missing";
    f.map().CustomRefresh();
    EXPECT_EQ(f.map().ShipPicWidth(0), 71);
    EXPECT_NE(f.backAt(f.px(24), f.py(32)), 0u);  // the drawn stand-in
    EXPECT_EQ(f.backAt(5, 700), 0u);             // no backdrop: black
}

TEST(MapWindow, TheAreaBehindASlidingShipHoldsOnlyWhatIsNearIt) {
    MapFixture f;
    f.g.optBackdropEnabled = false;
    f.g.ShowHexesOnMapFlag = true;
    writeBmp(f.dir.path() / "Bmps" / "MapElements" / "Rock.bmp", filled(9, 9, qRgb(0, 150, 0)));
    auto feature = [&](int i, int16_t x, int16_t y) {
        f.g.MapElements[i].FileName = "Rock.bmp";
        f.g.MapElements[i].Xpos = x;
        f.g.MapElements[i].Ypos = y;
        f.g.MapElements[i].Visible = true;
    };
    feature(0, 28, 32);  // 4 across: near (< 7)
    feature(1, 31, 32);  // 7 across: far
    ShipFixture(f.g, 0).at(24, 32, 2);
    ShipFixture(f.g, 1).at(26, 33, 2);  // within 2 both ways
    ShipFixture(f.g, 2).at(24, 35, 2); // 3 rows away
    f.map();
    f.g.Ships[0].Status = 8;  // sliding
    f.map().PaintAreaBehindSingleShip(0);
    EXPECT_EQ(f.backAt(f.px(28), f.py(32)), rgb(qRgb(0, 150, 0)));
    EXPECT_EQ(f.backAt(f.px(31), f.py(32)), 0u);
    EXPECT_EQ(f.backAt(f.px(26), f.py(33)), rgb(facingColour(0, 2)));
    EXPECT_EQ(f.backAt(f.px(24), f.py(35)), 0u);
    EXPECT_EQ(f.backAt(f.px(24) - 1, f.py(32)), rgb(qRgb(0, 255, 0)));  // the ship's own hex mark
    EXPECT_EQ(f.backAt(f.px(22), f.py(31)), 0u);                          // no other mark
}

// A slide asks for the same area frame after frame: each call gives the area
// as the game stands, without the squares painted since, and a change shows.
TEST(MapWindow, TheAreaBehindASlidingShipFollowsTheGameFromCallToCall) {
    MapFixture f;
    f.g.optBackdropEnabled = false;
    ShipFixture(f.g, 0).at(24, 32, 2);
    ShipFixture(f.g, 1).at(26, 33, 2);
    f.map();
    f.g.Ships[0].Status = 8;
    MapScene& scene = f.map().scene();
    scene.PaintAreaBehindSingleShip(0);
    const QImage first = f.back().copy();
    EXPECT_EQ(f.backAt(f.px(26), f.py(33)), rgb(facingColour(0, 2)));

    // A frame's square is painted into the buffer; the next call takes it away.
    const int x = fnCentredLeft(f.g, 24, 71), y = fnCentredTop(f.g, 31, 71);
    scene.PaintShipSquare(0, x, y);
    EXPECT_NE(f.back(), first);
    scene.PaintAreaBehindSingleShip(0);
    EXPECT_EQ(f.back(), first);

    // A ship drawn over the buffer another way is taken away too.
    scene.PaintSingleShipToBuffer(0);
    scene.PaintAreaBehindSingleShip(0);
    EXPECT_EQ(f.back(), first);

    // The neighbour turns: the area shows its new picture.
    f.g.Ships[1].Facing = 4;
    f.map().CustomRefresh();  // the render takes the new facing's sprite
    f.g.Ships[0].Status = 8;
    scene.PaintAreaBehindSingleShip(0);
    EXPECT_EQ(f.backAt(f.px(26), f.py(33)), rgb(facingColour(0, 4)));
    // Names switched on: the labels appear.
    f.g.ShowShipNamesFlag = true;
    scene.PaintAreaBehindSingleShip(0);
    EXPECT_FALSE(scene.printed().empty());
}

TEST(MapWindow, SlideFramesPaintIntoTheBufferAndShowOnlyTheirSquare) {
    MapFixture f;
    f.g.optBackdropEnabled = false;
    ShipFixture(f.g, 0).at(24, 32, 2);
    ShipFixture(f.g, 1).at(34, 32, 2);
    f.map().CustomRefresh();
    f.g.Ships[0].Status = 8;
    f.map().PaintAreaBehindSingleShip(0);  // ship 1 is far: an empty buffer
    f.g.Ships[1].Status = 8;
    f.map().SlideFrame(0, 300, 200, 3);
    EXPECT_EQ(f.backAt(300, 200), kCorner);
    EXPECT_EQ(f.frontAt(300, 200), kCorner);
    // The square 3 pixels larger each way is copied: around the sprite, black.
    EXPECT_EQ(f.frontAt(300 + 73, 200 + 73), 0u);
    // Outside the square the window keeps what it showed.
    EXPECT_EQ(f.frontAt(f.px(34), f.py(32)), rgb(facingColour(0, 2)));
    EXPECT_EQ(f.frontAt(f.px(24), f.py(32)), rgb(facingColour(0, 2)));
}

TEST(MapWindow, TorpedoesAndBeamsAreDrawnOnTheWindowOverAFreshRender) {
    MapFixture f;
    ShipFixture(f.g, 0).at(24, 32, 2);
    f.map().CustomRefresh();
    f.map().TorpedoFrame(100.f, 120.f, 0);  // a red cross with a white core, 5 x 5
    EXPECT_EQ(f.frontAt(102, 122), rgb(qRgb(255, 255, 255)));
    EXPECT_EQ(f.frontAt(100, 122), rgb(qRgb(255, 40, 40)));
    EXPECT_EQ(f.frontAt(100, 120), kBackdrop);
    EXPECT_EQ(f.backAt(102, 122), kBackdrop);

    f.map().TorpedoFrame(300.f, 120.f, 3);  // the last blip is gone with the next frame
    EXPECT_EQ(f.frontAt(102, 122), kBackdrop);

    f.map().BeamFrame(200.f, 300.f, 260.f, 300.f, 0x00FFFF);  // yellow
    EXPECT_EQ(f.frontAt(230, 300), rgb(qRgb(255, 255, 0)));
    EXPECT_EQ(f.frontAt(230, 301), kBackdrop);
    EXPECT_EQ(f.backAt(230, 300), kBackdrop);
}

TEST(MapWindow, ExplosionFramesComposeOverTheSceneUnderThem) {
    MapFixture f;
    QImage frame = filled(296, 296, qRgb(0, 0, 0));
    for (int y = 100; y < 196; ++y)
        for (int x = 100; x < 196; ++x) frame.setPixel(x, y, qRgb(250, 120, 0));
    for (int i = 1; i <= 14; ++i) writeBmp(f.dir.path() / "Bmps" / ("explosion" + std::to_string(i) + ".bmp"), frame);
    f.store.loadExplosionFrames(f.g);
    ShipFixture(f.g, 0).at(24, 32, 2);
    f.map().CustomRefresh();
    const int x0 = f.px(24) - 148, y0 = f.py(32) - 148;
    f.map().ExplosionFrame(0, 0);
    EXPECT_EQ(f.frontAt(f.px(24), f.py(32)), rgb(qRgb(250, 120, 0)));
    EXPECT_EQ(f.frontAt(x0 + 20, y0 + 20), kBackdrop);
    EXPECT_EQ(f.backAt(f.px(24), f.py(32)), rgb(facingColour(0, 2)));

    // A ship near the corner: only the part on the window is drawn, the part
    // off the buffer reads as black and never shows.
    f.g.iMapOffsetX = static_cast<int16_t>(14 - (24 * 46 + 15));
    f.g.iMapOffsetY = static_cast<int16_t>(14 - (32 * 50 + 14));
    ASSERT_EQ(f.px(24), 14);
    ASSERT_EQ(f.py(32), 14);
    f.map().ExplosionFrame(0, 0);
    f.map().ExplosionFrame(0, 13);
    EXPECT_EQ(f.frontAt(0, 0), rgb(qRgb(250, 120, 0)));     // frame pixel (134, 134)
    EXPECT_EQ(f.frontAt(61, 61), rgb(qRgb(250, 120, 0)));   // (195, 195)
    EXPECT_EQ(f.frontAt(62, 62), kBackdrop);                // (196, 196): transparent
}

TEST(MapWindow, ThePaintEventOnlyPresentsTheFrontImage) {
    MapFixture f;
    ShipFixture(f.g, 0).at(24, 32, 2);
    f.g.iScreenWidthPx = 320;
    f.g.iScreenHeightPx = 240;
    f.map().CustomRefresh();
    f.map().resize(320, 240);
    QImage shot = f.map().grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shot.size(), QSize(320, 240));
    EXPECT_EQ(shot, f.front());

    // Painting into the buffer changes nothing on the window; an expose does
    // not render either.
    f.g.Ships[0].Xpos = 20;
    f.g.Ships[0].Ypos = 30;
    f.map().PaintSingleShipToBuffer(0);
    shot = f.map().grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shot, f.front());
    EXPECT_NE(shot, f.back());
}

TEST(MapWindow, UnloadingDropsTheGamesPicturesAndTheNextUseLoadsAfresh) {
    MapFixture f;
    ShipFixture(f.g, 0).at(24, 32, 2);
    f.map().CustomRefresh();
    f.g.iMapOffsetX = 400;
    f.map().UnloadMap();
    EXPECT_FALSE(f.map().isLoaded());
    EXPECT_TRUE(f.front().isNull());

    writeSet(f.dir.path() / "Bmps", "Fresh", 2);
    f.g.Ships[0].IconName = "Fresh";
    EXPECT_EQ(f.map().ShipPicWidth(0), 71);  // asking loads the map
    EXPECT_TRUE(f.map().isLoaded());
    EXPECT_EQ(f.g.iMapOffsetX, 13);
    EXPECT_EQ(f.g.iMapOffsetY, 14);
    f.g.iMapOffsetX = -800;
    f.g.iMapOffsetY = -1350;
    f.map().CustomRefresh();
    EXPECT_EQ(f.backAt(f.px(24), f.py(32)), rgb(facingColour(2, 2)));
}

TEST(MapWindow, TheMovingShipsPictureFollowsItsFacingBeforeTheNextRender) {
    MapFixture f;
    ShipFixture(f.g, 0).at(24, 32, 2);
    f.map().CustomRefresh();
    f.g.byMovingShip = 0;
    f.g.Ships[0].Facing = 4;
    f.map().UpdateMovingShipImg();
    EXPECT_EQ(rgb(f.map().scene().shipPic(0), 35, 35), rgb(facingColour(0, 4)));
    f.g.Ships[0].Facing = 7;
    f.map().UpdateMovingShipImg();
    EXPECT_EQ(rgb(f.map().scene().shipPic(0), 35, 35), rgb(facingColour(0, 4)));
}

TEST(MapWindow, ChangingTheBackdropFileShowsAtTheNextRender) {
    MapFixture f;
    writeBmp(f.dir.path() / "Bmps" / "Backdrops" / "Nebula.bmp", filled(2000, 2000, qRgb(90, 0, 90)));
    f.map().CustomRefresh();
    EXPECT_EQ(f.backAt(500, 400), kBackdrop);
    f.g.optBackdropFileName = "nebula.bmp";
    f.map().LoadBackdrop();
    f.map().CustomRefresh();
    EXPECT_EQ(f.backAt(500, 400), rgb(qRgb(90, 0, 90)));
    f.g.optBackdropFileName = "../../etc/passwd";  // refused: no backdrop
    f.map().LoadBackdrop();
    f.map().CustomRefresh();
    EXPECT_EQ(f.backAt(500, 400), 0u);
}

// ---- The core's animation drivers on the real window -----------------------------------------

TEST(MapWindow, TheCoreSlideLeavesTheSpriteJustShortOfItsNewHex) {
    MapFixture f;
    f.g.optPieceSlide = true;
    f.g.optSlideSpeed = 5;
    RecordingPacer pacer;
    f.g.svc.pacer = &pacer;
    ShipFixture(f.g, 0).at(24, 30, 2);  // moved up from (24, 32)
    ShipFixture(f.g, 1).at(30, 32, 2);
    f.map().CustomRefresh();
    f.map().show();
    f.g.byMovingShip = 0;
    modMyGraphics::subAnimateShipSlide(f.g, 0, 24, 32, 2, 1);
    EXPECT_EQ(f.g.Ships[0].Status, 0);
    EXPECT_EQ(pacer.waits.size(), 20u);
    // The last frame: D = 96, four pixels short of the new hex's corner.
    const int x = fnCentredLeft(f.g, 24, 71), y = fnCentredTop(f.g, 30, 71);
    EXPECT_EQ(f.frontAt(x, y + 4), kCorner);
    EXPECT_EQ(f.frontAt(f.px(30), f.py(32)), rgb(facingColour(0, 2)));  // the other ship is untouched
    EXPECT_EQ(f.frontAt(f.px(24), f.py(32) + 30), kBackdrop);           // the old hex is wiped
    f.map().hide();
}

TEST(MapWindow, TheCoreExplosionEndsOnAMapWithoutTheShip) {
    MapFixture f;
    RecordingPacer pacer;
    f.g.svc.pacer = &pacer;
    f.store.loadExplosionFrames(f.g);  // drawn stand-ins
    ShipFixture(f.g, 0).at(24, 32, 2);
    f.g.Ships[0].Status = 2;
    f.map().CustomRefresh();
    modMyGraphics::subAnimateExplosion(f.g, 0);
    EXPECT_EQ(f.g.Ships[0].Status, 2);
    EXPECT_EQ(f.frontAt(f.px(24), f.py(32)), kBackdrop);
    EXPECT_NEAR(f.px(24), 512, 1);
}
