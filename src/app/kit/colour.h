#pragma once
// Colours as the game stores them: 32-bit &H00BBGGRR values, red in the lowest
// byte. The one conversion to and from Qt's colours.
#include <QColor>
#include <QRgb>
#include <cstdint>

// &H00BBGGRR -> opaque Qt colour. The top byte is ignored.
inline QRgb rgbFromBgr(int32_t c) {
    const auto u = static_cast<uint32_t>(c);
    return qRgb(static_cast<int>(u & 0xFF), static_cast<int>((u >> 8) & 0xFF), static_cast<int>((u >> 16) & 0xFF));
}
inline QColor colourFromBgr(int32_t c) { return QColor(rgbFromBgr(c)); }

// RGB(r, g, b) as the game writes it: r + 256 g + 65536 b.
constexpr int32_t bgrFromRgb(int r, int g, int b) { return r + 256 * g + 65536 * b; }

// Qt colour -> &H00BBGGRR.
inline int32_t bgrFromColour(const QColor& c) { return bgrFromRgb(c.red(), c.green(), c.blue()); }
