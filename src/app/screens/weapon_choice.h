#pragma once
// dlgChooseWeaponsToFire: the last dialog of a human fire announcement. One
// row per beam and tube of the firing ship with its arc, chance to hit and
// damage against WeaponTargetID; the player marks the weapons that fire, and
// DONE writes the fire orders and IsFiring.
#include <QString>
#include <QWidget>
#include <cstdint>
#include <vector>

#include "app/screens/map_phase_dialog.h"

class QLabel;
class QPushButton;
class QScrollBar;

class WeaponChoiceDialog : public MapPhaseDialog {
    Q_OBJECT
public:
    explicit WeaponChoiceDialog(Game& g, QWidget* parent = nullptr);

    // What a row prints beside its button.
    struct Row {
        bool beam = true;
        uint8_t index = 0;  // beam or tube number
        QString type, arc, cth, dam;
    };
    const std::vector<Row>& rows() const { return rows_; }

    // Height of a row and of the dialog without rows, in pixels.
    static constexpr int kRowHeight = 28, kBaseHeight = 168;
    // The font of the printed row columns; column c's left edge and the room
    // its text has before the next column (or the row's button).
    static QFont rowFont();
    static int columnLeft(int column);
    static int columnRoom(int column);

    QLabel *Label5, *Label7, *Label1, *labFiringShipName;
    QLabel *labType, *labArc, *labCTH, *labDamage;
    QPushButton *cmdDone, *cmdToggleAll;
    std::vector<QPushButton*> cmdWeapon;  // row k: beam k, then tube k - Beams
    // Shown only when the rows do not fit on the screen.
    QScrollBar* rowScroll;

    uint8_t byShip = 0;

protected:
    uint8_t scrollShip() const override;
    void keyDown(int keyCode, int shiftMask) override;
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    class RowsArea;
    void toggle(QPushButton* b);
    void done();

    std::vector<Row> rows_;
    QWidget* rowsViewport_;
    RowsArea* rowsArea_;
};
