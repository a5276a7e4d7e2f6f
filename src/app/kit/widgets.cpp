/*
 * Styles buttons and labels and fits their captions into the space they have. A button's face is
 * set by a style sheet built from one colour, and the caption colour is the one of black and white
 * with the higher contrast. The face colour and a status flag are stored as widget properties, so
 * captionColour and paintCaption can later paint captions that match the sheet. fitText shrinks a
 * one-line text by condensing it, then by smaller pixel sizes, then by eliding it. FitLabel and
 * FitButton paint with its result and show the whole text as a tooltip when it was cut.
 */
#include "app/kit/widgets.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTextDocument>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "files/paths.h"
#include "game/game.h"

namespace widgets {

// QString::arg with six strings fills %1 to %6 in order: face, edge, hover, pressed, caption,
// focus border. A status button's focus border has the edge colour, so the sheet shows no focus
// change and paintCaption draws the mark instead.
void setFaceSheet(QPushButton* b, const QColor& face, const FaceShades& shades) {
    const QColor caption = captionOn(face);
    const QColor edge = face.darker(shades.edgeDarker);
    // A status button marks its focus inside its edge (paintCaption), so the edge says nothing.
    const QString focus = showsStatus(b)        ? QString("1px solid %1").arg(edge.name())
                          : shades.dottedFocus ? QString("1px dotted %1").arg(caption.name())
                                               : QString("1px solid white");
    // Read back by captionColour and paintCaption; without it they fall back to the palette.
    b->setProperty("faceColour", face);
    b->setStyleSheet(QString("QPushButton { background-color: %1; color: %5; border: 1px solid %2; "
                             "border-radius: 2px; padding: 0px; }"
                             "QPushButton:hover { background-color: %3; }"
                             "QPushButton:pressed { background-color: %4; border: 1px solid white; }"
                             "QPushButton:focus { border: %6; }")
                         .arg(face.name(), edge.name(), face.lighter(shades.hoverLighter).name(),
                              face.darker(shades.pressedDarker).name(), caption.name(), focus) +
                     disabledButtonRule(face, showsStatus(b), edge));
}

void styleButton(QPushButton* b, const QColor& bg, const QFont& font) {
    b->setFont(font);
    b->setFlat(false);
    setFaceSheet(b, bg);
}

double textWidth(const QFont& font, const QString& text) { return QFontMetricsF(font).horizontalAdvance(text); }

// Tried in order: stretch 87, stretch 75, then pixel sizes down from one below the start. At 16 px
// the floor is 12 (a quarter smaller, rounded up) for a text that may be cut, or 8 (half) for a
// whole one. The smaller sizes keep stretch 75. A whole text still too wide comes back at the
// floor size, unshortened; any other text is elided at that size.
FittedText fitText(const QFont& font, const QString& text, double width, bool whole) {
    FittedText out{font, text, false};
    if (text.isEmpty() || textWidth(font, text) <= width) return out;
    // Condensed first: the letters keep their height.
    QFont f = font;
    for (int stretch : {87, 75}) {
        f.setStretch(stretch);
        if (textWidth(f, text) <= width) return {f, text, false};
    }
    // pixelSize() is -1 for a font sized in points, so QFontInfo gives the pixel size it really
    // resolves to.
    const int size = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    const int smallest = whole ? std::max(5, size / 2) : std::max(9, (size * 3 + 3) / 4);
    for (int px = size - 1; px >= smallest; --px) {
        f.setPixelSize(px);
        if (textWidth(f, text) <= width) return {f, text, false};
    }
    if (whole) return {f, text, false};
    return {f, QFontMetricsF(f).elidedText(text, Qt::ElideRight, std::max(0.0, width)), true};
}

namespace {
double luminance(const QColor& c) {
    // Relative luminance as in the WCAG formula: sRGB channels are linearised and weighted 0.2126,
    // 0.7152 and 0.0722.
    auto lin = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
}
}  // namespace

double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    // The WCAG contrast ratio, from 1 to 21: black against white gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor captionOn(const QColor& face) {
    // On a tie black wins.
    return contrast(face, Qt::black) >= contrast(face, Qt::white) ? QColor(Qt::black) : QColor(Qt::white);
}

void markStatusFace(QPushButton* b) { b->setProperty("statusFace", true); }

bool showsStatus(const QPushButton* b) { return b->property("statusFace").toBool(); }

// A status face keeps its colour when disabled; any other face is shown at half brightness
// (darker(200)).
QColor disabledFace(const QColor& face, bool status) { return status ? face : face.darker(200); }

