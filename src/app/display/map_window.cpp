/*
 * Drives the battle map's full-screen window by pairing a MapScene, which renders into its back
 * buffer, with a front image that paintEvent shows. Each entry point loads the scene on first use,
 * then renders and copies (CustomRefresh), only copies (FlipBuffer), or draws an animation extra
 * onto the front image. After a full copy the front image shares pixels with the scene buffer, so
 * every drawing on the front calls ownFront first. Presenting repaints at once, and only while the
 * window is visible.
 */
#include "app/display/map_window.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>
#include <cstring>

#include "app/kit/colour.h"
#include "app/display/paint_effects.h"
#include "app/display/picture_store.h"
#include "app/services/qt_pacer.h"
#include "app/kit/modal_screen.h"
#include "app/kit/mouse_wheel.h"
#include "app/kit/window_hints.h"
#include "rules/animations.h"
#include "game/game.h"

MapWindow::MapWindow(Game& g, PictureStore& store, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), g_(g), store_(store), scene_(g, store) {
    setWindowTitle("Map");
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setFocusPolicy(Qt::NoFocus);
    ModalScreen::setKeyboardHome(this);
    windowhints::keepSize(this);
    // The wheel over the map zooms for the helm that stands over it.
    modMouseWheel::shareWheelOver(this);
}

void MapWindow::ensureLoaded() {
    if (scene_.isLoaded()) return;
    scene_.Load();
    // Both images start black at the buffer's size, so a paint before the first render shows
    // black.
    front_ = QImage(scene_.buffer().size(), QImage::Format_RGB32);
    front_.fill(Qt::black);
    frontSpare_ = QImage(front_.size(), QImage::Format_RGB32);
    frontSpare_.fill(Qt::black);
}

void MapWindow::copyBackToFront() {
    const QImage& back = scene_.buffer();
    // Only a screen-sized RGB32 buffer is shared; any other buffer is copied pixel by pixel into a
    // front image of its size.
    if (back.size() == QSize(g_.iScreenWidthPx, g_.iScreenHeightPx) && back.format() == QImage::Format_RGB32) {
        // The whole buffer: the two images share it until either is drawn into.
        // A front image of its own is kept for the next drawing on the front.
        if (front_.isDetached()) frontSpare_.swap(front_);
        front_ = back;
        return;
    }
    if (front_.size() != back.size()) front_ = QImage(back.size(), QImage::Format_RGB32);
    PaintEffects::PaintNormalStdPic(front_, 0, 0, g_.iScreenWidthPx, g_.iScreenHeightPx, back, 0, 0);
}

void MapWindow::ownFront() {
    // A null or already private front needs nothing. A spare that is shared or of another size or
    // format cannot take the copy.
    if (front_.isNull() || front_.isDetached()) return;
    if (!frontSpare_.isDetached() || frontSpare_.size() != front_.size() || frontSpare_.format() != front_.format())
        return;  // the first drawing copies it
    // Size and format match, so one block copy duplicates every pixel. Clearing the spare
    // afterwards drops the window's last hold on the shared pixels.
    std::memcpy(frontSpare_.bits(), front_.constBits(), static_cast<size_t>(front_.sizeInBytes()));
    front_.swap(frontSpare_);
    frontSpare_ = QImage();
}

void MapWindow::renderToFront() {
    ensureLoaded();
    scene_.PrepareMapBackbuffer2();
    copyBackToFront();
}

void MapWindow::present() {
    if (isVisible()) repaint();
}

void MapWindow::present(const QRect& area) {
    if (isVisible()) repaint(area);
}

void MapWindow::CustomRefresh() {
    renderToFront();
    present();
}

void MapWindow::FlipBuffer() {
    ensureLoaded();
    copyBackToFront();
    present();
}

void MapWindow::PaintSingleShipToBuffer(uint8_t ship) {
    ensureLoaded();
    scene_.PaintSingleShipToBuffer(ship);
}

int MapWindow::ShipPicWidth(uint8_t ship) {
    ensureLoaded();
    return scene_.shipPicSize(ship).width();
}

int MapWindow::ShipPicHeight(uint8_t ship) {
    ensureLoaded();
    return scene_.shipPicSize(ship).height();
}

// Re-rendering the whole scene each frame wipes the previous blip before this one is drawn at the
// rounded position.
void MapWindow::TorpedoFrame(float x, float y, int picture) {
    renderToFront();
    ownFront();
    const QImage& pic = scene_.torpedoPic(picture);
    PaintEffects::PaintTransparentStdPic(front_, static_cast<int>(std::nearbyint(x)), static_cast<int>(std::nearbyint(y)),
                                         pic.width(), pic.height(), pic, 0, 0, 0);
    present();
}

