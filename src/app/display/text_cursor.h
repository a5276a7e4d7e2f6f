#pragma once
// Text drawn the way the map's surfaces print it: at a cursor in pixels, the
// text's top-left at the cursor, in the current font and colour with no
// background; the cursor moves to the end of the text, and ending a line moves
// it to x = 0, one line of the current font down.
#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QString>
#include <vector>

// One text as it was printed: where, in which colour and pixel size. `shown`
// is what was drawn, in `font`, its top `drop` pixels below y: `text` itself,
// or `text` made smaller or cut to fit a column, on the same baseline.
struct PrintedText {
    QString text;
    double x = 0, y = 0;
    QColor colour;
    int pixelSize = 0;
    QString shown;
    QFont font;
    double drop = 0;
    bool bold = false;
};

class TextCursor {
public:
    explicit TextCursor(QImage& surface) : surface_(surface) {}

    double x = 0, y = 0;
    QColor colour = Qt::white;
    // When set, every printed text is also recorded here.
    std::vector<PrintedText>* log = nullptr;

    const QFont& font() const { return font_; }
    void setFont(const QFont& f) {
        font_ = f;
        fontKey_.clear();
    }

    // Width in pixels of `text` in the current font.
    double textWidth(const QString& text) const;
    // Height of one line of the current font.
    double lineHeight() const { return QFontMetricsF(font_, &surface_).height(); }

    // Draws `text` at the cursor and moves the cursor to its end.
    void print(const QString& text);

    // While a session lives, the cursor's prints share one painter on the
    // surface (the same picture, without opening a painter per text); nothing
    // else may paint on the surface meanwhile but through painter().
    class Session {
    public:
        explicit Session(TextCursor& cursor);
        ~Session();
        Session(const Session&) = delete;
        Session& operator=(const Session&) = delete;
        // The painter, for drawing other than text in the same pass.
        QPainter& painter() { return cursor_.painter_ ? *cursor_.painter_ : painter_; }

    private:
        TextCursor& cursor_;
        QPainter painter_;
    };
    // Ends the line.
    void newLine() {
        x = 0;
        y += lineHeight();
    }
    // A number on its own: a leading blank (or its minus sign) and a trailing blank.
    static QString number(long long v) { return (v < 0 ? QString() : QString(" ")) + QString::number(v) + " "; }

private:
    // The font and the surface's resolution, as the key of the kept layouts.
    const QString& fontKey() const;

    QImage& surface_;
    QPainter* painter_ = nullptr;
    QFont font_;
    mutable QString fontKey_;
};
