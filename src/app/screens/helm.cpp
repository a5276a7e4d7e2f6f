#include "app/screens/helm.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <vector>

#include "app/kit/colour.h"
#include "app/kit/fonts.h"
#include "app/kit/key_preview.h"
#include "rules/animations.h"
#include "game/game.h"
#include "rules/hex.h"
#include "shell/keys.h"
#include "shell/sounds.h"

using namespace actionui;

namespace {

constexpr int kWidth = 198, kHeight = 499;

// Move codes and slide types of the tested buttons.
constexpr uint8_t kForward = 1, kForwardLeft = 2, kForwardRight = 3, kTurnLeft = 4, kTurnRight = 5, kSlidePort = 9,
                  kSlideStarb = 10;

void arrowHead(QPainter& p, QPointF tip, double angle) {
    const double a = 0.5, len = 6;
    QPainterPath head;
    head.moveTo(tip);
    head.lineTo(tip.x() - len * std::cos(angle - a), tip.y() - len * std::sin(angle - a));
    head.lineTo(tip.x() - len * std::cos(angle + a), tip.y() - len * std::sin(angle + a));
    head.closeSubpath();
    p.fillPath(head, p.pen().color());
}

// The screen angle (radians) of hex direction k as the map draws it (46 x 50
// pixels per map unit).
double headingAngle(int k) { return std::atan2(hex::stepY(k) * 50.0, hex::stepX(k) * 46.0); }

constexpr double kShipReach = 10;  // from a ship glyph's centre to its nose
constexpr double kArcRadius = 13;
constexpr double kStartMark = 3.5;  // the ring where the ship starts

// A ship seen from above, its nose along `angle`.
void shipGlyph(QPainter& p, QPointF at, double angle, const QColor& colour) {
    QPainterPath ship;
    ship.moveTo(kShipReach, 0);
    ship.lineTo(-7, 6.5);
    ship.lineTo(-3.5, 0);
    ship.lineTo(-7, -6.5);
    ship.closeSubpath();
    p.save();
    p.translate(at);
    p.rotate(angle * 180.0 / M_PI);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(ship);
    p.restore();
}

// The points of a turn's arc around the ship at `c`, from heading `from` to `to`.
std::vector<QPointF> arcPoints(QPointF c, double from, double to) {
    std::vector<QPointF> pts;
    const int n = 12;
    for (int i = 0; i <= n; ++i) {
        const double a = from + (to - from) * i / n;
        pts.emplace_back(c.x() + kArcRadius * std::cos(a), c.y() + kArcRadius * std::sin(a));
    }
    return pts;
}

// What a move button does, with the ship facing up (direction 2): its steps,
// each along a direction relative to the heading (0 ahead, -1 fore-port,
// +1 fore-starboard), and the turn of the heading at the end.
struct MoveShape {
    std::vector<int> steps;
    int turn;
};
constexpr int kUp = 2;
const MoveShape kShapes[9] = {
    {{0, -1}, 0}, {{0, 0}, 0}, {{0, +1}, 0},  // slide port, double forward, slide starboard
    {{0}, -1},    {{0}, 0},    {{0}, +1},     // forward and turn left, forward, forward and turn right
    {{}, -1},     {{}, 0},     {{}, +1},      // turn left, hold, turn right
};

}  // namespace

