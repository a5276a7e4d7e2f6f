/*
 * Builds the POWER ALLOCATION page over the status page and lets the player spend a working pool
 * of power through PowerButtons: each button's signal reaches a handler that moves power between
 * the pool and that button's value and refreshes labels and meters. The pool, movement and shield
 * points are held in PowerScreen and shown at once; nothing reaches the ship until DONE copies
 * every value into it and finishes with 0, while AUTO hands the choice to the AI and finishes with
 * 1. LOG, SENSORS and TACTICAL set a selector in Game, hide this screen, run the report and show
 * it again.
 */
#include "app/screens/power_screen.h"

#include <QEnterEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "app/kit/colour.h"
#include "app/kit/fonts.h"
#include "app/kit/key_codes.h"
#include "app/kit/key_preview.h"
#include "app/kit/widgets.h"
#include "rules/numeric.h"
#include "game/game.h"
#include "shell/sounds.h"

using namespace modFormsShared;

namespace {

// Button codes the PowerButtons emit and the handlers compare against.
constexpr int kLeft = 1, kRight = 2, kMiddle = 4;
// The Shift mask value that, with a left click, asks for a fill to the maximum.
constexpr int kShiftAlone = 1;

QFont mbe(double points) { return fonts::font(fonts::kTitle, points, true); }

// Top-left corners of the shields' power buttons, shield 0 (fore-port) to 5 (aft-port).
constexpr int kShieldButton[6][2] = {{558, 403}, {658, 354}, {756, 404}, {760, 665}, {659, 716}, {559, 664}};

}  // namespace

// ---- PowerButton -----------------------------------------------------------------

PowerButton::PowerButton(QWidget* parent, int width, int height) : QWidget(parent) {
    resize(width, height);
    setFont(mbe(12));
    setCursor(Qt::PointingHandCursor);
    // Hover attribute so enter and leave events arrive and the face can switch to its hover
    // colour.
    setAttribute(Qt::WA_Hover);
}

QColor PowerButton::face() { return colourFromBgr(0xFFC0FF); }
QColor PowerButton::hoverFace() { return colourFromBgr(0xFFD2FF); }

void PowerButton::setValue(int v) {
    // Setting the same value again does not repaint.
    if (v == value_) return;
    value_ = v;
    update();
}

void PowerButton::mousePressEvent(QMouseEvent* e) {
    int button = 0;
    switch (e->button()) {
    case Qt::LeftButton: button = kLeft; break;
    case Qt::RightButton: button = kRight; break;
    case Qt::MiddleButton: button = kMiddle; break;
    default: break;
    }
    // Every press is accepted, but only left, right and middle presses emit mouseButton.
    e->accept();
    if (button) emit mouseButton(button, keys::toShiftMask(e->modifiers()));
}

void PowerButton::enterEvent(QEnterEvent* e) {
    hover_ = true;
    update();
    QWidget::enterEvent(e);
}

void PowerButton::leaveEvent(QEvent* e) {
    hover_ = false;
    update();
    QWidget::leaveEvent(e);
}

void PowerButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Moving the rectangle in by half a pixel puts the 1-pixel antialiased border on whole pixels
    // instead of blurring it over two.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(face().darker(160), 1));
    p.setBrush(hover_ ? hoverFace() : face());
    p.drawRoundedRect(r, 3, 3);
    p.setPen(Qt::black);
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter, caption());
}

// ---- PowerMeter ------------------------------------------------------------------