// Greys run from dark to light, so `dark` ends as the lightest readable grey below the face and
// `light` as the darkest one above it. Readable means a contrast of at least 3 with the face. Of
// the two, the one that contrasts more with the normal caption is returned.
QColor greyedCaptionOn(const QColor& face) {
    constexpr double kReadable = 3.0;
    const QColor caption = captionOn(face);
    const double faceLum = luminance(face);
    // The readable greys nearest the face on either side of it.
    QColor dark, light;
    for (int v = 0; v < 256; ++v) {
        const QColor grey(v, v, v);
        if (contrast(grey, face) < kReadable) continue;
        if (luminance(grey) < faceLum) dark = grey;
        else if (!light.isValid()) light = grey;
    }
    if (!dark.isValid()) return light;
    if (!light.isValid()) return dark;
    return contrast(dark, caption) >= contrast(light, caption) ? dark : light;
}

// Opposite to the greyed caption: white under a caption darker than the face, black under a
// lighter one.
QColor etchUnder(const QColor& face) {
    return luminance(greyedCaptionOn(face)) < luminance(face) ? QColor(Qt::white) : QColor(Qt::black);
}

// A status button keeps its face, greys its caption and keeps a solid edge (the given one, or the
// face darkened by 160). Any other button darkens its face, takes the caption that reads on that
// darker face, and shows a dashed border in the original face colour.
QString disabledButtonRule(const QColor& face, bool status, const QColor& edge) {
    if (status)
        return QString("QPushButton:disabled { background-color: %1; color: %2; border: 1px solid %3; }")
            .arg(face.name(), greyedCaptionOn(face).name(), (edge.isValid() ? edge : face.darker(160)).name());
    const QColor shown = disabledFace(face);
    return QString("QPushButton:disabled { background-color: %1; color: %2; border: 1px dashed %3; }")
        .arg(shown.name(), captionOn(shown).name(), face.name());
}

// The disabled colours follow the same rules as disabledButtonRule, so a caption painted by hand
// matches the sheet.
QColor captionColour(const QPushButton* b) {
    const QColor face = b->property("faceColour").value<QColor>();
    if (!face.isValid()) return b->palette().color(b->isEnabled() ? QPalette::Active : QPalette::Disabled,
                                                   QPalette::ButtonText);
    if (!b->isEnabled()) return showsStatus(b) ? greyedCaptionOn(face) : captionOn(disabledFace(face));
    if (b->isDown()) return captionOn(face.darker(120));
    return captionOn(face);
}

QRect focusMarkRect(const QPushButton* b) {
    // Buttons 26 px high or more get a 4 px inset, smaller ones 2 px. The extra -1 keeps a 1-pixel
    // rectangle inside: an 80x30 button gets the mark from (4,4) to (75,25).
    const int inset = b->height() >= 26 ? 4 : 2;
    return b->rect().adjusted(inset, inset, -inset - 1, -inset - 1);
}

