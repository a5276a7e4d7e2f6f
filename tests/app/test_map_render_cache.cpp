// The map keeps the layer under the ships and the last whole scene between
// renders. Whatever changes, a render must show exactly what a render from
// scratch shows.
#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/display/map_window.h"
#include "app/display/picture_store.h"
#include "app/display/text_cursor.h"
#include "map_test_pictures.h"
#include "rules/main_module.h"
#include "support/qt_app.h"
#include "support/test_support.h"

using namespace maptest;

namespace {

// A 1024 x 768 battle in the movement stage: a textured backdrop, hex marks,
// two map features, three labelled ships with bars, the phase banner.
struct CacheFixture {
    // Sets up the whole scene in g and in the temporary folder first, then builds and loads the
    // window, and only after ensureLoaded sets the map offsets. The reload test repeats that last
    // step in the same order, so every render in these tests looks at the same part of the map.
    CacheFixture() {
        ensureQtApp();
        // Points the program folder at the temporary folder, so the pictures written below under
        // its Bmps folder are the ones the window and the picture store read.
        g.SetProgramFolder(dir.path());
        g.iScreenWidthPx = 1024;
        g.iScreenHeightPx = 768;
        g.optBackdropEnabled = true;
        g.optBackdropFileName = "Backdrop-Default.bmp";
        g.optHexColor = 0x00FF00;
        // All four display options start on, so HexesOff, NamesOff, MovesOff and BarsOff each take
        // away something that was drawn.
        g.ShowHexesOnMapFlag = g.ShowShipNamesFlag = g.ShowMovesFlag = g.ShowStatusBarsFlag = true;
        g.byGameMode = 0;
        g.byGameStage = 2;
        g.iTurnNumber = 2;
        g.iCurPhase = 1;
        // Runs before the side colours and the two map features are set, so the values below are
        // the ones in place when the map renders.
        modMainModule::subSetupMapElements(g);
        g.ScenarioData.SideColor[0] = 0x0000FF;
        g.ScenarioData.SideColor[1] = 0xFF0000;
        writeSet(dir.path() / "Bmps", "generic", 0);
        // Both backdrops are 1400 x 1000, larger than the 1024 x 768 screen, and differ only in
        // the seed. Switching to Other.bmp therefore changes the red channel of every backdrop
        // pixel while keeping the size.
        writeBmp(dir.path() / "Bmps" / "Backdrops" / "Backdrop-Default.bmp", textured(1400, 1000, 0));
        writeBmp(dir.path() / "Bmps" / "Backdrops" / "Other.bmp", textured(1400, 1000, 90));
        writeBmp(dir.path() / "Bmps" / "MapElements" / "Rock.bmp", sprite(qRgb(0, 150, 0), 41, 41));
        // Two Rock features on row 30, at columns 22 and 28, placed among the ships.
        for (int i = 0; i < 2; ++i) {
            g.MapElements[i].FileName = "Rock.bmp";
            g.MapElements[i].Xpos = static_cast<int16_t>(22 + 6 * i);
            g.MapElements[i].Ypos = 30;
            g.MapElements[i].Visible = true;
        }
        ShipFixture(g, 0).at(24, 32, 2).hull(20).power(30);
        ShipFixture(g, 1).at(30, 33, 4).side(1).hull(20).power(30);
        ShipFixture(g, 2).at(34, 36, 1).side(1).hull(20).power(30);
        // All three ships get two moves in each phase from 0 to byLastPhase, so move counts are
        // drawn. MovesUsed, which sets ship 0's phase 2 to zero, then changes a drawn number.
        for (int i = 0; i < 3; ++i)
            for (int p = 0; p <= g.byLastPhase; ++p) g.Ships[i].LetMovesForPhase(static_cast<int16_t>(p), 2);
        g.byMovingShip = 0;
        g.byFiringShip = 0;
        // The window is built from the finished game state and registered as g.svc.map.
        win = std::make_unique<MapWindow>(g, store);
        g.svc.map = win.get();
        win->ensureLoaded();
        g.iMapOffsetX = -800;
        g.iMapOffsetY = -1350;
    }
    // A backdrop whose every pixel differs from its neighbours, so that any
    // shift of it shows.
    static QImage textured(int w, int h, int seed) {
        // Red follows x and the seed, green follows y, and blue follows x + y, each between 10 and
        // 106. For seed 0, pixel (0, 0) is (10, 10, 10) and its right neighbour is (11, 10, 11);
        // seed 90 moves pixel (0, 0)'s red to 100.
        QImage img(w, h, QImage::Format_RGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb((x + seed) % 97 + 10, (y * 3) % 89 + 10, (x + y) % 83 + 10));
        return img;
    }
    // A render as the map makes it, kept.
    QImage render() {
        // The refresh must leave the front and back images equal, so what is returned is what the
        // window shows. The copy keeps it apart from the back image, which later renders draw
        // over.
        win->CustomRefresh();
        EXPECT_EQ(win->frontImage(), win->backImage());
        return win->backImage().copy();
    }
    // The same scene drawn from scratch, with nothing kept.
    QImage renderFromScratch() {
        // Switches the render cache off for one refresh only and back on afterwards, so the next
        // render() again goes through the kept layers.
        win->scene().setRenderCacheEnabled(false);
        win->CustomRefresh();
        QImage img = win->backImage().copy();
        win->scene().setRenderCacheEnabled(true);
        return img;
    }
    // The texts the scene printed on its last refresh, in order. Comparing them after a kept and a
    // fresh render checks the printed labels as well as the pixels.
    std::vector<QString> printedTexts() const {
        std::vector<QString> texts;
        for (const PrintedText& t : win->scene().printed()) texts.push_back(t.text);
        return texts;
    }

