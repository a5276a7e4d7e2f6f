/*
 * Shared helpers for the screens' buttons, labels and pictures, plus three small widgets.
 * styleButton builds one stylesheet whose border, hover, pressed and disabled colours all come
 * from a single background. shrinkToFit steps a label's pixel font down until its text fits.
 * screenPicture finds a screen image by trying file extensions in turn. LabelButton, WrapButton
 * and FramedPicture each override one event to add a click, wrapped text or a framed image.
 */
#include "app/screens/widgets.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "files/paths.h"
#include "shell/game.h"

namespace widgets {

// QColor::darker(f) divides the brightness by f/100, so the disabled face at 200 is half the
// brightness of the background and the pressed face at 120 is only slightly darker.
void styleButton(QPushButton* b, const QColor& bg, const QFont& font) {
    b->setFont(font);
    b->setFlat(false);
    b->setStyleSheet(QString("QPushButton { background-color: %1; color: black; border: 1px solid %2; "
                             "border-radius: 2px; padding: 0px; }"
                             "QPushButton:hover { background-color: %3; }"
                             "QPushButton:pressed { background-color: %4; border: 1px solid white; }"
                             "QPushButton:focus { border: 1px solid white; }"
                             "QPushButton:disabled { background-color: %5; color: #404040; }")
                         .arg(bg.name(), bg.darker(160).name(), bg.lighter(115).name(), bg.darker(120).name(),
                              bg.darker(200).name()));
}

void styleLabel(QLabel* l, const QColor& colour, const QFont& font, Qt::Alignment align) {
    l->setFont(font);
    l->setAlignment(align);
    l->setAttribute(Qt::WA_TranslucentBackground);
    l->setStyleSheet(QString("QLabel { color: %1; background: transparent; }").arg(colour.name()));
}

QLabel* textLabel(QWidget* parent, const QString& text, const QColor& colour, const QFont& font, int left, int top) {
    auto* l = new QLabel(text, parent);
    styleLabel(l, colour, font);
    l->adjustSize();
    l->move(left, top);
    return l;
}

// The text must fit 4 pixels inside the label's width. The loop stops at minPixelSize even if the
// text still overflows, and a font set in points reports pixelSize −1, so its size is left as it
// is.
void shrinkToFit(QLabel* l, int minPixelSize) {
    QFont f = l->font();
    while (f.pixelSize() > minPixelSize && QFontMetrics(f).horizontalAdvance(l->text()) > l->width() - 4)
        f.setPixelSize(f.pixelSize() - 1);
    l->setFont(f);
}

// Extensions are tried in the order png, jpg, bmp, and the first file that loads wins. If the
// Screens folder cannot be joined, the result is null at once; if only a file name fails to join,
// the next extension is tried.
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

// A release outside the label gives no click, so dragging off cancels; the base handler still runs
// either way.
void LabelButton::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit clicked();
    QLabel::mouseReleaseEvent(e);
}

// The style draws the button face with its caption cleared, then the text is drawn word-wrapped
// inside a 6 by 4 pixel inset, in dark grey when the button is disabled.
void WrapButton::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    opt.text.clear();
    p.drawControl(QStyle::CE_PushButton, opt);
    p.setFont(font());
    p.setPen(isEnabled() ? QColor(Qt::black) : QColor(40, 40, 40));
    p.drawText(rect().adjusted(6, 4, -6, -4), Qt::AlignCenter | Qt::TextWordWrap, text());
}

// The image is stretched one pixel inside the edges; the frame is drawn last and shrunk by one
// pixel so its outline stays within the widget.
void FramedPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    if (!image_.isNull()) p.drawImage(rect().adjusted(1, 1, -1, -1), image_);
    p.setPen(frame_);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
