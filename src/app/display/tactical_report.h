#pragma once
// The tactical report: a small dialog in the bottom-right corner over the
// full-screen tactical map. For the viewing ship (byTacticalShip) and one
// examined ship it prints the examined ship's facts beside it on the map, the
// offensive assessment (top left) and the threat assessment (top right).
// "SHIP>" and "<SHIP" step through the other sides' ships, "YOUR SHIP"
// recentres, "DONE" closes. While it is open the map runs at 15 x 17 pixels a
// map unit; the main map's zoom comes back when it closes.
#include <QDialog>
#include <QPoint>
#include <cstdint>
#include <functional>
#include <memory>

class Game;
class PictureStore;
class QPushButton;
class QTimer;
class TacticalMap;

class TacticalReport : public QDialog {
    Q_OBJECT
public:
    TacticalReport(Game& g, PictureStore& store, QWidget* parent = nullptr);
    ~TacticalReport() override;

    // Opens the report for byTacticalShip and runs it modally; returns when it
    // has closed.
    void run();

    // The opening without the modal loop (run() calls it): placement, the
    // examined ship, the zoom, the tactical map shown behind, the first redraw.
    void load();
    // Redraws the whole tactical display and shows it on the tactical map.
    void DrawScreen();
    // One tick of the edge-scroll timer.
    void tick();

    // Where the cursor is on the screen and whether the middle button is held;
    // tests replace them.
    std::function<QPoint()> cursorPos;
    std::function<bool()> middleButtonDown;

    uint8_t targetID() const { return byTargetID; }
    TacticalMap* tacticalMap() const { return map_.get(); }
    QPushButton* nextShipButton() const { return cmdMap_NextShip; }
    QPushButton* prevShipButton() const { return cmdMap_PrevShip; }
    QPushButton* centerButton() const { return cmdMap_Center; }
    QPushButton* doneButton() const { return cmdDone; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void subCenterOnTarget();
    void nextShip();
    void prevShip();
    void centerOnOwnShip();
    void closeReport(bool sound);
    void unload();

    Game& g_;
    PictureStore& store_;
    std::unique_ptr<TacticalMap> map_;
    QPushButton *cmdMap_PrevShip, *cmdMap_NextShip, *cmdMap_Center, *cmdDone;
    QTimer* timer_;
    bool loaded_ = false;

    uint8_t byTargetID = 0, byViewShipID = 0, byRange = 0, byTargetArc = 0, byOwnArcFromTarget = 0;
    uint8_t byTargetShieldIdx = 0, byOwnShieldIdx = 0;
    int16_t iOwnX = 0, iOwnY = 0, iTargetX = 0, iTargetY = 0;
    uint8_t bySavedZoomX = 0, bySavedZoomY = 0;
};