PowerMeter::PowerMeter(QWidget* parent, const QRect& place, const QColor& colour) : QWidget(parent), colour_(colour) {
    setGeometry(place);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QString PowerMeter::text() const { return modFormsShared::bars(bars_); }

void PowerMeter::setBars(int n) {
    // Negative counts are drawn as an empty meter.
    n = std::max(0, n);
    if (n == bars_) return;
    bars_ = n;
    update();
}

void PowerMeter::paintEvent(QPaintEvent*) {
    if (bars_ <= 0) return;
    QPainter p(this);
    // Bars sit 4 pixels apart until they would overflow, then share the width less a 1-pixel
    // margin each side; on the 546-wide pool meter 100 bars keep pitch 4 and width 1.8, while 255
    // bars get pitch about 2.13 and the 1-pixel minimum width.
    const double pitch = std::min(4.0, (width() - 2.0) / bars_);
    const double barWidth = std::max(1.0, pitch * 0.45);
    // Bars fill the middle 64% of the height; for a 27-pixel meter they start at 4.86 and are
    // 17.28 tall.
    const double top = height() * 0.18, h = height() * 0.64;
    for (int i = 0; i < bars_; ++i) p.fillRect(QRectF(1 + i * pitch, top, barWidth, h), colour_);
}

// ---- PowerScreen -----------------------------------------------------------------

PowerScreen::PowerScreen(Game& g, const PictureStore* pictures, QWidget* parent)
    : StatusPage(g, pictures, "POWER ALLOCATION", QRect(539, -1, 450, 32), QString(), QRect(), parent) {
    setObjectName("dlgPowerDistribution");
    // The allocating ship's index is read once here for the loading calls below; ship() looks it
    // up again on each use.
    const uint8_t id = g_.byAllocShip;
    ShipClass& s = ship();

    // The available power row.
    labAvailablePower = makeLabel(this, "AVAILABLE POWER", QRect(25, 218, 0, 0), Qt::white, mbe(14.25),
                                  Qt::AlignLeft | Qt::AlignTop, true);
    labAvailablePower->adjustSize();
    new ShapeBox(this, QRect(257, 216, 60, 25), colourFromBgr(0x9F6060));
    CurPwrAvailLabel = makeLabel(this, QString(), QRect(257, 216, 60, 25), Qt::white, mbe(12), Qt::AlignCenter);
    labPwrAvailMeter = new PowerMeter(this, QRect(323, 215, 546, 27), colourFromBgr(0xFFC0FF));

    ThrustersLabel = new PowerButton(this, 43, 23);
    ThrustersLabel->move(219, 269);
    connect(ThrustersLabel, &PowerButton::mouseButton, this,
            [this](int b, int sh) { ThrustersLabel_MouseButton(b, sh); });
    // Shield button i always calls the handler with its own index, captured by value.
    for (int i = 0; i < 6; ++i) {
        ShieldPwr[i] = new PowerButton(this, 35, 20);
        ShieldPwr[i]->move(kShieldButton[i][0], kShieldButton[i][1]);
        connect(ShieldPwr[i], &PowerButton::mouseButton, this,
                [this, i](int b, int sh) { ShieldPwr_MouseButton(i, b, sh); });
    }
    // Beam and torpedo buttons start hidden; the loading pass decides which to show.
    for (int i = 0; i < 16; ++i) {
        BeamPwr[i] = new PowerButton(this, 35, 20);
        BeamPwr[i]->hide();
        connect(BeamPwr[i], &PowerButton::mouseButton, this,
                [this, i](int b, int sh) { BeamPwr_MouseButton(i, b, sh); });
        labTorpPwr[i] = new PowerButton(this, 35, 20);
        labTorpPwr[i]->hide();
        connect(labTorpPwr[i], &PowerButton::mouseButton, this,
                [this, i](int b, int sh) { labTorpPwr_MouseButton(i, b, sh); });
    }

    auto command = [this](const QString& caption, int y, int h) {
        auto* b = new QPushButton(caption, this);
        widgets::place(b, 877, y, 121, h);
        widgets::styleButton(b, colourFromBgr(0xECC0BD), mbe(12));
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);  // the keyboard stays with the screen
        return b;
    };
    cmdLog = command("LOG", 259, 31);
    cmdSensors = command("SENSORS", 291, 31);
    cmdTactical = command("TACTICAL", 323, 31);
    cmdAutomatic = command("AUTO", 355, 62);
    cmdConfirm = command("DONE", 418, 330);

    connect(cmdConfirm, &QPushButton::clicked, this, [this] {
        sound();
        done();
    });
    connect(cmdAutomatic, &QPushButton::clicked, this, [this] {
        sound();
        automatic();
    });
    connect(cmdLog, &QPushButton::clicked, this, [this] {
        sound();
        // Each report gets a captureless function that points Game's selector for that report at
        // the allocating ship.
        openReport([](Game& game) { game.dlgLog_LogShipID = game.byAllocShip; }, &IScreens::ShipLog);
    });
    connect(cmdSensors, &QPushButton::clicked, this, [this] {
        sound();
        openReport(
            [](Game& game) {
                game.byMovingShip = game.byAllocShip;
                game.byScannerShip = game.byAllocShip;
            },
            &IScreens::ScannersReport);
    });
    connect(cmdTactical, &QPushButton::clicked, this, [this] {
        sound();
        openReport([](Game& game) { game.byTacticalShip = game.byAllocShip; }, &IScreens::TacticalReport);
    });

    // The screen sees every key first: Esc opens the options, and no other key
    // reaches a control (Enter or Space would press it).
    preview_ = new KeyPreview(this, [this](int keyCode, int) {
        // Returning true for every key consumes it whether or not it was Esc.
        if (keyCode == keys::kEscape) g_.screens().Options();
        return true;
    });

    // Loading.
    iWeaponRowTop = static_cast<int16_t>(c_.labHeader_BeamType->y() + 20);
    // The ship's movement points are cleared while allocation is under way; done() writes the
    // bought points back.
    s.MovementPoints = 0;
    subSetupStatusHeader(g_, c_, id);
    subUpdateCrewMeter(g_, c_, id);
    subUpdateHullMeter(g_, c_, id);
    subUpdateEnginesMeter(g_, c_, id);
    subUpdateShieldLabels(g_, c_, id);
    subColorSystemShapes(g_, c_, id);
    // The pool starts as the ship's current power and the movement and shield counts at zero.
    setPool(s.CurPower);
    setMovement(0);
    for (int i = 0; i < 6; ++i) {
        setShieldPoints(i, 0);
        // Generators with status 3 get no shield button.
        ShieldPwr[i]->setVisible(s.GetbyStatus_ShieldGenerator(static_cast<uint8_t>(i)) != 3);
    }
    for (int i = 0; i < 16; ++i) {
        const auto k = static_cast<uint8_t>(i);
        // Row i sits 20 pixels below row i-1 and 2 pixels above its text line; with iWeaponRowTop
        // 420, row 2 lands at y 458.
        const int top = i * 20 + iWeaponRowTop - 2;
        // A mount whose maximum power is 0 gets no button; a status above 3 matches no branch and
        // leaves the button hidden as built.
        if (s.GetBeamMaxPwr(k) == 0) {
            BeamPwr[i]->hide();
        } else if (s.GetbyStatus_Beam(k) < 3) {
            BeamPwr[i]->move(c_.shpBox_Beam->x() + 2, top);
            BeamPwr[i]->show();
        } else if (s.GetbyStatus_Beam(k) == 3) {
            BeamPwr[i]->hide();
        }
        if (s.GetTorpArc(k) == 0) {
            labTorpPwr[i]->hide();
        } else if (s.GetbyStatus_Torp(k) < 3) {
            labTorpPwr[i]->move(c_.shpBox_Torp->x() + 2, top);
            labTorpPwr[i]->show();
        } else if (s.GetbyStatus_Torp(k) == 3) {
            labTorpPwr[i]->hide();
        }
    }

    // The printed tables, kept on the page's surface.
    surface_.Cls();
    surface_.ForeColor = paleYellow();
    subPrintBeamRows(g_, c_, id);
    subPrintBeamStatus(g_, c_, id);
    subPrintTorpRows(g_, c_, id);
    subPrintTorpStatus(g_, c_, id);
    subPrintMountedWeaponTypes(g_, c_, id);
}

