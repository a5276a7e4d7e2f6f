#pragma once
// The tactical map: the battlefield as one ship (byTacticalShip) sees it, at
// the report's zoom. Hex crosses coloured by the viewing ship's firing arcs,
// the ships shrunk to two thirds, sector stars and beam-range hexagons for the
// viewing and the highlighted ship, the line between the two ships and the
// viewing ship's shield values; a key of the arc colours sits bottom-left.
// The picture is composed in the tactical buffer and copied to the window in
// one piece; paintEvent only presents the last copy.
#include <QImage>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>

#include "app/display/tactical_buffer.h"

class Game;
class PictureStore;

// The colour of the crosses and key label for an arc code; false for a code
// the key does not list (0, the viewing ship's own hex).
bool arcColour(uint8_t code, QColor& colour);
// Arc letters in the order F, A, P, S.
QString arcLetters(uint8_t code);

class TacticalMap : public QWidget {
    Q_OBJECT
public:
    TacticalMap(Game& g, PictureStore& store, QWidget* parent = nullptr);
    ~TacticalMap() override;

    // The window's load: scroll (13, 14), the highlighted ship := the viewing
    // ship's scanner target, the key at the bottom-left, the buffer.
    void Load();

    // Clears the buffer and draws the map part; (x1, y1)-(x2, y2) is the line
    // between the viewing and the examined ship, drawn unless x1 or x2 is 0.
    void PrepareBuffer(int16_t paramX1, int16_t paramY1, int16_t paramX2, int16_t paramY2);
    // Copies the buffer to the window.
    void FlipBuffer();

    TacticalBuffer& buffer() { return *buffer_; }
    const QImage& frontImage() const { return front_; }
    QWidget* arcKey() const { return key_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    int pxOf(int16_t X) const;
    int pyOf(int16_t Y) const;
    void subPaintPicToTacBuffer(const QImage& pic, int16_t x, int16_t y);
    void subDrawRangeHex(int x, int y, uint8_t r, const QColor& colour);
    void subDrawSectorStar(int x, int y);
    void subPrintShieldValues(uint8_t ship, int x, int y);
    void drawLine(int x1, int y1, int x2, int y2, const QColor& colour);

    Game& g_;
    PictureStore& store_;
    std::unique_ptr<TacticalBuffer> buffer_;
    QImage front_;
    std::array<QImage, 20> shipPic_;
    // Each ship's picture shrunk to two thirds, and the picture it was made from.
    std::array<QImage, 20> shrunk_;
    std::array<qint64, 20> shrunkKey_{};
    QImage highlight_;
    QWidget* key_ = nullptr;
};