// The etched copy is drawn first, so the greyed caption lies on top of it.
void paintCaption(QPainter& p, const QPushButton* b, const QRect& area, int flags, const QString& text) {
    const QColor face = b->property("faceColour").value<QColor>();
    const bool status = showsStatus(b) && face.isValid();
    if (status && !b->isEnabled()) {
        // Etched, as the platform draws a disabled caption: a copy one pixel
        // down and right under the greyed caption.
        p.setPen(etchUnder(face));
        p.drawText(area.translated(1, 1), flags, text);
    }
    p.setPen(captionColour(b));
    p.drawText(area, flags, text);
    // Only status buttons get this mark, since their sheet's focus border shows nothing.
    if (status && b->hasFocus()) {
        p.save();
        p.setPen(QPen(captionOn(b->isDown() ? face.darker(120) : face), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(focusMarkRect(b));
        p.restore();
    }
}

void styleLabel(QLabel* l, const QColor& colour, const QFont& font, Qt::Alignment align) {
    l->setFont(font);
    l->setAlignment(align);
    // Together with the transparent sheet background, this lets a screen's picture show behind the
    // text.
    l->setAttribute(Qt::WA_TranslucentBackground);
    l->setStyleSheet(QString("QLabel { color: %1; background: transparent; }").arg(colour.name()));
}

QLabel* textLabel(QWidget* parent, const QString& text, const QColor& colour, const QFont& font, int left, int top) {
    auto* l = new QLabel(text, parent);
    styleLabel(l, colour, font);
    // Sized to its text before placing, so left and top are its corner.
    l->adjustSize();
    l->move(left, top);
    return l;
}

// Steps down 1 px at a time until the text fits the width less 4 px or the floor is reached. A
// font sized in points has pixelSize -1 and is left as it is.
void shrinkToFit(QLabel* l, int minPixelSize) {
    QFont f = l->font();
    while (f.pixelSize() > minPixelSize && QFontMetrics(f).horizontalAdvance(l->text()) > l->width() - 4)
        f.setPixelSize(f.pixelSize() - 1);
    l->setFont(f);
}

// Each label is first fitted alone, then all take the smallest size: fitted sizes 14, 12 and 13
// leave all three at 12.
void shrinkToFitTogether(std::initializer_list<QLabel*> labels, int minPixelSize) {
    int size = -1;
    for (QLabel* l : labels) {
        shrinkToFit(l, minPixelSize);
        const int px = l->font().pixelSize();
        if (size < 0 || px < size) size = px;
    }
    for (QLabel* l : labels) {
        QFont f = l->font();
        f.setPixelSize(size);
        l->setFont(f);
    }
}

// Tries .png, .jpg and .bmp, in that order, in the Screens folder. A folder path that safeJoin
// refuses ends the search; a refused file name only skips that extension. Gives a null pixmap when
// nothing loads.
QPixmap screenPicture(const Game& g, const QString& name) {
    for (const char* ext : {".png", ".jpg", ".bmp"}) {
        const auto folder = paths::safeJoin(g.sBmpsPath, "Screens");
        if (!folder) return QPixmap();
        const auto file = paths::safeJoin(*folder, (name + ext).toStdString());
        if (!file) continue;
        QPixmap p(widgets::qpath(*file));
        if (!p.isNull()) return p;
    }
    return QPixmap();
}

}  // namespace widgets

void LabelButton::mouseReleaseEvent(QMouseEvent* e) {
    // Clicks only when the left button is released inside the label, as a push button does.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit clicked();
    QLabel::mouseReleaseEvent(e);
}

// ---- FitLabel ---------------------------------------------------------------------

QRect FitLabel::textArea() const {
    // Margin on every side, and the indent only on the side the text is aligned to, as QLabel
    // places its text.
    QRect r = contentsRect();
    const int m = margin();
    r.adjust(m, m, -m, -m);
    if (indent() > 0) {
        if (alignment() & Qt::AlignLeft) r.setLeft(r.left() + indent());
        if (alignment() & Qt::AlignRight) r.setRight(r.right() - indent());
    }
    return r;
}

// Only plain one-line texts are fitted; anything else is drawn as a label draws it.
bool FitLabel::fits() const {
    return !wordWrap() && !text().contains('\n') && textFormat() != Qt::RichText &&
           !(textFormat() == Qt::AutoText && Qt::mightBeRichText(text())) && pixmap().isNull();
}

widgets::FittedText FitLabel::fitted() const {
    if (!fits()) return {font(), text(), false};
    return widgets::fitText(font(), text(), textArea().width());
}

bool FitLabel::event(QEvent* e) {
    // The whole text is offered only when no tooltip was set and fitting had to cut it.
    if (e->type() == QEvent::ToolTip && toolTip().isEmpty() && fitted().elided) {
        QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), text(), this);
        return true;
    }
    return QLabel::event(e);
}

void FitLabel::paintEvent(QPaintEvent* e) {
    if (!fits()) {
        QLabel::paintEvent(e);
        return;
    }
    QPainter p(this);
    const widgets::FittedText f = fitted();
    p.setFont(f.font);
    style()->drawItemText(&p, textArea(), static_cast<int>(alignment()) | Qt::TextSingleLine, palette(), isEnabled(),
                          f.text, foregroundRole());
}

// ---- FitButton --------------------------------------------------------------------

widgets::FittedText FitButton::fitted() const { return widgets::fitText(font(), text(), captionArea().width()); }

bool FitButton::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip && toolTip().isEmpty() && fitted().elided) {
        QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), text(), this);
        return true;
    }
    return QPushButton::event(e);
}

void FitButton::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    // The text is cleared so the style draws just the face and frame; the caption is painted with
    // the fitted font.
    opt.text.clear();
    p.drawControl(QStyle::CE_PushButton, opt);
    const widgets::FittedText f = fitted();
    p.setFont(f.font);
    widgets::paintCaption(p, this, captionArea(), Qt::AlignCenter | Qt::TextSingleLine, f.text);
}

// ---- WrapButton -------------------------------------------------------------------

void WrapButton::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    opt.text.clear();
    p.drawControl(QStyle::CE_PushButton, opt);
    p.setFont(font());
    // Wrapped over several lines in the button less 6 px at the sides and 4 px at top and bottom,
    // at the full font size with no fitting.
    widgets::paintCaption(p, this, rect().adjusted(6, 4, -6, -4), Qt::AlignCenter | Qt::TextWordWrap, text());
}

void FramedPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    // The picture is scaled into the area inside the 1-pixel frame drawn next.
    if (!image_.isNull()) p.drawImage(rect().adjusted(1, 1, -1, -1), image_);
    p.setPen(frame_);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
