/*
 * Tests how PictureStore loads ship facing pictures and explosion frames from a temporary program
 * folder. The fixture places three ships, and each test writes picture sets with writeSet, sets
 * icon names and calls subLoadShipFacingImages. setOf then tells which set a loaded picture came
 * from by the colour at its centre. The cases cover own sets matched by name, the generic
 * fallback, every ship taking the generic set when ship 0 lacks its facing-2 picture, drawn
 * pictures for unreadable files, partial reloads and explosion frames.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app/display/picture_store.h"
#include "map_test_pictures.h"
#include "support/qt_app.h"
#include "support/test_support.h"

using namespace maptest;

namespace {

struct SpriteFixture {
    SpriteFixture() {
        ensureQtApp();
        g.SetProgramFolder(dir.path());
        ShipFixture(g, 0).at(10, 10, 2);
        ShipFixture(g, 1).at(14, 10, 2);
        ShipFixture(g, 2).at(18, 10, 2);
    }
    // The set a ship's facing-k picture came from: 0 generic, 1.. own sets, -1 drawn stand-in.
    int setOf(int ship, int k) const {
        const QImage& img = store.facingImg(k, ship);
        if (img.isNull()) return -2;
        const QRgb c = rgb(img, 35, 35);
        for (int set = 0; set < 4; ++set)
            if (c == rgb(facingColour(set, k))) return set;
        return -1;
    }
    Game g;
    TempDataFolder dir;
    PictureStore store;
};

}  // namespace

TEST(MapSprites, EveryShipUsesItsOwnSetWhenShipZerosFacingTwoExists) {
    SpriteFixture f;
    writeSet(f.dir.path() / "Bmps", "generic", 0);
    writeSet(f.dir.path() / "Bmps", "Alpha", 1);
    writeSet(f.dir.path() / "Bmps", "beta", 2);
    f.g.Ships[0].IconName = "ALPHA";  // names match whatever their case
    f.g.Ships[1].IconName = "Beta";
    f.g.Ships[2].IconName = "Gamma";  // no files: each picture falls back to the generic one
    // Loads once, after all sets and names are in place.
    f.store.subLoadShipFacingImages(f.g);
    for (int k = 1; k <= 6; ++k) {
        EXPECT_EQ(f.setOf(0, k), 1) << k;
        EXPECT_EQ(f.setOf(1, k), 2) << k;
        EXPECT_EQ(f.setOf(2, k), 0) << k;
        EXPECT_EQ(f.store.facingImg(k, 0).size(), QSize(71, 71));
    }
}

TEST(MapSprites, ShipZeroWithoutItsFacingTwoPictureGivesEveryShipTheGenericSet) {
    struct Case { const char* icon0; bool removeFacing2; };
    // Three cases: no icon name, an own set whose facing-2 file is deleted, and a name with a
    // parent-folder part. Each must leave both ships on the generic set, including ship 1, whose
    // Beta set is whole.
    for (const Case c : {Case{"", false}, Case{"Alpha", true}, Case{"../Alpha", false}}) {
        SpriteFixture f;
        writeSet(f.dir.path() / "Bmps", "generic", 0);
        writeSet(f.dir.path() / "Bmps", "Alpha", 1);
        writeSet(f.dir.path() / "Bmps", "Beta", 2);
        // Set files are named <set>_<facing>.bmp under Bmps/ShipBmps.
        if (c.removeFacing2) std::filesystem::remove(f.dir.path() / "Bmps" / "ShipBmps" / "Alpha_2.bmp");
        f.g.Ships[0].IconName = c.icon0;
        f.g.Ships[1].IconName = "Beta";
        f.store.subLoadShipFacingImages(f.g);
        for (int k = 1; k <= 6; ++k) {
            EXPECT_EQ(f.setOf(0, k), 0) << c.icon0 << " " << k;
            EXPECT_EQ(f.setOf(1, k), 0) << c.icon0 << " " << k;
        }
    }
}

TEST(MapSprites, PicturesThatCannotBeReadBecomeDrawnStandIns) {
    SpriteFixture f;
    // No generic set; ship 0's own set has a garbled facing-5 file.
    writeSet(f.dir.path() / "Bmps", "Alpha", 1);
    {
        // The file starts with the BMP signature "BM" but holds no picture.
        std::ofstream garbled(f.dir.path() / "Bmps" / "ShipBmps" / "Alpha_5.bmp", std::ios::binary);
        garbled << "BM not really a picture";
    }
    f.g.Ships[0].IconName = "Alpha";
    f.g.Ships[1].IconName = "Nothing";
    f.store.subLoadShipFacingImages(f.g);
    // Only the unreadable facing is replaced: facing 4 of the same set still loads. Ship 1's
    // missing set, with no generic set to fall back on, also gets drawn pictures.
    EXPECT_EQ(f.setOf(0, 4), 1);
    EXPECT_EQ(f.setOf(0, 5), -1);
    EXPECT_EQ(f.setOf(1, 3), -1);
    EXPECT_EQ(f.store.facingImg(5, 0).size(), QSize(71, 71));
    // The stand-in has a body and a transparent (black) ground.
    const QImage& standIn = f.store.facingImg(3, 1);
    EXPECT_EQ(rgb(standIn, 0, 0), 0u);
    EXPECT_NE(rgb(standIn, 35, 35), 0u);
}

TEST(MapSprites, ALaterGameReloadsItsShipsAndLeavesOtherSlotsAlone) {
    SpriteFixture f;
    writeSet(f.dir.path() / "Bmps", "generic", 0);
    writeSet(f.dir.path() / "Bmps", "Alpha", 1);
    writeSet(f.dir.path() / "Bmps", "Beta", 2);
    for (int i = 0; i < 3; ++i) f.g.Ships[i].IconName = "Alpha";
    f.store.subLoadShipFacingImages(f.g);
    ASSERT_EQ(f.setOf(2, 1), 1);

    // With one ship in the game, only slot 0 is reloaded.
    f.g.byNumShips = 1;
    f.g.Ships[0].IconName = "Beta";
    f.store.subLoadShipFacingImages(f.g);
    EXPECT_EQ(f.setOf(0, 1), 2);
    EXPECT_EQ(f.setOf(2, 1), 1);  // slot 2 keeps the earlier game's picture
}

TEST(MapSprites, ExplosionFramesLoadWithStandInsForMissingOnes) {
    SpriteFixture f;
    // Only the third frame file exists, with an upper-case extension. It lands at index 2; indices
    // 0 to 13 all come out 296 x 296 and index 14 is null, giving fourteen frames.
    writeBmp(f.dir.path() / "Bmps" / "Explosion3.BMP", filled(296, 296, qRgb(250, 120, 0)));
    f.store.loadExplosionFrames(f.g);
    EXPECT_EQ(rgb(f.store.picExplosion(2), 10, 10), rgb(qRgb(250, 120, 0)));
    for (int i = 0; i < 14; ++i) EXPECT_EQ(f.store.picExplosion(i).size(), QSize(296, 296)) << i;
    EXPECT_TRUE(f.store.picExplosion(14).isNull());
}
