#pragma once
// Small widgets and helpers the screens share: coloured buttons, labels used
// as buttons, fixed placing, and the screens' pictures.
#include <QColor>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QString>
#include <filesystem>
#include <initializer_list>

class Game;

namespace widgets {

// A file path as Qt text.
inline QString qpath(const std::filesystem::path& p) { return QString::fromStdU16String(p.u16string()); }

// A flat button in the given background colour with black text.
void styleButton(QPushButton* b, const QColor& background, const QFont& font);

// How far a button's edge, hover and pressed faces depart from its face, and
// whether focus shows as a dotted edge in the caption colour (else solid white).
struct FaceShades {
    int edgeDarker = 160, hoverLighter = 115, pressedDarker = 120;
    bool dottedFocus = false;
};
// Gives a button its face colour and the looks derived from it, disabled included.
void setFaceSheet(QPushButton* b, const QColor& face, const FaceShades& shades = {});

// A label in `colour` with a transparent background.
void styleLabel(QLabel* l, const QColor& colour, const QFont& font, Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop);

// A label in `colour` sized to its text, its top-left corner at (left, top).
QLabel* textLabel(QWidget* parent, const QString& text, const QColor& colour, const QFont& font, int left, int top);

// Makes a one-line label's font smaller until its text fits the label's width.
void shrinkToFit(QLabel* l, int minPixelSize = 8);
// The same for labels that carry one sentence between them: they all get the
// size at which each fits, so the sentence is printed in one size.
void shrinkToFitTogether(std::initializer_list<QLabel*> labels, int minPixelSize = 8);

// A text fitted to a width: the font it is drawn in and the text drawn.
struct FittedText {
    QFont font;
    QString text;
    bool elided = false;
};
// Fits one line of `text` into `width` pixels: as it is when it fits, else
// condensed, then smaller down to three quarters of its size (9 pixels at
// least), then cut at the end with an ellipsis. A `whole` text (a number, an
// arc, a chart letter, a status) is never cut: it only gets smaller, down to
// half its size.
FittedText fitText(const QFont& font, const QString& text, double width, bool whole = false);
// Pixel width of `text` drawn in `font`.
double textWidth(const QFont& font, const QString& text);

// Contrast ratio of two colours (1 to 21).
double contrast(const QColor& a, const QColor& b);
// Black or white, whichever reads better on `face`; always at least 4.5:1.
QColor captionOn(const QColor& face);
// A button whose face shows a status (a repair state, a weapon's state, a
// sensor lock) keeps its face colour when disabled: the colour is the message.
// Its caption is then greyed and etched instead, and its focus is a dotted
// rectangle inside its edge. Mark it before its face is set.
void markStatusFace(QPushButton* b);
bool showsStatus(const QPushButton* b);
// The face a disabled button shows: a status face as it is, any other dimmed.
QColor disabledFace(const QColor& face, bool status = false);
// The caption of a disabled status button: a grey at 3:1 against `face`, on
// the side of the face farther from the enabled caption where there is room.
QColor greyedCaptionOn(const QColor& face);
// The etch drawn one pixel below and right of that caption.
QColor etchUnder(const QColor& face);
// The style-sheet rule of a disabled button whose face is `face`: a status
// face as it is inside its usual `edge` with the greyed caption; any other
// face dimmed, with a caption that reads on it and a dashed edge in its own colour.
QString disabledButtonRule(const QColor& face, bool status = false, const QColor& edge = QColor());
// The caption colour of a button whose "faceColour" property holds its face,
// in its present state (enabled, pressed or disabled).
QColor captionColour(const QPushButton* b);
// Where a status button draws its focus mark.
QRect focusMarkRect(const QPushButton* b);
// Draws a button's caption in `area` in its present state: etched when it is
// a disabled status button, with the focus mark when it is a status button
// with the focus.
void paintCaption(QPainter& p, const QPushButton* b, const QRect& area, int flags, const QString& text);

// Places a widget at (left, top) with (width, height) in pixels.
inline void place(QWidget* w, int left, int top, int width, int height) { w->setGeometry(left, top, width, height); }

// A picture of the program's own screens: Bmps/Screens/<name>.png, .jpg or .bmp; null when absent.
QPixmap screenPicture(const Game& g, const QString& name);

}  // namespace widgets

// A label that acts as a button: clicked on a left-button release inside it.
class LabelButton : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
};

// A label whose one-line text is drawn fitted to its width (fitText); the
// full text stays its text and shows as a tooltip when it had to be cut.
class FitLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
    // What is drawn now.
    widgets::FittedText fitted() const;

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    bool fits() const;
    QRect textArea() const;
};

// A push button whose one-line caption is drawn fitted to its width and in a
// colour that reads on its face; the full caption shows as a tooltip when cut.
class FitButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;
    widgets::FittedText fitted() const;
    // Where the caption is drawn.
    QRect captionArea() const { return rect().adjusted(4, 1, -4, -1); }

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
};

// A push button whose caption wraps onto several lines.
class WrapButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent* e) override;
};

// A picture stretched to its box inside a one-pixel frame.
class FramedPicture : public QWidget {
public:
    FramedPicture(const QColor& frame, QWidget* parent) : QWidget(parent), frame_(frame) {}
    void setImage(const QImage& img) { image_ = img; update(); }
    const QImage& image() const { return image_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QColor frame_;
    QImage image_;
};