// The move's real path on the hex map: a ring where the ship starts, the
// steps as arrows, the ship where and how it ends (a slide keeps its heading,
// a turn ends on the new one).
Helm::MovePlan Helm::movePlan(int button) {
    MovePlan plan;
    const MoveShape& m = kShapes[std::clamp(button, 0, 8)];
    plan.startHeading = headingAngle(kUp);
    plan.endHeading = headingAngle(kUp + m.turn);
    plan.turns = m.turn != 0;
    // The hexes the ship passes, one step ahead being 1.
    std::vector<QPointF> unit{QPointF(0, 0)};
    for (int k : m.steps)
        unit.push_back(unit.back() + QPointF(hex::stepX(kUp + k) * 0.46, hex::stepY(kUp + k) * 0.5));
    // As large as the picture holds, ships and the turn's arc included, centred.
    const QSizeF room(55 - 4, 51 - 4);
    QRectF box;
    for (double scale = 24; scale >= 8; scale -= 0.5) {
        plan.path.clear();
        box = QRectF();
        for (const QPointF& u : unit) {
            plan.path.push_back(u * scale);
            const double r = plan.path.size() == unit.size() ? kShipReach : kStartMark + 1;
            box |= QRectF(plan.path.back() - QPointF(r, r), QSizeF(2 * r, 2 * r));
        }
        if (plan.turns)
            for (const QPointF& a : arcPoints(plan.path.back(), plan.startHeading, plan.endHeading))
                box |= QRectF(a - QPointF(4, 4), QSizeF(8, 8));
        if (box.width() <= room.width() && box.height() <= room.height()) break;
    }
    const QPointF shift = QPointF(55, 51) / 2.0 - box.center();
    for (QPointF& pt : plan.path) pt += shift;
    return plan;
}

