#pragma once
// Small widgets and helpers the screens share: coloured buttons, labels used
// as buttons, fixed placing, and the screens' pictures.
#include <QColor>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QString>
#include <filesystem>

class Game;

namespace widgets {

// A file path as Qt text.
inline QString qpath(const std::filesystem::path& p) { return QString::fromStdU16String(p.u16string()); }

// A flat button in the given background colour with black text.
void styleButton(QPushButton* b, const QColor& background, const QFont& font);

// A label in `colour` with a transparent background.
void styleLabel(QLabel* l, const QColor& colour, const QFont& font, Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop);

// A label in `colour` sized to its text, its top-left corner at (left, top).
QLabel* textLabel(QWidget* parent, const QString& text, const QColor& colour, const QFont& font, int left, int top);

// Makes a one-line label's font smaller until its text fits the label's width.
void shrinkToFit(QLabel* l, int minPixelSize = 8);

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
