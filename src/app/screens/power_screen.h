#pragma once
// dlgPowerDistribution, the POWER ALLOCATION screen: a human player spends
// byAllocShip's engine power on movement, the six shields, the beams and the
// torpedo tubes. The ship-status page shows the ship; the power buttons sit
// beside its rows. DONE writes the allocation into the ship, AUTO lets the
// computer allocate instead.
#include <QWidget>
#include <array>
#include <cstdint>

#include "app/screens/status_report.h"
#include "game/services.h"

class KeyPreview;
class ShipClass;

// A numeric power button. A mouse press reports the button (1 left, 2 right,
// 4 middle) and the Shift state (1 for the Shift key alone).
class PowerButton : public QWidget {
    Q_OBJECT
public:
    PowerButton(QWidget* parent, int width, int height);
    int value() const { return value_; }
    void setValue(int v);
    QString caption() const { return QString::number(value_); }
    static QColor face();       // &HFFC0FF
    static QColor hoverFace();  // &HFFD2FF

signals:
    void mouseButton(int button, int shift);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    int value_ = 0;
    bool hover_ = false;
};

// A bar meter that packs its bars closer when they would run past its width.
class PowerMeter : public QWidget {
    Q_OBJECT
public:
    PowerMeter(QWidget* parent, const QRect& place, const QColor& colour);
    // "|" repeated `n` times, as the meter's caption.
    QString text() const;
    int bars() const { return bars_; }
    void setBars(int n);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    int bars_ = 0;
    QColor colour_;
};

class PowerScreen : public StatusPage {
    Q_OBJECT
public:
    PowerScreen(Game& g, const PictureStore* pictures, QWidget* parent = nullptr);

    // The pool meter shows the unspent power; the movement meter the bought points.
    void UpdatePwrAvailMeter();
    void UpdateMovementMeter();

    // Mouse events of the power buttons (button 1 left, 2 right, 4 middle; shift 1 = Shift).
    void ThrustersLabel_MouseButton(int button, int shift);
    void ShieldPwr_MouseButton(int index, int button, int shift);
    void BeamPwr_MouseButton(int index, int button, int shift);
    void labTorpPwr_MouseButton(int index, int button, int shift);

    // The working values.
    int pool() const { return pool_; }
    int movementPoints() const { return movement_; }

    QLabel *CurPwrAvailLabel, *labAvailablePower;
    PowerMeter* labPwrAvailMeter;
    PowerButton* ThrustersLabel;
    std::array<PowerButton*, 6> ShieldPwr{};
    std::array<PowerButton*, 16> BeamPwr{}, labTorpPwr{};
    QPushButton *cmdLog, *cmdSensors, *cmdTactical, *cmdAutomatic, *cmdConfirm;

private:
    ShipClass& ship() const;
    void setPool(int v);
    void setMovement(int v);
    void setShieldPoints(int i, int v);
    int shieldPoints(int i) const { return shieldPoints_[i]; }
    void recolourShield(int i);
    void done();
    void automatic();
    void openReport(void (*setSelector)(Game&), void (IScreens::*report)());
    void sound();

    int pool_ = 0, movement_ = 0;
    std::array<int, 6> shieldPoints_{};
    KeyPreview* preview_;
};
