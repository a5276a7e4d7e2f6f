#pragma once
// The human fire announcement of byFiringShip: dlgHumanAnnounceFire (fire
// this phase or not), dlgChooseTarget (one button per ship), then the weapon
// choice; and the fire-result box dlgFireOutput that fire resolution fills
// for every fired weapon.
#include <QLabel>
#include <vector>

#include "app/screens/map_phase_dialog.h"
#include "game/services.h"

class QPushButton;

class AnnounceFireDialog : public MapPhaseDialog {
    Q_OBJECT
public:
    enum Result { Hold = 0, Fire = 1 };
    explicit AnnounceFireDialog(Game& g, QWidget* parent = nullptr);

    QLabel *Label2, *labShipName, *Label1;
    QPushButton *cmdTactical, *cmdAff, *cmdNeg;

protected:
    uint8_t scrollShip() const override;
    void keyDown(int keyCode, int shiftMask) override;
    void paintEvent(QPaintEvent* e) override;
};

class ChooseTargetDialog : public MapPhaseDialog {
    Q_OBJECT
public:
    enum Result { Cancelled = 0, Confirmed = 1 };
    explicit ChooseTargetDialog(Game& g, QWidget* parent = nullptr);

    QLabel* Label1;
    QPushButton *cmdCancel, *cmdConfirm;
    std::vector<QPushButton*> cmdTargetShip;  // element i = ship i

protected:
    uint8_t scrollShip() const override;
    void keyDown(int keyCode, int shiftMask) override;
    void finishing(int result) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void chooseTarget(int index);
};

class FireOutputBox : public ModalScreen {
    Q_OBJECT
public:
    explicit FireOutputBox(Game& g, QWidget* parent = nullptr);
    void setLabels(const FireOutputLabels& labels);

    QLabel *Label2, *labFiringShipName, *labAction, *labTargetShipName, *labShield, *labDammage;
    QPushButton* cmdOk;

protected:
    void keyDown(int keyCode, int shiftMask) override;
    void finishing(int result) override;
    void paintBackdrop(QPainter& p) override;
    void paintEvent(QPaintEvent* e) override;

private:
    Game& g_;
};

namespace fireDialogs {

// The announcement chain of byFiringShip: announce, target, weapons. Returns
// when the last dialog of the chain has closed.
void runHumanAnnounceFire(Game& g);

// Shows the fire-result box with `labels` until OK or a key closes it.
void runFireOutput(Game& g, const FireOutputLabels& labels);

}  // namespace fireDialogs
