#pragma once
// frmRepair: the repair board of byRepairShip in a repair step. One button per
// repairable item shows its state; a damaged item that may be worked on this
// phase is enabled. One attempt per phase: the clicked item's repair roll is
// made through the ship, its button and the help text tell the outcome, and
// every repair button is disabled. CLOSE ends the screen.
#include <QLabel>
#include <QPushButton>
#include <array>
#include <cstdint>

#include "app/kit/modal_screen.h"
#include "app/screens/status_painters.h"

class Game;
class ShipClass;

class RepairScreen : public ModalScreen {
    Q_OBJECT
public:
    explicit RepairScreen(Game& g, QWidget* parent = nullptr);

    // Prints the weapon rows and the weapon-type legend (every time the screen becomes active).
    void Activate();

    StatusControls& controls() { return c_; }
    PrintSurface& surface() { return surface_; }

    QLabel *labScreenHeader, *labSubtitle;
    QPushButton *cmdRepair_Sensors, *cmdRepair_Communications, *cmdRepair_SPG, *cmdRepair_WPG, *cmdRepair_MPC;
    std::array<QPushButton*, 6> cmdShieldGen{};
    std::array<QPushButton*, 16> cmdRepair_Beam{}, cmdRepair_Torp{};  // null where no mount
    QPushButton* cmdCancel;

    static QString openingHelp();

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    ShipClass& ship() const;
    // Caption, face and enabled state from an item's status and consecutive-attempt counter.
    static void setState(QPushButton* b, uint8_t status, int16_t counter, bool weapon);
    // One repair attempt on the item behind `b`.
    void attempt(QPushButton* b, bool repaired, bool weapon, const QString& name);
    void subShowRepairedMessage(const QString& name);
    void subShowRepairFailedMessage(const QString& name);
    void subDisableRepairButtons();

    Game& g_;
    StatusControls c_;
    PrintSurface surface_;
};
