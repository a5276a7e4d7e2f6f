#include "app/display/text_cursor.h"

#include <QHash>
#include <QStaticText>
#include <cmath>

namespace {

// The same few texts are printed over and over (labels, report rows): each is
// laid out once per font and kept, so a redraw only draws glyphs.
struct Laid {
    QStaticText text;
    double advance = 0;
};

const Laid& laidOut(const QString& text, const QFont& font, const QImage& surface) {
    static QHash<QString, Laid> cache;
    const QString key = font.family() + QChar(0x1F) + QString::number(font.pixelSize()) + QChar(0x1F) +
                        QString::number(font.pointSizeF()) + QChar(0x1F) + QString::number(font.weight()) +
                        QChar(0x1F) + QString::number(int(font.italic()) + 2 * font.stretch()) + QChar(0x1F) +
                        QString::number(surface.logicalDpiY()) + QChar(0x1F) + text;
    auto it = cache.constFind(key);
    if (it != cache.constEnd()) return *it;
    if (cache.size() > 4096) cache.clear();
    Laid l;
    l.text = QStaticText(text);
    l.text.setTextFormat(Qt::PlainText);
    l.text.setPerformanceHint(QStaticText::AggressiveCaching);
    l.text.prepare(QTransform(), font);
    l.advance = QFontMetricsF(font, &surface).horizontalAdvance(text);
    return *cache.insert(key, l);
}

}  // namespace

double TextCursor::textWidth(const QString& text) const {
    if (text.isEmpty()) return 0;
    return laidOut(text, font_, surface_).advance;
}

void TextCursor::print(const QString& text) {
    if (text.isEmpty()) return;
    if (log) log->push_back({text, x, y, colour, font_.pixelSize(), font_.bold()});
    const Laid& l = laidOut(text, font_, surface_);
    QPainter p(&surface_);
    p.setFont(font_);
    p.setPen(colour);
    p.drawStaticText(QPointF(std::nearbyint(x), std::nearbyint(y)), l.text);
    x += l.advance;
}