ShipClass& PowerScreen::ship() const { return g_.Ships.at(g_.byAllocShip); }

void PowerScreen::sound() { modMainModule::subPlayButtonSound(g_, g_.byAllocShip); }

// Every pool change goes through here so the number and the meter stay in step.
void PowerScreen::setPool(int v) {
    pool_ = v;
    CurPwrAvailLabel->setText(QString::number(v));
    UpdatePwrAvailMeter();
}

void PowerScreen::setMovement(int v) {
    movement_ = v;
    c_.MovementLabel->setText(QString::number(v));
}

void PowerScreen::setShieldPoints(int i, int v) {
    shieldPoints_[i] = v;
    c_.ShieldLabel[i]->setText(QString::number(v));
}

// The meters show at most 255 bars; the labels keep the exact numbers.
void PowerScreen::UpdatePwrAvailMeter() { labPwrAvailMeter->setBars(num::satU8(pool_)); }

// The movement meter is a text label of bar characters, not a PowerMeter.
void PowerScreen::UpdateMovementMeter() { c_.labMovementMeter->setText(bars(num::satU8(movement_))); }

void PowerScreen::ThrustersLabel_MouseButton(int button, int /*shift*/) {
    sound();
    // Thrust is bought in steps of P power for M movement points; Shift is ignored.
    const int P = ship().MoveRatioPwr, M = ship().MoveRatioMove;
    const int power = ThrustersLabel->value();
    if (button == kLeft) {
        // At most 15 steps are bought; e.g. with P 2 and M 3, power 4 and pool 10, a left click
        // gives power 6, pool 8 and 3 more movement points.
        if (power < P * 15 && pool_ >= P) {
            ThrustersLabel->setValue(power + P);
            setPool(pool_ - P);
            setMovement(movement_ + M);
        }
    } else if (button == kRight) {
        // A right click refunds one full step even if the pool could not have paid it another way.
        if (power > 0) {
            ThrustersLabel->setValue(power - P);
            setPool(pool_ + P);
            setMovement(movement_ - M);
        }
    }
    UpdatePwrAvailMeter();
    UpdateMovementMeter();
}

