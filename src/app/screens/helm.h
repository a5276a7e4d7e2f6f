#pragma once
// dlgMovementInterface, the helm: moves byMovingShip through the moves it has
// left in the running phase (iCurPhase), one button a move; CANCEL takes every
// move back once they are used up, CONFIRM ends the ship's movement. It also
// steps the map from ship to ship, zooms with the mouse wheel and opens the
// reports. Every key goes to the shared in-game key handler first.
#include <QPixmap>
#include <QPointF>
#include <array>
#include <vector>
#include <cstdint>

#include "app/screens/map_phase_dialog.h"
#include "app/kit/mouse_wheel.h"
#include "game/services.h"

class ShipClass;
class QLabel;
class QPushButton;

class Helm : public MapPhaseDialog, public MouseWheelReceiver {
    Q_OBJECT
public:
    explicit Helm(Game& g, QWidget* parent = nullptr);
    ~Helm() override;

    // One wheel message: Rotation above 0 (away from the user) zooms out, never
    // below one pixel a map unit; 0 or below zooms in. The other values are not used.
    void MouseWheel(int32_t MouseKeys, int32_t Rotation, int32_t Xpos, int32_t Ypos) override;

    // The nine move buttons in grid order: slide port, double forward, slide
    // starboard; forward left, forward, forward right; left, hold, right.
    std::array<QPushButton*, 9> moveButtons() const;

    QPushButton *cmdMap_PrevShip, *cmdMap_NextShip, *cmdMap_Center;
    QLabel* labNumberOfMoves;
    QPushButton *cmdSlidePort, *cmdDoubleForward, *cmdSlideStarb;
    QPushButton *cmdForwardLeft, *cmdForward, *cmdForwardRight;
    QPushButton *cmdLeft, *cmdHold, *cmdRight;
    QPushButton *cmdStatus, *cmdSensors, *cmdLog, *cmdTactical, *cmdCancel, *cmdConfirm;

    // Working values, set when the helm opens.
    int16_t iStartXpos = 0, iStartYpos = 0, iStartFacing = 0, iStartMoves = 0;
    uint8_t byMapShip = 0;

    // The picture a move button shows, 55 x 51, by the button's place in
    // moveButtons(): where the ship starts, its steps, and where and how it
    // ends, on its real path.
    static QPixmap movePicture(int button);
    // What the picture draws, in its pixels: the centres of the hexes the ship
    // passes from where it starts, and its heading (screen angle, radians) at
    // the start and at the end.
    struct MovePlan {
        std::vector<QPointF> path;
        double startHeading = 0, endHeading = 0;
        bool turns = false;
    };
    static MovePlan movePlan(int button);
    static QColor pictureGround();
    static QColor pictureShip();
    static QColor pictureTrail();

protected:
    uint8_t scrollShip() const override;
    // The wheel is the helm's while it shows (a report it opens takes it over).
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    ShipClass& ship() const;
    int16_t movesLeft() const;
    void subSaveStartPosition();
    void subRestoreStartPosition();
    void subShowMovesLeft();
    void subUseMove();
    void subLockHelm();
    void subInvalidMove();
    void enableMovesByConverter();

    // A tested move button: the test, then each move code with its slide type.
    void makeMove(bool (ShipClass::*test)(), std::initializer_list<std::pair<uint8_t, uint8_t>> moves);
    void makeTurn(uint8_t code);
    void hold();
    void confirm();
    void cancel();
    void centreOnOwnShip();
    void stepMapShip(int direction);
    // STATUS, SENSORS and LOG hide the map with the helm; TACTICAL keeps it.
    void openReport(void (*setSelector)(Game&), void (IScreens::*report)(), bool hideMap);
};
