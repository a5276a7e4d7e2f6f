#pragma once
// The full-screen map window of the battle. It keeps two images: the back
// image (the scene's buffer, where every render goes) and the front image
// (what the window shows). CustomRefresh renders into the back image and
// copies it to the front; FlipBuffer only copies; the animations draw their
// extras on the front image. paintEvent only presents the front image, so an
// expose never renders the scene.
#include <QImage>
#include <QWidget>
#include <cstdint>

#include "app/display/map_scene.h"
#include "game/services.h"

class Game;
class PictureStore;

class MapWindow : public QWidget, public IMapDisplay {
    Q_OBJECT
public:
    MapWindow(Game& g, PictureStore& store, QWidget* parent = nullptr);

    // ---- IMapDisplay ----
    void CustomRefresh() override;
    void FlipBuffer() override;
    void PaintSingleShipToBuffer(uint8_t ship) override;
    int ShipPicWidth(uint8_t ship) override;
    int ShipPicHeight(uint8_t ship) override;
    void TorpedoFrame(float x, float y, int picture) override;
    void BeamFrame(float tailX, float tailY, float headX, float headY, int32_t colour) override;
    void ExplosionFrame(uint8_t ship, int frame) override;
    void SlideFrame(uint8_t ship, int16_t x, int16_t y, int margin) override;
    void PaintAreaBehindSingleShip(uint8_t ship) override;
    void ShowMap() override;
    void HideMap() override;
    void UnloadMap() override;
    void LoadBackdrop() override;
    void UpdateMovingShipImg() override;

    // Loads the window's pictures for the game if it is not loaded yet.
    void ensureLoaded();
    bool isLoaded() const { return scene_.isLoaded(); }

    MapScene& scene() { return scene_; }
    const QImage& backImage() const { return scene_.buffer(); }
    const QImage& frontImage() const { return front_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // A close request from the window system never hides the map; during a
    // battle it asks for the options as Esc does (they open at the next point
    // between two of the computer's actions).
    void closeEvent(QCloseEvent* event) override;

private:
    // Renders and copies without presenting; the caller presents.
    void renderToFront();
    void copyBackToFront();
    // Gives the front image its own pixels before it is drawn on, in the spare
    // image's memory when there is one.
    void ownFront();
    // Puts the front image on the screen now when the window is visible.
    void present();
    void present(const QRect& area);

    Game& g_;
    PictureStore& store_;
    MapScene scene_;
    QImage front_;
    // A front image of its own from an earlier animation frame, for reuse.
    QImage frontSpare_;
    QImage explosionBuffer_[2];
};
