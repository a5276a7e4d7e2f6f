#pragma once
// Picture copies of the map display: opaque, or with one colour (black on the
// map) treated as transparent. Pictures and surfaces are 32-bit RGB images;
// nothing is scaled, and only the part of the rectangle that lies inside both
// the source and the destination is drawn.
#include <QImage>
#include <cstdint>

namespace PaintEffects {

// Copies Width x Height of `src` at (xSrc, ySrc) to `dest` at (xDest, yDest),
// leaving the destination unchanged wherever the source pixel is exactly
// clrMask (&H00BBGGRR).
void PaintTransparentDC(QImage& dest, int xDest, int yDest, int Width, int Height, const QImage& src, int xSrc,
                        int ySrc, int32_t clrMask);

// The same from a picture; false (nothing drawn) when there is no picture.
bool PaintTransparentStdPic(QImage& dest, int xDest, int yDest, int Width, int Height, const QImage& picSource,
                            int xSrc, int ySrc, int32_t clrMask);

// Copies a picture opaque; false (nothing drawn) when there is no picture.
bool PaintNormalStdPic(QImage& dest, int xDest, int yDest, int Width, int Height, const QImage& picSource, int xSrc,
                       int ySrc);

// A picture in the 32-bit RGB form the copies work on (null stays null).
QImage toSurfaceFormat(const QImage& picture);

}  // namespace PaintEffects
