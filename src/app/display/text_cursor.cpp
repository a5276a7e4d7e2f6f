#include "app/display/text_cursor.h"

#include <cmath>

void TextCursor::print(const QString& text) {
    if (text.isEmpty()) return;
    if (log) log->push_back({text, x, y, colour, font_.pixelSize(), font_.bold()});
    QPainter p(&surface_);
    p.setFont(font_);
    p.setPen(colour);
    const QFontMetricsF fm(font_, &surface_);
    p.drawText(QPointF(std::nearbyint(x), std::nearbyint(y) + fm.ascent()), text);
    x += fm.horizontalAdvance(text);
}
