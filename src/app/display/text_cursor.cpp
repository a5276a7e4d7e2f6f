/*
 * Measures and prints text for TextCursor from one process-wide cache of laid-out texts, keyed by
 * the font key followed by the text itself. print draws the cached layout at the cursor rounded to
 * whole pixels, then moves x on by the cached width. A Session lets a run of prints share one
 * painter on the surface. Its constructor installs the painter only when none is installed and
 * begin succeeds, and its destructor removes only the painter it installed.
 */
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

const Laid& laidOut(const QString& text, const QString& fontKey, const QFont& font, const QImage& surface) {
    static QHash<QString, Laid> cache;
    const QString key = fontKey + text;
    auto it = cache.constFind(key);
    if (it != cache.constEnd()) return *it;
    // The cache is emptied all at once past 4096 entries, which bounds its size; later texts are
    // simply laid out again.
    if (cache.size() > 4096) cache.clear();
    Laid l;
    l.text = QStaticText(text);
    l.text.setTextFormat(Qt::PlainText);
    l.text.setPerformanceHint(QStaticText::AggressiveCaching);
    l.text.prepare(QTransform(), font);
    // The width is measured against the surface, so it follows the surface's resolution just as
    // the font key does.
    l.advance = QFontMetricsF(font, &surface).horizontalAdvance(text);
    return *cache.insert(key, l);
}

}  // namespace

const QString& TextCursor::fontKey() const {
    if (fontKey_.isEmpty()) {
        const QFont& f = font_;
        // Built only on first use after setFont clears it. The 0x1F separators keep neighbouring
        // numbers apart, and italic and stretch share one number as italic + 2 × stretch.
        fontKey_ = f.family() + QChar(0x1F) + QString::number(f.pixelSize()) + QChar(0x1F) +
                   QString::number(f.pointSizeF()) + QChar(0x1F) + QString::number(f.weight()) + QChar(0x1F) +
                   QString::number(int(f.italic()) + 2 * f.stretch()) + QChar(0x1F) +
                   QString::number(surface_.logicalDpiY()) + QChar(0x1F);
    }
    return fontKey_;
}

double TextCursor::textWidth(const QString& text) const {
    if (text.isEmpty()) return 0;
    return laidOut(text, fontKey(), font_, surface_).advance;
}

void TextCursor::print(const QString& text) {
    if (text.isEmpty()) return;
    if (log) log->push_back({text, x, y, colour, font_.pixelSize(), text, font_, 0, font_.bold()});
    const Laid& l = laidOut(text, fontKey(), font_, surface_);
    // Only the drawing point is rounded; x keeps the fractional advance. For example, x = 10.4
    // draws at 10, and an advance of 5.3 leaves x = 15.7, so the next text draws at 16.
    const QPointF at(std::nearbyint(x), std::nearbyint(y));
    if (painter_) {
        painter_->setFont(font_);
        painter_->setPen(colour);
        painter_->drawStaticText(at, l.text);
    } else {
        QPainter p(&surface_);
        p.setFont(font_);
        p.setPen(colour);
        p.drawStaticText(at, l.text);
    }
    x += l.advance;
}

TextCursor::Session::Session(TextCursor& cursor) : cursor_(cursor) {
    // A session opened while another painter is installed, or whose begin fails, stays inactive,
    // and prints keep using the painter already installed or open their own.
    if (cursor_.painter_ || !painter_.begin(&cursor_.surface_)) return;
    cursor_.painter_ = &painter_;
}

TextCursor::Session::~Session() {
    // Only the session whose painter is installed uninstalls and ends it, so an inactive inner
    // session leaves the outer one working.
    if (cursor_.painter_ != &painter_) return;
    cursor_.painter_ = nullptr;
    painter_.end();
}
