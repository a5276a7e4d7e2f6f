#pragma once
// The battle scene of the map window: the pictures it is drawn from (ship
// holders, backdrop, map features, target marker, torpedo blips, DONE bar) and
// the off-screen buffer it is rendered into. No widget: the map window shows
// the buffer.
#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "app/display/text_cursor.h"

class Game;
class PictureStore;

class MapScene {
public:
    static constexpr int kShipSlots = 20;
    static constexpr int kFeatures = 10;

    MapScene(Game& g, PictureStore& store);

    // The map window's load: scroll (13, 14), the buffer at screen size, the
    // backdrop, the map features' pictures, the torpedo blips ("torpedo1.bmp"
    // .. "torpedo4.bmp" when the picture folder has them) and the ship sprites.
    // Ships and map features must be set up.
    void Load();
    void Unload();
    bool isLoaded() const { return loaded_; }
    // Whether the buffer's font is bold now (the phase banner keeps that weight).
    bool bufferBold() const { return bufferBold_; }
    // The texts the last render printed (labels and banner), in order.
    const std::vector<PrintedText>& printed() const { return printed_; }

    // Loads the backdrop named by optBackdropFileName (also when the backdrop is
    // switched off); a missing or unreadable file leaves no backdrop.
    void LoadBackdrop();
    void setBackdrop(const QImage& picture);
    const QImage& backdrop() const { return backdrop_; }

    // Renders the whole scene into the buffer.
    void PrepareMapBackbuffer2();
    // The layer under the ships (backdrop, map features, hex marks) and the
    // whole scene are kept between renders while nothing they are drawn from
    // changes. Off, every render draws everything afresh; switching either way
    // forgets what was kept.
    void setRenderCacheEnabled(bool on);
    // Draws ship id's current picture centred on its position into the buffer.
    void PaintSingleShipToBuffer(uint8_t id);
    // Rebuilds the buffer under a sliding ship.
    void PaintAreaBehindSingleShip(uint8_t id);
    // Draws ship id's current picture into the buffer as a square of its width
    // with its top-left at (x, y).
    void PaintShipSquare(uint8_t id, int x, int y);

    // The picture the map draws ship id with, and the size used to centre it
    // (71 x 71 while the holder is empty).
    const QImage& shipPic(uint8_t id) const;
    QSize shipPicSize(uint8_t id) const;
    // Gives ship id's holder the store's picture for the ship's facing; a facing
    // outside 1..6 changes nothing.
    void UpdateShipPic(uint8_t id);

    QImage& buffer() { return buffer_; }
    const QImage& buffer() const { return buffer_; }
    const QImage& torpedoPic(int k) const;
    const QImage& highlightPic() const { return highlight_; }
    const QImage& donePic() const { return done_; }
    const QImage& mapElementPic(int i) const;

    // The buffer's font ("Square721 BT" 9 point bold).
    static QFont bufferFont();

private:
    void ensureBufferSize();
    // Makes the buffer the scene's own without keeping its pixels: the window
    // may still show the last render.
    void takeFreshBuffer();
    // Drops the kept layer and the kept scene.
    void forgetKeptRenders();
    // Starts the buffer as a copy of a kept picture of its size.
    void startFrom(const QImage& kept);
    // Draws the layer under the ships: cleared, backdrop, map features, hex marks.
    void paintBase();
    // Everything that layer is drawn from.
    QByteArray baseSignature() const;
    // Everything the whole scene is drawn from.
    QByteArray sceneSignature() const;
    // Appends what the ships, their labels and bars are drawn from.
    void putShips(QByteArray& sig) const;
    void paintBackdrop();
    // The backdrop's pixel at the screen's top-left corner.
    QPoint backdropCorner() const;
    // Clears the buffer to black unless the backdrop is about to cover all of it.
    void clearUnderBackdrop();
    void paintMapElement(int i);
    void paintHexMark(int px, int py);
    void paintCentred(const QImage& pic, QSize holder, int16_t X, int16_t Y);
    void subPrintShipLabels();
    // Everything the area behind a sliding ship is drawn from.
    QByteArray behindSignature(uint8_t id) const;
    void subPrintPhaseBanner(const QString& text, uint8_t ship);
    QColor sideColour(uint8_t ship) const;

    Game& g_;
    PictureStore& store_;
    bool loaded_ = false;
    // The buffer's bold attribute: on when it loads, off once a label has printed.
    bool bufferBold_ = true;
    std::vector<PrintedText> printed_;
    // The last area behind a sliding ship, and what it was drawn from.
    QImage behind_;
    QByteArray behindSig_;
    std::vector<PrintedText> behindPrinted_;
    // The buffer holds that area but for the squares painted into it since.
    bool behindMatches_ = false;
    QRect behindDirty_;
    QImage buffer_;
    // The last buffer the window was given; reused once the window lets go of it.
    QImage spare_;
    // The kept layer under the ships, and what it was drawn from.
    QImage base_;
    QByteArray baseSig_;
    // What the layer was drawn from at the last render.
    QByteArray baseSeen_;
    // The last whole scene, what it was drawn from, what it printed, and the
    // buffer's bold attribute after it.
    QImage scene_;
    QByteArray sceneSig_;
    std::vector<PrintedText> scenePrinted_;
    bool sceneBoldAfter_ = true;
    bool renderCacheEnabled_ = true;
    QImage backdrop_;
    std::array<QImage, kShipSlots> shipPic_;
    std::array<QImage, kFeatures> mapElement_;
    std::array<QImage, 4> torpedo_;
    QImage highlight_;
    QImage done_;
};

// The built-in pictures of the map: the 71 x 71 target marker, the four torpedo
// blips (5 x 5, 5 x 5, 7 x 5, 5 x 7) and the 133 x 26 DONE bar.
QImage makeHighlightPicture();
QImage makeTorpedoPicture(int k);
QImage makeDonePicture();
// A drawn stand-in for a map feature whose picture cannot be read.
QImage placeholderFeature();
