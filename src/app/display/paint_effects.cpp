/*
 * Copies a rectangle of one 32-bit image into another without scaling, either opaque or skipping
 * every pixel of one mask colour. Each copy clips the requested Width x Height against both images
 * with clip. It gets a readable source through readable, which converts the source to RGB32 into a
 * scratch image owned by the caller when its format is not one of the three 32-bit ones. It then
 * walks the overlap row by row through scanLine pointers. A destination that is not one of those
 * formats is never drawn into.
 */
#include "app/display/paint_effects.h"

#include <algorithm>
#include <cstring>

#include "app/kit/colour.h"

namespace PaintEffects {

namespace {

// The rectangle both images hold, as offsets into the requested Width x Height.
struct Span {
    int i0 = 0, j0 = 0, i1 = 0, j1 = 0;  // [i0, i1) x [j0, j1)
    bool empty() const { return i0 >= i1 || j0 >= j1; }
};

// Each bound takes the tightest of the three limits. Example: Width 10, xDest 95, dest width 100,
// xSrc 0 and src width 50 give i0 0 and i1 min(10, 5, 50) = 5, so columns 0..4 are copied. An
// xDest of -3 would instead raise i0 to 3, so no negative column is written.
Span clip(const QImage& dest, int xDest, int yDest, int Width, int Height, const QImage& src, int xSrc, int ySrc) {
    Span s;
    s.i0 = std::max({0, -xDest, -xSrc});
    s.j0 = std::max({0, -yDest, -ySrc});
    s.i1 = std::min({Width, dest.width() - xDest, src.width() - xSrc});
    s.j1 = std::min({Height, dest.height() - yDest, src.height() - ySrc});
    return s;
}

bool isSurface(const QImage& img) {
    return img.format() == QImage::Format_RGB32 || img.format() == QImage::Format_ARGB32 ||
           img.format() == QImage::Format_ARGB32_Premultiplied;
}

// The source in a form the pixel loops read; converted only when it is not.
const QImage& readable(const QImage& src, QImage& scratch) {
    if (isSurface(src)) return src;
    // Any other format is converted. scratch must outlive the returned reference, so callers
    // declare it right beside the reference.
    scratch = src.convertToFormat(QImage::Format_RGB32);
    return scratch;
}

}  // namespace

QImage toSurfaceFormat(const QImage& picture) {
    // A null picture comes back as it is, so loaders can still test isNull on the result.
    if (picture.isNull() || picture.format() == QImage::Format_RGB32) return picture;
    return picture.convertToFormat(QImage::Format_RGB32);
}

void PaintTransparentDC(QImage& dest, int xDest, int yDest, int Width, int Height, const QImage& srcIn, int xSrc,
                        int ySrc, int32_t clrMask) {
    // A destination in another format is left untouched rather than converted, because a
    // conversion would produce a new image the caller never sees.
    if (dest.isNull() || srcIn.isNull() || !isSurface(dest)) return;
    QImage scratch;
    const QImage& src = readable(srcIn, scratch);
    const Span s = clip(dest, xDest, yDest, Width, Height, src, xSrc, ySrc);
    if (s.empty()) return;
    // Alpha is dropped from both the mask and each source pixel, so only the colour bits decide
    // transparency. clrMask arrives in BGR order and is turned into QRgb order first.
    const QRgb mask = rgbFromBgr(clrMask) & 0x00FFFFFFu;
    for (int j = s.j0; j < s.j1; ++j) {
        const QRgb* from = reinterpret_cast<const QRgb*>(src.constScanLine(ySrc + j)) + xSrc;
        QRgb* to = reinterpret_cast<QRgb*>(dest.scanLine(yDest + j)) + xDest;
        for (int i = s.i0; i < s.i1; ++i) {
            const QRgb p = from[i] & 0x00FFFFFFu;
            // Every pixel written gets alpha 0xFF, whatever alpha the source held.
            if (p != mask) to[i] = p | 0xFF000000u;
        }
    }
}

bool PaintTransparentStdPic(QImage& dest, int xDest, int yDest, int Width, int Height, const QImage& picSource,
                            int xSrc, int ySrc, int32_t clrMask) {
    // Only a null picture returns false. A null or unsuitable destination still returns true,
    // because PaintTransparentDC simply returns early.
    if (picSource.isNull()) return false;
    PaintTransparentDC(dest, xDest, yDest, Width, Height, picSource, xSrc, ySrc, clrMask);
    return true;
}

bool PaintNormalStdPic(QImage& dest, int xDest, int yDest, int Width, int Height, const QImage& picIn, int xSrc,
                       int ySrc) {
    if (picIn.isNull()) return false;
    // Having nothing to draw into still counts as success; only a missing picture gives false.
    if (dest.isNull() || !isSurface(dest)) return true;
    QImage scratch;
    const QImage& src = readable(picIn, scratch);
    const Span s = clip(dest, xDest, yDest, Width, Height, src, xSrc, ySrc);
    if (s.empty()) return true;
    // An RGB32 picture is opaque already: its rows copy as they are.
    const bool opaque = src.format() == QImage::Format_RGB32;
    for (int j = s.j0; j < s.j1; ++j) {
        const QRgb* from = reinterpret_cast<const QRgb*>(src.constScanLine(ySrc + j)) + xSrc;
        QRgb* to = reinterpret_cast<QRgb*>(dest.scanLine(yDest + j)) + xDest;
        // RGB32 rows are copied byte for byte, alpha included; other formats have alpha forced to
        // 0xFF pixel by pixel.
        if (opaque)
            std::memcpy(to + s.i0, from + s.i0, static_cast<size_t>(s.i1 - s.i0) * sizeof(QRgb));
        else
            for (int i = s.i0; i < s.i1; ++i) to[i] = from[i] | 0xFF000000u;
    }
    return true;
}

}  // namespace PaintEffects