void PowerScreen::ShieldPwr_MouseButton(int i, int button, int shift) {
    sound();
    ShipClass& s = ship();
    const int P = s.ShieldRatioPwr, S = s.ShieldRatioPts;
    const int Max = s.GetMaxShieldPwr(static_cast<int16_t>(i));
    const uint8_t status = s.GetbyStatus_ShieldGenerator(static_cast<uint8_t>(i));
    PowerButton* b = ShieldPwr[i];
    // A purchase always charges the full P but caps the points at the generator's maximum, so the
    // last step may buy fewer than S points.
    auto purchase = [&] {
        b->setValue(b->value() + P);
        setPool(pool_ - P);
        setShieldPoints(i, std::min(shieldPoints(i) + S, Max));
    };
    // A purchase that buys no points for no power would repeat for ever.
    const bool fillEnds = P > 0 || S > 0;
    // A single left click buys one step when the generator is not at status 3, below its maximum
    // and the pool covers P.
    if (button == kLeft && status != 3 && shieldPoints(i) < Max && pool_ >= P) purchase();
    // Below the maximum a refund takes S points off; at the maximum the points are rebuilt from
    // the power left, e.g. P 2, S 3, Max 10, power 8 refunded to 6 gives 3 × 6/2 = 9 points.
    if (button == kRight && b->value() > 0) {
        b->setValue(b->value() - P);
        setPool(pool_ + P);
        if (shieldPoints(i) != Max) setShieldPoints(i, shieldPoints(i) - S);
        else setShieldPoints(i, P > 0 ? S * (b->value() / P) : 0);
    }
    // Middle click, or left with Shift alone, keeps buying until the maximum or an empty pool; a
    // Shift click has already bought one step above.
    if (fillEnds && (button == kMiddle || (button == kLeft && shift == kShiftAlone)))
        while (shieldPoints(i) < Max && pool_ >= P) purchase();
    recolourShield(i);
    UpdatePwrAvailMeter();
}

void PowerScreen::recolourShield(int i) {
    QLabel* value = c_.ShieldLabel[i];
    switch (ship().GetbyStatus_ShieldGenerator(static_cast<uint8_t>(i))) {
    // Only status 0 greys a shield with no points and recolours its status label; statuses 2 and 3
    // colour the value alone and other statuses leave the colours as they are.
    case 0:
        setForeColour(value, shieldPoints(i) > 0 ? green() : grey());
        setForeColour(c_.labShieldStatus[i], green());
        break;
    case 2: setForeColour(value, orange()); break;
    case 3: setForeColour(value, red()); break;
    default: break;
    }
}