    Game g;
    TempDataFolder dir;
    PictureStore store;
    std::unique_ptr<MapWindow> win;
};

// One named edit of the game state. PrintTo makes GoogleTest show the name in failure messages
// instead of the struct's bytes.
struct Change {
    const char* name;
    std::function<void(CacheFixture&)> apply;
};
void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }

// Each entry changes one thing the map draws: a 7-pixel scroll, the zoom, hexes, the backdrop, a
// feature, a ship's place, facing, state or labels, the stage, phase or turn, colours and tags.
// The names become test names, so they stay free of spaces and punctuation.
const Change kChanges[] = {
    {"ScrollAcross", [](CacheFixture& f) { f.g.iMapOffsetX += 7; }},
    {"ScrollDown", [](CacheFixture& f) { f.g.iMapOffsetY -= 7; }},
    {"Zoom", [](CacheFixture& f) { f.g.byMapScaleX = 30, f.g.byMapScaleY = 34; }},
    {"HexesOff", [](CacheFixture& f) { f.g.ShowHexesOnMapFlag = false; }},
    {"HexColour", [](CacheFixture& f) { f.g.optHexColor = 0xFFFFFF; }},
    {"BackdropOff", [](CacheFixture& f) { f.g.optBackdropEnabled = false; }},
    {"OtherBackdrop",
     [](CacheFixture& f) {
         // The one change that calls into the window. Every other entry only edits f.g, which the
         // next render must notice on its own.
         f.g.optBackdropFileName = "Other.bmp";
         f.win->LoadBackdrop();
     }},
    {"BackdropAnchor", [](CacheFixture& f) { f.g.BackdropAnchor.Xpos += 3; }},
    {"FeatureMoved", [](CacheFixture& f) { f.g.MapElements[0].Xpos += 2; }},
    {"FeatureHidden", [](CacheFixture& f) { f.g.MapElements[1].Visible = false; }},
    {"FeatureRemoved", [](CacheFixture& f) { f.g.MapElements[0].FileName.clear(); }},
    {"ShipMoved", [](CacheFixture& f) { f.g.Ships[1].Xpos += 2; }},
    {"ShipTurned", [](CacheFixture& f) { f.g.Ships[2].Facing = 5; }},
    {"ShipDestroyed", [](CacheFixture& f) { f.g.Ships[1].Status = 8; }},
    {"ShipRenamed", [](CacheFixture& f) { f.g.Ships[0].ShipName = "Renamed"; }},
    {"HullHit", [](CacheFixture& f) { f.g.Ships[1].CurHull = 5; }},
    {"PowerSpent", [](CacheFixture& f) { f.g.Ships[2].CurPower = 3; }},
    {"Casualties", [](CacheFixture& f) { f.g.Ships[0].Casualties = 60; }},
    {"MovesUsed", [](CacheFixture& f) { f.g.Ships[0].LetMovesForPhase(2, 0); }},
    {"NextPhase", [](CacheFixture& f) { f.g.iCurPhase = 2; }},
    {"NextTurn", [](CacheFixture& f) { f.g.iTurnNumber = 3; }},
    {"FireStage", [](CacheFixture& f) { f.g.byGameStage = 3; }},
    {"DoneBar", [](CacheFixture& f) { f.g.byGameStage = 1; }},
    {"OtherMovingShip", [](CacheFixture& f) { f.g.byMovingShip = 2; }},
    {"SideColour", [](CacheFixture& f) { f.g.ScenarioData.SideColor[1] = 0x00FFFF; }},
    {"EscapeTag", [](CacheFixture& f) { f.g.ScenarioData.ShipSlots[0].EscapeFlag = 1; }},
    {"NamesOff", [](CacheFixture& f) { f.g.ShowShipNamesFlag = false; }},
    {"MovesOff", [](CacheFixture& f) { f.g.ShowMovesFlag = false; }},
    {"BarsOff", [](CacheFixture& f) { f.g.ShowStatusBarsFlag = false; }},
    {"TargetMarked",
     [](CacheFixture& f) {
         // Both the highlight option and a target are needed; ship 0 aims at ship 1.
         f.g.bShowTargetHighlight = true;
         f.g.Ships[0].WeaponTargetID = 1;
     }},
};

