/*
 * Checks the PaintEffects copy routines and the blue-green-red colour helpers. The copy routines
 * are tested on small RGB32 images filled with one colour. A transparent copy skips only the
 * source pixels that exactly match the mask colour, and an opaque copy writes every pixel it
 * reaches. Neither routine scales: each draws the part of the rectangle that both the source
 * picture and the destination actually cover, and returns false for a null picture.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "app/kit/colour.h"
#include "app/display/paint_effects.h"

namespace {

QImage surface(int w, int h, QRgb fill) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(fill);
    return img;
}
// Format_RGB32 stores 0xFF in the alpha byte, so it is masked off to compare only the red, green
// and blue bytes.
QRgb at(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFFu; }

// Masked the same way as the values read back through at(), so the two can be compared directly.
const QRgb kGround = qRgb(10, 80, 30) & 0xFFFFFFu;

}  // namespace

TEST(MapPaintEffects, OnlyPixelsExactlyOfTheMaskColourAreTransparent) {
    QImage dest = surface(4, 1, kGround);
    QImage src(4, 1, QImage::Format_RGB32);
    src.setPixel(0, 0, qRgb(0, 0, 0));
    src.setPixel(1, 0, qRgb(0, 0, 1));  // one step from black: opaque
    src.setPixel(2, 0, qRgb(1, 0, 0));
    src.setPixel(3, 0, qRgb(200, 100, 50));
    // Arguments are the destination, the target rectangle (x, y, width, height), the source, the
    // source origin and the mask colour; mask 0 means black is transparent.
    PaintEffects::PaintTransparentDC(dest, 0, 0, 4, 1, src, 0, 0, 0);
    EXPECT_EQ(at(dest, 0, 0), kGround);
    EXPECT_EQ(at(dest, 1, 0), qRgb(0, 0, 1) & 0xFFFFFFu);
    EXPECT_EQ(at(dest, 2, 0), qRgb(1, 0, 0) & 0xFFFFFFu);
    EXPECT_EQ(at(dest, 3, 0), qRgb(200, 100, 50) & 0xFFFFFFu);

    // Another mask colour, given as &H00BBGGRR: magenta is &HFF00FF.
    QImage dest2 = surface(2, 1, kGround);
    QImage src2(2, 1, QImage::Format_RGB32);
    src2.setPixel(0, 0, qRgb(255, 0, 255));
    src2.setPixel(1, 0, qRgb(0, 0, 0));
    // The mask is passed in blue-green-red order, so it is built with bgrFromRgb rather than qRgb.
    PaintEffects::PaintTransparentDC(dest2, 0, 0, 2, 1, src2, 0, 0, bgrFromRgb(255, 0, 255));
    EXPECT_EQ(at(dest2, 0, 0), kGround);
    // With magenta as the mask, black is an ordinary colour and is copied.
    EXPECT_EQ(at(dest2, 1, 0), 0u);
}

TEST(MapPaintEffects, NothingIsScaledAndOnlyWhatBothImagesHoldIsDrawn) {
    const QRgb red = qRgb(255, 0, 0) & 0xFFFFFFu;
    QImage pic = surface(3, 3, red);
    // A rectangle larger than the picture: the picture is drawn at its own size.
    QImage dest = surface(10, 10, kGround);
    // The 3x3 picture at (2,2) covers only x and y 2..4, even though the rectangle asks for 8x8,
    // so (4,4) is red and (5,5) is left alone.
    EXPECT_TRUE(PaintEffects::PaintTransparentStdPic(dest, 2, 2, 8, 8, pic, 0, 0, 0));
    EXPECT_EQ(at(dest, 4, 4), red);
    EXPECT_EQ(at(dest, 5, 5), kGround);
    EXPECT_EQ(at(dest, 1, 1), kGround);

    // Off the destination's edges: clipped, no crash.
    QImage edge = surface(4, 4, kGround);
    // Placed at (-2,-2), only the picture's bottom-right pixel lands on the destination, at (0,0).
    PaintEffects::PaintTransparentStdPic(edge, -2, -2, 3, 3, pic, 0, 0, 0);
    EXPECT_EQ(at(edge, 0, 0), red);
    EXPECT_EQ(at(edge, 1, 1), kGround);
    PaintEffects::PaintTransparentStdPic(edge, 3, 3, 3, 3, pic, 0, 0, 0);
    EXPECT_EQ(at(edge, 3, 3), red);
    // A rectangle wholly outside the destination must simply draw nothing.
    PaintEffects::PaintTransparentStdPic(edge, 100, -100, 3, 3, pic, 0, 0, 0);

    // An opaque copy from a source corner left of and above the picture leaves
    // what the picture does not reach unchanged.
    QImage back = surface(6, 6, kGround);
    // A source origin of (-2,-1) shifts the picture to destination x 2..4 and y 1..3; each check
    // below sits just inside or just outside that block.
    EXPECT_TRUE(PaintEffects::PaintNormalStdPic(back, 0, 0, 6, 6, pic, -2, -1));
    EXPECT_EQ(at(back, 1, 1), kGround);
    EXPECT_EQ(at(back, 2, 1), red);
    EXPECT_EQ(at(back, 4, 3), red);
    EXPECT_EQ(at(back, 5, 3), kGround);
    EXPECT_EQ(at(back, 2, 4), kGround);
}

TEST(MapPaintEffects, AnOpaqueCopyKeepsBlackAndAMissingPictureDrawsNothing) {
    QImage dest = surface(2, 2, kGround);
    QImage black = surface(1, 1, qRgb(0, 0, 0));
    // The opaque copy takes no mask, so black pixels are written like any other.
    PaintEffects::PaintNormalStdPic(dest, 0, 0, 1, 1, black, 0, 0);
    EXPECT_EQ(at(dest, 0, 0), 0u);
    // Null pictures make both routines return false, and the destination stays unchanged.
    EXPECT_FALSE(PaintEffects::PaintNormalStdPic(dest, 0, 0, 2, 2, QImage(), 0, 0));
    EXPECT_FALSE(PaintEffects::PaintTransparentStdPic(dest, 0, 0, 2, 2, QImage(), 0, 0, 0));
    EXPECT_EQ(at(dest, 1, 1), kGround);
}

TEST(MapPaintEffects, PicturesInOtherFormatsAreReadToo) {
    // An RGB888 picture is read correctly: its black pixel is still treated as the mask and its
    // other pixel is copied exactly.
    QImage pic(2, 1, QImage::Format_RGB888);
    pic.setPixel(0, 0, qRgb(0, 0, 0));
    pic.setPixel(1, 0, qRgb(7, 8, 9));
    QImage dest = surface(2, 1, kGround);
    PaintEffects::PaintTransparentStdPic(dest, 0, 0, 2, 1, pic, 0, 0, 0);
    EXPECT_EQ(at(dest, 0, 0), kGround);
    EXPECT_EQ(at(dest, 1, 0), qRgb(7, 8, 9) & 0xFFFFFFu);
}

TEST(MapColours, BlueGreenRedValuesBecomeQtColours) {
    // The low byte is red: in 0x3EB8F2, F2 becomes red, B8 green and 3E blue. bgrFromRgb(255, 200,
    // 0) packs to 0x00C8FF by the same rule.
    EXPECT_EQ(colourFromBgr(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(colourFromBgr(0xFF0000), QColor(0, 0, 255));
    EXPECT_EQ(colourFromBgr(0x3EB8F2), QColor(0xF2, 0xB8, 0x3E));
    EXPECT_EQ(bgrFromRgb(255, 200, 0), 0x00C8FF);
    EXPECT_EQ(bgrFromColour(QColor(1, 2, 3)), 0x030201);
}