void PowerScreen::BeamPwr_MouseButton(int i, int button, int shift) {
    sound();
    ShipClass& s = ship();
    const auto k = static_cast<uint8_t>(i);
    const int Max = s.GetBeamMaxPwr(k);
    const uint8_t status = s.GetbyStatus_Beam(k);
    PowerButton* b = BeamPwr[i];
    // Beams take power one unit at a time and need status below 3 to take it.
    if (button == kLeft && pool_ >= 1 && status < 3) {
        // A repaired or damaged beam takes half its maximum by single clicks.
        const double limit = status == 0 ? Max : Max / 2.0;
        if (b->value() < limit) {
            b->setValue(b->value() + 1);
            setPool(pool_ - 1);
        }
    }
    if (button == kRight && b->value() > 0) {
        b->setValue(b->value() - 1);
        setPool(pool_ + 1);
    }
    // The fill runs to the beam's full maximum one unit at a time and stops when the pool is
    // empty.
    if (button == kMiddle || (button == kLeft && shift == kShiftAlone)) {
        while (b->value() < Max && pool_ > 0) {
            b->setValue(b->value() + 1);
            setPool(pool_ - 1);
        }
    }
    UpdatePwrAvailMeter();
}

// Any mouse button toggles the tube; the button and Shift are ignored.
void PowerScreen::labTorpPwr_MouseButton(int i, int /*button*/, int /*shift*/) {
    sound();
    ShipClass& s = ship();
    const auto k = static_cast<uint8_t>(i);
    const int A = s.GetTorpArmPwr(k);
    PowerButton* b = labTorpPwr[i];
    // An unarmed tube arms with exactly its arming power or not at all; an armed one refunds that
    // power and drops to 0.
    if (b->value() == 0) {
        if (s.GetbyStatus_Torp(k) < 3 && pool_ >= A) {
            b->setValue(A);
            setPool(pool_ - A);
        }
    } else {
        b->setValue(0);
        setPool(pool_ + A);
    }
    UpdatePwrAvailMeter();
}

void PowerScreen::done() {
    ShipClass& s = ship();
    // Movement points are a byte: a larger purchase holds at 255.
    s.MovementPoints = num::satU8(movement_);
    s.PwrToMove = num::satI16(ThrustersLabel->value());
    for (int i = 0; i < 6; ++i) {
        const auto k = static_cast<uint8_t>(i);
        // Shield points are written only for generators at status 0; allocated power is written
        // for all six.
        if (s.GetbyStatus_ShieldGenerator(k) == 0) s.LetShield(k, num::satI16(shieldPoints(i)));
        s.LetShieldAllocatedPower(k, num::satI16(ShieldPwr[i]->value()));
    }
    for (int i = 0; i < 16; ++i) {
        const auto k = static_cast<uint8_t>(i);
        // Beam and tube power are stored as bytes, so values above 255 are held at 255.
        s.LetCurBeamPwr(k, num::satU8(BeamPwr[i]->value()));
        s.LetCurTorpPwr(k, num::satU8(labTorpPwr[i]->value()));
    }
    // Result 0 tells the caller the player's own allocation was stored.
    finish(0);
}

void PowerScreen::automatic() {
    ShipClass& s = ship();
    // The ship's power is lowered by its power skill bonus, with 16-bit wrap, before the AI
    // allocates for the same ship.
    s.CurPower = num::wrapI16(s.CurPower - s.SkillBonus_Power);
    g_.ai().subAI_AllocatePower(g_, g_.byAllocShip);
    // Result 1 marks an allocation made by the AI.
    finish(1);
}

// The selector runs before the report opens, so the report reads the allocating ship.
void PowerScreen::openReport(void (*setSelector)(Game&), void (IScreens::*report)()) {
    setSelector(g_);
    // This screen stays hidden while the report runs and comes back once the report call returns.
    hide();
    (g_.screens().*report)();
    show();
    // Raising is skipped on the offscreen platform, where there is no window stacking.
    if (QGuiApplication::platformName() != "offscreen") raise();
    activateWindow();
}