QPixmap Helm::movePicture(int button) {
    QPixmap pic(55, 51);
    const QColor ground = pictureGround();
    pic.fill(ground);
    QPainter p(&pic);
    p.setRenderHint(QPainter::Antialiasing, true);
    if (button == 7) {
        p.setPen(pictureShip());
        p.setFont(fonts::font(fonts::kTitle, 11, true));
        p.drawText(pic.rect(), Qt::AlignCenter, "HOLD");
        return pic;
    }
    const MovePlan plan = movePlan(button);
    const std::vector<QPointF>& path = plan.path;
    // The steps: a ring where the ship starts, a line through the hexes it
    // passes with a head on each step, a dot on each hex on the way.
    const QColor trail = pictureTrail();
    p.setPen(QPen(trail, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(trail);
    for (size_t i = 1; i < path.size(); ++i) {
        const QPointF d = path[i] - path[i - 1];
        p.drawLine(path[i - 1], path[i]);
        arrowHead(p, (path[i - 1] + path[i]) / 2.0 + d / std::hypot(d.x(), d.y()) * 3, std::atan2(d.y(), d.x()));
    }
    for (size_t i = 1; i + 1 < path.size(); ++i) p.drawEllipse(path[i], 2.2, 2.2);
    if (path.size() > 1) {
        p.setBrush(ground);
        p.drawEllipse(path.front(), kStartMark, kStartMark);
    }
    if (plan.turns) {
        const std::vector<QPointF> arc = arcPoints(path.back(), plan.startHeading, plan.endHeading);
        QPainterPath line(arc.front());
        for (const QPointF& a : arc) line.lineTo(a);
        p.setBrush(Qt::NoBrush);
        p.drawPath(line);
        const double turn = plan.endHeading > plan.startHeading ? M_PI / 2 : -M_PI / 2;
        arrowHead(p, arc.back(), plan.endHeading + turn);
    }
    shipGlyph(p, path.back(), plan.endHeading, pictureShip());
    return pic;
}

QColor Helm::pictureGround() { return QColor(222, 218, 246); }
QColor Helm::pictureShip() { return QColor(28, 24, 84); }
QColor Helm::pictureTrail() { return QColor(96, 88, 168); }

Helm::Helm(Game& g, QWidget* parent) : MapPhaseDialog(g, parent) {
    setObjectName("dlgMovementInterface");
    setFixedSize(kWidth, kHeight);

    auto heading = [this](const QString& text, int y) {
        auto* l = new QLabel(text, this);
        l->setGeometry(50, y, 98, 20);
        l->setFont(fonts::font(fonts::kTitle, 12, true));
        l->setAlignment(Qt::AlignCenter);
        l->setAutoFillBackground(true);
        l->setStyleSheet("QLabel { color: white; background: black; }");
    };
    const QColor face = buttonFace();
    cmdMap_PrevShip = makeButton(this, "<SHIP", 11, 22, 87, 17, face, 9.75);
    cmdMap_NextShip = makeButton(this, "SHIP>", 99, 22, 87, 17, face, 9.75);
    cmdMap_Center = makeButton(this, "YOUR SHIP", 11, 40, 175, 17, face, 9.75);

    labNumberOfMoves = new QLabel("3 MOVES", this);
    labNumberOfMoves->setGeometry(13, 112, 171, 20);
    labNumberOfMoves->setAlignment(Qt::AlignCenter);
    labNumberOfMoves->setFont(fonts::font(fonts::kTitle, 12, true));
    labNumberOfMoves->setAutoFillBackground(true);
    labNumberOfMoves->setStyleSheet(
        QString("QLabel { color: white; background: %1; }").arg(colourFromBgr(0x9F6060).name()));

    const int cols[3][2] = {{13, 54}, {68, 62}, {131, 54}};
    const int rows[3] = {139, 189, 239};
    QPushButton** grid[9] = {&cmdSlidePort, &cmdDoubleForward, &cmdSlideStarb, &cmdForwardLeft, &cmdForward,
                             &cmdForwardRight, &cmdLeft, &cmdHold, &cmdRight};
    for (int i = 0; i < 9; ++i) {
        auto* b = makeButton(this, QString(), cols[i % 3][0], rows[i / 3], cols[i % 3][1], 49, face);
        b->setIcon(QIcon(movePicture(i)));
        b->setIconSize(QSize(55, 51).boundedTo(b->size() - QSize(2, 2)));
        // A move takes no focus: disabling the grid after the last move must not
        // hand the focus on to a report button, where Space or Enter would open it.
        b->setFocusPolicy(Qt::NoFocus);
        *grid[i] = b;
    }
    cmdForward->setObjectName("cmdForward");

    const QColor command = commandFace();
    cmdStatus = makeButton(this, "STATUS", 13, 293, 171, 31, face);
    cmdSensors = makeButton(this, "SENSORS", 13, 325, 171, 31, face);
    cmdLog = makeButton(this, "LOG", 13, 357, 171, 31, face);
    cmdTactical = makeButton(this, "TACTICAL", 13, 389, 171, 31, face);
    cmdCancel = makeButton(this, "CANCEL", 13, 421, 171, 31, command);
    cmdConfirm = makeButton(this, "CONFIRM", 13, 453, 171, 31, command);
    heading("MAP", 1);
    heading("HELM", 88);

    auto sound = [this] { modMainModule::subPlayButtonSound(g_, g_.byMovingShip); };
    connect(cmdForward, &QPushButton::clicked, this, [this, sound] {
        sound();
        makeMove(&ShipClass::fnTestMoveForward, {{kForward, 1}});
    });
    connect(cmdForwardLeft, &QPushButton::clicked, this, [this, sound] {
        sound();
        makeMove(&ShipClass::fnTestMoveForward, {{kForwardLeft, 2}});
    });
    connect(cmdForwardRight, &QPushButton::clicked, this, [this, sound] {
        sound();
        makeMove(&ShipClass::fnTestMoveForward, {{kForwardRight, 3}});
    });
    connect(cmdDoubleForward, &QPushButton::clicked, this, [this, sound] {
        sound();
        makeMove(&ShipClass::fnTestMoveDblForward, {{kForward, 1}, {kForward, 1}});
    });
    connect(cmdSlidePort, &QPushButton::clicked, this, [this, sound] {
        sound();
        makeMove(&ShipClass::fnTestMoveForwardSlidePort, {{kForward, 1}, {kSlidePort, 7}});
    });
    connect(cmdSlideStarb, &QPushButton::clicked, this, [this, sound] {
        sound();
        makeMove(&ShipClass::fnTestMoveForwardSlideStarb, {{kForward, 1}, {kSlideStarb, 8}});
    });
    connect(cmdLeft, &QPushButton::clicked, this, [this, sound] {
        sound();
        makeTurn(kTurnLeft);
    });
    connect(cmdRight, &QPushButton::clicked, this, [this, sound] {
        sound();
        makeTurn(kTurnRight);
    });
    connect(cmdHold, &QPushButton::clicked, this, [this, sound] {
        sound();
        hold();
    });
    connect(cmdConfirm, &QPushButton::clicked, this, [this, sound] {
        sound();
        confirm();
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cancel(); });
    connect(cmdMap_Center, &QPushButton::clicked, this, [this] { centreOnOwnShip(); });
    connect(cmdMap_NextShip, &QPushButton::clicked, this, [this, sound] {
        sound();
        stepMapShip(+1);
    });
    connect(cmdMap_PrevShip, &QPushButton::clicked, this, [this, sound] {
        sound();
        stepMapShip(-1);
    });
    connect(cmdStatus, &QPushButton::clicked, this, [this, sound] {
        sound();
        openReport([](Game& game) { game.byStatusReportShip = game.byMovingShip; }, &IScreens::StatusReport, true);
    });
    connect(cmdSensors, &QPushButton::clicked, this, [this, sound] {
        sound();
        openReport([](Game& game) { game.byScannerShip = game.byMovingShip; }, &IScreens::ScannersReport, true);
    });
    connect(cmdLog, &QPushButton::clicked, this, [this, sound] {
        sound();
        openReport([](Game& game) { game.dlgLog_LogShipID = game.byMovingShip; }, &IScreens::ShipLog, true);
    });
    connect(cmdTactical, &QPushButton::clicked, this, [this, sound] {
        sound();
        openReport([](Game& game) { game.byTacticalShip = game.byMovingShip; }, &IScreens::TacticalReport, false);
    });

    // The helm sees every key before its buttons do.
    new KeyPreview(this, [this](int code, int shift) {
        modMainModule::subHandleSharedKeys(g_, static_cast<int16_t>(code), static_cast<int16_t>(shift),
                                           g_.byMovingShip, KeyCaller::MovementInterface);
        return false;
    });

    // Opening.
    ship().CenterMapOnThisShip();
    g_.map().CustomRefresh();
    subSaveStartPosition();
    cmdCancel->setEnabled(false);
    if (movesLeft() == 0) {
        for (QPushButton* b : moveButtons()) b->setEnabled(false);
        cmdConfirm->setEnabled(true);
    } else {
        enableMovesByConverter();
        cmdConfirm->setEnabled(false);
    }
    placeBottomRight();
    subShowMovesLeft();
    // Keys go to the shared handler, not to a button that happens to come first.
    setFocus();
}

std::array<QPushButton*, 9> Helm::moveButtons() const {
    return {cmdSlidePort, cmdDoubleForward, cmdSlideStarb, cmdForwardLeft, cmdForward,
            cmdForwardRight, cmdLeft, cmdHold, cmdRight};
}

uint8_t Helm::scrollShip() const { return g_.byMovingShip; }

ShipClass& Helm::ship() const { return g_.Ships.at(g_.byMovingShip); }

int16_t Helm::movesLeft() const { return ship().GetMovesForPhase(g_.iCurPhase); }

void Helm::subSaveStartPosition() {
    iStartXpos = ship().Xpos;
    iStartYpos = ship().Ypos;
    iStartFacing = ship().Facing;
    iStartMoves = movesLeft();
}

void Helm::subRestoreStartPosition() {
    ship().Xpos = iStartXpos;
    ship().Ypos = iStartYpos;
    ship().Facing = iStartFacing;
    ship().LetMovesForPhase(g_.iCurPhase, static_cast<uint8_t>(iStartMoves));
}

void Helm::subShowMovesLeft() {
    const int n = movesLeft();
    labNumberOfMoves->setText(QString::number(n) + (n == 1 ? " MOVE" : " MOVES"));
}

void Helm::subUseMove() {
    const int n = movesLeft();
    // The buttons are disabled once no move is left; never store below 0.
    ship().LetMovesForPhase(g_.iCurPhase, static_cast<uint8_t>(n > 0 ? n - 1 : 0));
    g_.map().CustomRefresh();
    subShowMovesLeft();
    if (movesLeft() == 0) subLockHelm();
}

void Helm::subLockHelm() {
    cmdConfirm->setEnabled(true);
    cmdCancel->setEnabled(true);
    for (QPushButton* b : moveButtons()) b->setEnabled(false);
}

void Helm::subInvalidMove() {
    g_.screens().MessageBox("Invalid move!");
    // With the converter down the forward move is the only one offered: once
    // it is refused, the ship may end its movement where it stands.
    if (ship().byStatus_MPC != 0) cmdConfirm->setEnabled(true);
}

void Helm::enableMovesByConverter() {
    const bool converter = ship().byStatus_MPC == 0;
    for (QPushButton* b : moveButtons()) b->setEnabled(converter || b == cmdForward);
}

void Helm::makeMove(bool (ShipClass::*test)(), std::initializer_list<std::pair<uint8_t, uint8_t>> moves) {
    if (movesLeft() == 0) return;
    ShipClass& s = ship();
    const int16_t f0 = s.Facing;
    if (!(s.*test)()) {
        subInvalidMove();
        return;
    }
    for (const auto& [code, slide] : moves) {
        const int16_t x = s.Xpos, y = s.Ypos;
        s.MoveShip(code);
        modMyGraphics::subAnimateShipSlide(g_, g_.byMovingShip, x, y, f0, slide);
    }
    subUseMove();
}

void Helm::makeTurn(uint8_t code) {
    if (movesLeft() == 0) return;
    ship().MoveShip(code);
    subUseMove();
}

void Helm::hold() {
    if (movesLeft() == 0) return;
    ship().CenterMapOnThisShip();
    g_.map().CustomRefresh();
    ship().MoveShip(0);
    subUseMove();
}

void Helm::confirm() { finish(0); }

void Helm::cancel() {
    subRestoreStartPosition();
    ship().CenterMapOnThisShip();
    g_.map().CustomRefresh();
    subShowMovesLeft();
    cmdCancel->setEnabled(false);
    cmdConfirm->setEnabled(false);
    enableMovesByConverter();
}

void Helm::centreOnOwnShip() {
    ship().CenterMapOnThisShip();
    g_.map().CustomRefresh();
}

void Helm::stepMapShip(int direction) {
    const int n = std::min<int>(g_.byNumShips, static_cast<int>(g_.Ships.size()));
    if (n <= 0) return;
    int i = byMapShip < n ? byMapShip : (direction > 0 ? n - 1 : 0);
    // Each slot at most once: with no other ship in play nothing happens.
    for (int step = 0; step < n; ++step) {
        i = (i + direction + n) % n;
        if (g_.Ships[i].Status == 0 && i != g_.byMovingShip) {
            byMapShip = static_cast<uint8_t>(i);
            g_.Ships[i].CenterMapOnThisShip();
            g_.map().CustomRefresh();
            return;
        }
    }
}

void Helm::openReport(void (*setSelector)(Game&), void (IScreens::*report)(), bool hideMap) {
    setSelector(g_);
    hide();
    if (hideMap) g_.map().HideMap();
    (g_.screens().*report)();
    if (hideMap) g_.map().ShowMap();
    showAgain();
}

void Helm::MouseWheel(int32_t /*MouseKeys*/, int32_t Rotation, int32_t /*Xpos*/, int32_t /*Ypos*/) try {
    if (Rotation > 0) {
        if (g_.byMapScaleX > 1 && g_.byMapScaleY > 1) {
            --g_.byMapScaleX;
            --g_.byMapScaleY;
            ship().CenterMapOnThisShip();
        }
    } else if (g_.byMapScaleX < 255 && g_.byMapScaleY < 255) {
        // The scales are bytes: zooming in stops at the largest scale.
        ++g_.byMapScaleX;
        ++g_.byMapScaleY;
        ship().CenterMapOnThisShip();
    }
    g_.map().CustomRefresh();
} catch (const std::exception&) {
    // The wheel never takes the helm down.
}

void Helm::showEvent(QShowEvent* e) {
    modMouseWheel::subHookMouseWheel(this, this);
    MapPhaseDialog::showEvent(e);
}

void Helm::hideEvent(QHideEvent* e) {
    if (modMouseWheel::hookedForm() == this) modMouseWheel::subUnhookMouseWheel();
    MapPhaseDialog::hideEvent(e);
}

Helm::~Helm() {
    if (modMouseWheel::hookedForm() == this) modMouseWheel::subUnhookMouseWheel();
}

void Helm::paintEvent(QPaintEvent* e) {
    ModalScreen::paintEvent(e);
    QPainter p(this);
    paintFrame(p, QRect(5, 11, 188, 55));
    paintFrame(p, QRect(5, 98, 188, 396));
}