class MapRenderCache : public ::testing::TestWithParam<Change> {};

}  // namespace

// The scene is rendered three times before the change, with ship 2 moved away and back in between,
// so the kept layers have been built and rebuilt. An unchanged render must then repeat its
// picture. After the change, the kept render, its texts and a render from scratch must all match.
TEST_P(MapRenderCache, AChangeShowsAtTheNextRenderExactlyAsARenderFromScratch) {
    CacheFixture f;
    // Renders with a ship elsewhere in between: the layer under the ships is
    // kept by now, and the scene is drawn over it.
    f.render();
    f.g.Ships[2].Xpos += 2;
    f.render();
    f.g.Ships[2].Xpos -= 2;
    const QImage before = f.render();
    EXPECT_EQ(f.render(), before);  // nothing changed: the kept picture
    GetParam().apply(f);
    const QImage kept = f.render();
    const std::vector<QString> keptTexts = f.printedTexts();
    const QImage fresh = f.renderFromScratch();
    // Guards the comparison below: a change that drew nothing would make the kept and fresh
    // pictures equal without testing the cache.
    EXPECT_NE(fresh, before) << "the change must be visible";
    EXPECT_EQ(kept, fresh);
    EXPECT_EQ(keptTexts, f.printedTexts());
    // And once more, now that the changed picture is kept.
    EXPECT_EQ(f.render(), fresh);
}

// Names each instance after its Change, so a test name ends in the entry's name, such as
// ShipMoved.
INSTANTIATE_TEST_SUITE_P(Changes, MapRenderCache, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

// Drawing straight into the back buffer with the window's single-ship and slide calls must change
// only that buffer. The next render and a render from scratch must both give back the scene
// recorded before.
TEST(MapRenderCacheDrawing, DrawingIntoTheBufferLeavesTheKeptSceneAlone) {
    CacheFixture f;
    const QImage scene = f.render();
    // A ship painted over the buffer, then its area rebuilt for a slide.
    f.g.Ships[1].Xpos = 26;
    f.win->PaintSingleShipToBuffer(1);
    f.g.Ships[1].Xpos = 30;
    EXPECT_NE(f.win->backImage(), scene);
    EXPECT_EQ(f.render(), scene);
    f.win->PaintAreaBehindSingleShip(0);
    f.win->SlideFrame(0, 300, 200, 1);
    EXPECT_EQ(f.render(), scene);
    EXPECT_EQ(f.renderFromScratch(), scene);
}

// Rock.bmp is rewritten in another colour between the unload and the load, so any picture kept
// from before the unload would show as a difference. The reloaded render must differ from the old
// scene and match a render from scratch.
TEST(MapRenderCacheDrawing, AnUnloadAndLoadDrawsAfresh) {
    CacheFixture f;
    const QImage scene = f.render();
    f.win->UnloadMap();
    writeBmp(f.dir.path() / "Bmps" / "MapElements" / "Rock.bmp", sprite(qRgb(150, 0, 150), 41, 41));
    f.win->ensureLoaded();
    // Restores the fixture's view after reloading, as the constructor does after its own
    // ensureLoaded.
    f.g.iMapOffsetX = -800;
    f.g.iMapOffsetY = -1350;
    const QImage reloaded = f.render();
    EXPECT_NE(reloaded, scene);
    EXPECT_EQ(reloaded, f.renderFromScratch());
}

// Draws two texts in two fonts and two colours, once with a Session held on the cursor and once
// without. Both pictures must be identical, and the plain one must differ from the bare background
// so that two empty pictures cannot pass.
TEST(TextCursorSession, PrintsTheSamePictureAsAPainterPerText) {
    ensureQtApp();
    auto draw = [](bool session) {
        QImage img(200, 60, QImage::Format_RGB32);
        img.fill(qRgb(20, 40, 60));
        TextCursor cur(img);
        std::unique_ptr<TextCursor::Session> s;
        // The session, when used, is opened before the font and colour are set, so changes made
        // inside it are covered.
        if (session) s = std::make_unique<TextCursor::Session>(cur);
        cur.setFont(MapScene::bufferFont());
        cur.colour = QColor(255, 200, 0);
        cur.print("Moves: X22");
        cur.newLine();
        QFont f = MapScene::bufferFont();
        f.setBold(false);
        cur.setFont(f);
        cur.colour = Qt::white;
        cur.print("Ship 7 <E>");
        // Ends the session before the image is returned, so the compared picture is the one after
        // the session closes.
        s.reset();
        return img;
    };
    const QImage plain = draw(false);
    QImage ground(plain.size(), plain.format());
    ground.fill(qRgb(20, 40, 60));
    ASSERT_NE(plain, ground) << "nothing printed";
    EXPECT_EQ(draw(true), plain);
}