// A 1-pixel line without antialiasing, drawn over a fresh render like the torpedo blip; the colour
// arrives in BGR order.
void MapWindow::BeamFrame(float tailX, float tailY, float headX, float headY, int32_t colour) {
    renderToFront();
    ownFront();
    {
        QPainter p(&front_);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(colourFromBgr(colour), 1));
        p.drawLine(QPoint(static_cast<int>(std::nearbyint(tailX)), static_cast<int>(std::nearbyint(tailY))),
                   QPoint(static_cast<int>(std::nearbyint(headX)), static_cast<int>(std::nearbyint(headY))));
    }
    present();
}

// The front image is not re-rendered here: only the square under the ship is repainted each frame.
void MapWindow::ExplosionFrame(uint8_t ship, int frame) {
    ensureLoaded();
    if (ship >= g_.Ships.size()) return;
    const int n = PictureStore::kExplosionSize;
    // The square is centred on the ship's screen point.
    const int x0 = modMyGraphics::fnPixelX(g_, g_.Ships[ship].Xpos) - n / 2;
    const int y0 = modMyGraphics::fnPixelY(g_, g_.Ships[ship].Ypos) - n / 2;
    // Frame 0 takes the scene under the explosion; parts off the buffer are black.
    if (frame == 0 || explosionBuffer_[0].isNull()) explosionBuffer_[0] = scene_.buffer().copy(x0, y0, n, n);
    explosionBuffer_[1] = explosionBuffer_[0];
    // The working copy gets its own pixels, so drawing the explosion leaves the captured
    // background untouched.
    explosionBuffer_[1].detach();
    const QImage& pic = store_.picExplosion(frame);
    PaintEffects::PaintTransparentStdPic(explosionBuffer_[1], 0, 0, n, n, pic, 0, 0, 0);
    ownFront();
    PaintEffects::PaintNormalStdPic(front_, x0, y0, n, n, explosionBuffer_[1], 0, 0);
    present(QRect(x0, y0, n, n));
}

// The scene draws the ship into its buffer, and only the square around it is copied to the front
// and presented. With a 71-pixel-wide picture at (100, 50) and margin 2, the copied area is (98,
// 48), 75 x 75.
void MapWindow::SlideFrame(uint8_t ship, int16_t x, int16_t y, int margin) {
    ensureLoaded();
    scene_.PaintShipSquare(ship, x, y);
    const int w = scene_.shipPicSize(ship).width();
    const QRect square(x - margin, y - margin, w + 2 * margin, w + 2 * margin);
    ownFront();
    PaintEffects::PaintNormalStdPic(front_, square.x(), square.y(), square.width(), square.height(), scene_.buffer(),
                                    square.x(), square.y());
    present(square);
}

void MapWindow::PaintAreaBehindSingleShip(uint8_t ship) {
    ensureLoaded();
    scene_.PaintAreaBehindSingleShip(ship);
}

void MapWindow::ShowMap() {
    ensureLoaded();
    setGeometry(0, 0, g_.iScreenWidthPx, g_.iScreenHeightPx);
    renderToFront();
    // Full-screen state is set only on the first show; later calls just render and present.
    if (!isVisible()) {
        // Shown without asking for the focus: a screen of the player's that is
        // up keeps it, and stays in front.
        setWindowState(windowState() | Qt::WindowFullScreen);
        show();
    }
    // With no screen of the player's up, the keyboard is the map's: Esc while
    // the computer acts must find a window of the program.
    if (ModalScreen::running().isEmpty() && !isActiveWindow()) activateWindow();
    present();
}

void MapWindow::HideMap() {
    ensureLoaded();
    hide();
}

// Everything is released; the next call that uses ensureLoaded loads it all again.
void MapWindow::UnloadMap() {
    hide();
    scene_.Unload();
    front_ = QImage();
    frontSpare_ = QImage();
    explosionBuffer_[0] = explosionBuffer_[1] = QImage();
}

void MapWindow::LoadBackdrop() {
    if (!scene_.isLoaded()) return;  // the next load reads the options anyway
    scene_.LoadBackdrop();
}

void MapWindow::UpdateMovingShipImg() {
    ensureLoaded();
    scene_.UpdateShipPic(g_.byMovingShip);
}

void MapWindow::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    // Drawing is limited to the exposed region; the front image is never rendered here.
    p.setClipRegion(event->region());
    if (front_.isNull()) {
        p.fillRect(rect(), Qt::black);
        return;
    }
    p.drawImage(0, 0, front_);
    // Anything the image does not cover stays black.
    if (width() > front_.width()) p.fillRect(front_.width(), 0, width() - front_.width(), height(), Qt::black);
    if (height() > front_.height()) p.fillRect(0, front_.height(), width(), height() - front_.height(), Qt::black);
}

// Keys are ignored, so Qt passes them on rather than the map consuming them.
void MapWindow::keyPressEvent(QKeyEvent* event) { event->ignore(); }

void MapWindow::closeEvent(QCloseEvent* event) {
    // Only closes from the window system are turned into a leave request; a close from the
    // program's own code proceeds normally.
    if (event->spontaneous()) {
        QtPacer::takeCloseAsLeave(g_);
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}
