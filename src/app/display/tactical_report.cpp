/*
 * Runs the tactical report: a small, modal, frameless dialog in the bottom-right corner that owns
 * a full-screen TacticalMap while it is open. run() calls load(), which saves the map zoom,
 * switches to 15 x 17, opens the map and draws the first screen. It then waits in exec(), and
 * unload() restores the zoom, clears the highlight, destroys the map and refreshes the main map.
 * DrawScreen is the single redraw path. It recomputes range, arcs and shield facings between the
 * viewing ship and the examined target, has the map prepare its picture, prints the facts and both
 * assessments over it and flips it to the window. Buttons, keys and a 15 ms edge-scrolling timer
 * each change Game state and then call DrawScreen.
 */
#include "app/kit/window_hints.h"
#include "app/display/tactical_report.h"

#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <cmath>
#include <optional>

#include "app/kit/colour.h"
#include "app/kit/fonts.h"
#include "app/display/tactical_map.h"
#include "rules/assessments.h"
#include "rules/numeric.h"
#include "game/game.h"
#include "shell/sounds.h"

namespace {

const QColor kYellow = colourFromBgr(0x00FFFF);
const QColor kGreen = colourFromBgr(0x00FF00);
const QColor kWhite = colourFromBgr(0xFFFFFF);
const QColor kAmber = colourFromBgr(0x3EB8F2);
const QColor kRed = colourFromBgr(0x0000FF);
const QColor kDarkRed = colourFromBgr(0x00007F);
const QColor kGrey = colourFromBgr(0x808080);

// The letter of a damage chart: the upper case of the character DamageChart + 96.
QString chartLetter(uint8_t chart) { return QString(QChar(chart + 96)).toUpper(); }

QPushButton* makeButton(QWidget* parent, const QString& caption, QRect geometry, double points) {
    auto* b = new QPushButton(caption, parent);
    b->setGeometry(geometry);
    b->setFont(fonts::font("Microstyle Bold Extended ATT", points, true));
    b->setStyleSheet("QPushButton { background-color: #BDC0EC; color: black; border: 1px solid #808080; }"
                     "QPushButton:focus { border: 1px dotted black; }");
    // An auto-default button is the one Return and Enter press while it has focus.
    b->setAutoDefault(true);
    return b;
}

}  // namespace

TacticalReport::TacticalReport(Game& g, PictureStore& store, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), g_(g), store_(store) {
    setFixedSize(198, 105);
    setModal(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);

    auto* title = new QLabel("TACTICAL", this);
    title->setGeometry(34, 1, 131, 21);
    title->setAlignment(Qt::AlignCenter);
    title->setFont(fonts::font("Microstyle Bold Extended ATT", 15.75, true));
    title->setStyleSheet("color: white; background: black;");

    cmdMap_PrevShip = makeButton(this, "<SHIP", QRect(11, 27, 87, 17), 9.75);
    cmdMap_NextShip = makeButton(this, "SHIP>", QRect(99, 27, 87, 17), 9.75);
    cmdMap_Center = makeButton(this, "YOUR SHIP", QRect(11, 45, 175, 17), 9.75);
    cmdDone = makeButton(this, "DONE", QRect(11, 63, 175, 31), 12);
    // Tab cycles DONE, SHIP>, <SHIP, YOUR SHIP.
    setTabOrder(cmdDone, cmdMap_NextShip);
    setTabOrder(cmdMap_NextShip, cmdMap_PrevShip);
    setTabOrder(cmdMap_PrevShip, cmdMap_Center);
    // The title is raised above the buttons, which were created after it.
    title->raise();

    connect(cmdMap_NextShip, &QPushButton::clicked, this, [this] { nextShip(); });
    connect(cmdMap_PrevShip, &QPushButton::clicked, this, [this] { prevShip(); });
    connect(cmdMap_Center, &QPushButton::clicked, this, [this] { centerOnOwnShip(); });
    connect(cmdDone, &QPushButton::clicked, this, [this] { closeReport(true); });

    // Cursor position and middle-button state are read through these replaceable callables, which
    // tick() calls on every timeout.
    cursorPos = [] { return QCursor::pos(); };
    middleButtonDown = [] { return (QGuiApplication::mouseButtons() & Qt::MiddleButton) != 0; };
    timer_ = new QTimer(this);
    // Every 15 ms the timer runs tick(), which does nothing until load() has set loaded_.
    timer_->setInterval(15);
    connect(timer_, &QTimer::timeout, this, [this] { tick(); });
}

TacticalReport::~TacticalReport() = default;

void TacticalReport::run() {
    load();
    timer_->start();
    // exec() blocks until DONE, F4 or Space accepts the dialog; the timer runs only for that span.
    exec();
    timer_->stop();
    // closeReport has normally unloaded already, so this only catches an exec() that ended some
    // other way.
    if (loaded_) unload();
}

void TacticalReport::load() {
    // The fixed 198 x 105 size puts the dialog flush against the bottom-right corner.
    move(g_.iScreenWidthPx - 198, g_.iScreenHeightPx - 105);
    byTargetID = g_.Ships.at(g_.byTacticalShip).ScannerTargetID;
    bySavedZoomX = g_.byMapScaleX;
    bySavedZoomY = g_.byMapScaleY;
    // The saved zoom comes back in unload(); every DrawScreen in between draws at 15 x 17.
    g_.byMapScaleX = 15;
    g_.byMapScaleY = 17;
    map_ = std::make_unique<TacticalMap>(g_, store_);
    map_->Load();
    map_->showFullScreen();
    // The report stays above the map window it opened.
    winId();
    if (windowHandle() && map_->windowHandle()) windowHandle()->setTransientParent(map_->windowHandle());
    // Set before the first draw, so tick() may scroll from the first timeout on.
    loaded_ = true;
    subCenterOnTarget();
    DrawScreen();
    // DONE gets the focus, so Return closes the report straight away.
    cmdDone->setFocus();
}

void TacticalReport::subCenterOnTarget() {
    // Centring and highlighting go together, so the map shows the examined ship marked.
    g_.Ships.at(byTargetID).CenterMapOnThisShip();
    g_.byTacticalHighlightShip = byTargetID;
}

void TacticalReport::DrawScreen() {
    if (!map_) return;
    byViewShipID = g_.byTacticalShip;
    const uint8_t v = g_.byTacticalShip, t = byTargetID;
    ShipClass& V = g_.Ships.at(v);
    ShipClass& T = g_.Ships.at(t);
    byRange = modAssessments::fnGetRange(g_, v, t);
    byTargetArc = modAssessments::fnGetArcCode(g_, v, t);
    byOwnArcFromTarget = modAssessments::fnGetArcCode(g_, t, v);
    // Shield facings count from 1. Subtracting 1 gives an index, passed through num::wrapU8, and
    // the screen adds 1 back when printing.
    byTargetShieldIdx = num::wrapU8(modAssessments::fnGetShieldFacing(g_, v, t) - 1);
    byOwnShieldIdx = num::wrapU8(modAssessments::fnGetShieldFacing(g_, t, v) - 1);
    // The same pixel rule as the map's pxOf and pyOf, so the line endpoints land on the ships' hex
    // centres.
    auto pixel = [&](int16_t pos, uint8_t scale, int16_t offset, int16_t origin) {
        return num::wrapI16(int64_t{num::wrapI16(int64_t{pos} * scale)} + offset + origin);
    };
    iOwnX = pixel(V.Xpos, g_.byMapScaleX, g_.iMapOffsetX, g_.iMapOriginX);
    iOwnY = pixel(V.Ypos, g_.byMapScaleY, g_.iMapOffsetY, g_.iMapOriginY);
    iTargetX = pixel(T.Xpos, g_.byMapScaleX, g_.iMapOffsetX, g_.iMapOriginX);
    iTargetY = pixel(T.Ypos, g_.byMapScaleY, g_.iMapOffsetY, g_.iMapOriginY);

    map_->PrepareBuffer(iOwnX, iOwnY, iTargetX, iTargetY);
    TacticalBuffer& buf = map_->buffer();
    TextCursor& cur = buf.cursor();
    // Only text is printed over the map part from here on.
    std::optional<TextCursor::Session> printing(std::in_place, cur);
    auto at = [&](double x, const QString& text, const QColor& colour) {
        cur.x = x;
        cur.colour = colour;
        cur.print(text);
    };
    auto num = [](long long n) { return TextCursor::number(n); };
    auto str = [](const std::string& s) { return QString::fromStdString(s); };

    // The examined ship's facts beside it.
    buf.setFontSize(10);
    // The facts sit 47 pixels right of the target, with values in a second column 150 pixels
    // further on. The class name starts 4 pixels in, like the moves row.
    const double X0 = iTargetX + 47, X1 = X0 + 150;
    cur.x = X0;
    cur.y = iTargetY - 40;
    cur.colour = kYellow;
    cur.print(str(T.ShipName));
    cur.newLine();
    at(X0, "CLASSIFICATION", kGreen);
    at(X1 + 4, str(T.ClassName), kGreen);
    cur.newLine();
    if (g_.ScenarioData.isUnique(t)) {
        at(X1, "<Unique>", kGreen);
        cur.newLine();
    }
    if (g_.ScenarioData.isPrimary(t)) {
        at(X1, "<Primary>", kGreen);
        cur.newLine();
    }
    at(X0, "HEADING", kGreen);
    at(X1, num(T.Facing), kGreen);
    cur.newLine();
    at(X0, "MOVEMENT", kGreen);
    at(X1, num(T.MovementPoints), kGreen);
    cur.newLine();
    at(X0, "MOVES PER PHASE", kGreen);
    cur.x = X1 + 4;
    // Past phases show "X ". During game stage 2 the current and later phases show their moves;
    // otherwise the current phase is also marked "X ". Each number starts 4 pixels left of the
    // running position, so a number that comes first lands in column X1.
    for (int i = 0; i <= g_.byLastPhase; ++i) {
        const auto moves = T.GetMovesForPhase(static_cast<int16_t>(i));
        if (i < g_.iCurPhase) {
            cur.print("X ");
        } else if (g_.byGameStage == 2) {
            cur.x -= 4;
            cur.print(num(moves));
        } else if (i == g_.iCurPhase) {
            cur.print("X ");
        } else {
            cur.x -= 4;
            cur.print(num(moves));
        }
    }
    cur.newLine();
    at(X0, "RANGE", kGreen);
    at(X1, num(byRange), kGreen);
    cur.newLine();

    // Offensive assessment.
    cur.x = 18;
    // The assessment text restarts at the top of the screen, whatever line the target's facts
    // ended on.
    cur.y = 0;
    cur.colour = kWhite;
    buf.setFontSize(11);
    cur.print("OFFENSIVE ASSESSMENT");
    cur.newLine();
    buf.setFontSize(9);
    cur.newLine();
    at(18, str(V.ShipName), kWhite);
    cur.newLine();
    const int casualtyMod = V.DetermineCasualtyTHModifier();
    at(18, "Casualty Modifer", kAmber);
    at(198, "- " + QString::number(casualtyMod) + "%", kRed);
    cur.newLine();
    at(18, "Helmsman Modifer", kAmber);
    at(196, "+" + QString::number(V.SkillBonus_HelmMod) + "%", kRed);
    cur.newLine();
    const int attackerSpeed = modAssessments::fnGetAttackerSpeedMod(g_, v, t);
    const int targetSpeed = modAssessments::fnGetTargetSpeedMod(g_, v, t);
    // Each speed line appears only when its option is on; the total needs both options.
    if (g_.optTHModAttackerSpeed) {
        at(18, "Speed Modifer", kAmber);
        at(198, QString::number(attackerSpeed) + "%", kRed);
        cur.newLine();
    }
    if (g_.optTHModTargetSpeed) {
        at(18, "Target Speed Mod", kAmber);
        at(198, QString::number(targetSpeed) + "%", kRed);
        cur.newLine();
        if (g_.optTHModAttackerSpeed) {
            at(18, "TOTAL TH MOD", kAmber);
            // Example: helm +5, speed -10, target speed -5 and casualty 10 print "-20%".
            at(198, QString::number(V.SkillBonus_HelmMod + attackerSpeed + targetSpeed - casualtyMod) + "%", kRed);
            cur.newLine();
        }
    }
    cur.newLine();
    at(18, "Weapon", kAmber);
    at(115, "Arc", kAmber);
    at(163, "%TH", kAmber);
    at(208, "Dam", kAmber);
    cur.newLine();
    for (uint8_t i = 0; i < std::min<uint8_t>(V.Beams, 16); ++i) {
        // Red when the beam's arc bits overlap the arc the target lies in, dark red otherwise.
        // Grey overrides both for an unpowered beam or one of status 2 or more.
        QColor c = (V.GetBeamArc(i) & byTargetArc) ? kRed : kDarkRed;
        if (V.GetCurBeamPwr(i) == 0 || V.GetbyStatus_Beam(i) >= 2) c = kGrey;
        at(18, "Beam " + QString::number(i + 1), c);
        at(115, arcLetters(V.GetBeamArc(i)), c);
        at(163, QString::number(modAssessments::fnGetChanceToHit(g_, v, t, V.GetBeamAcc(i), V.GetbyStatus_Beam(i))) + "%", c);
        // The shown damage is the current power plus the range bonus at byRange.
        at(208, num(V.GetCurBeamPwr(i) + modAssessments::fnGetBeamRangeBonus(g_, v, i, byRange)), c);
        cur.newLine();
    }
    cur.newLine();
    for (uint8_t i = 0; i < std::min<uint8_t>(V.Torps, 16); ++i) {
        QColor c = (V.GetTorpArc(i) & byTargetArc) ? kRed : kDarkRed;
        if (V.GetCurTorpPwr(i) == 0 || V.GetbyStatus_Torp(i) >= 2) c = kGrey;
        at(18, "Torpedo " + QString::number(i + 1), c);
        at(115, arcLetters(V.GetTorpArc(i)), c);
        at(163, QString::number(modAssessments::fnGetChanceToHit(g_, v, t, V.GetTorpAcc(i), V.GetbyStatus_Torp(i))) + "%", c);
        at(208, num(V.GetTorpDam(i)), c);
        cur.newLine();
    }
    cur.newLine();
    // Rounded so the next block starts on a whole pixel row.
    cur.y = std::nearbyint(cur.y);
    at(18, str(T.ShipName), kWhite);
    cur.newLine();
    at(18, "Damage Chart", kAmber);
    at(143, chartLetter(T.DamageChart), kRed);
    cur.newLine();
    at(18, "Target Shield", kAmber);
    at(138, num(byTargetShieldIdx + 1), kRed);
    cur.newLine();
    cur.newLine();
    at(18, "Target Sub-Systems", kAmber);
    cur.newLine();
    // Rows for the target's chart and the shield it turns to the viewer, at x 18 from the cursor's
    // current line; the buffer ignores the y argument.
    buf.subPrintDamageChartAtLocation(T.DamageChart, static_cast<uint8_t>(byTargetShieldIdx + 1), 18,
                                      static_cast<int16_t>(cur.y));

    // Threat assessment.
    const double C = g_.iScreenWidthPx - 250;
    cur.colour = kWhite;
    cur.x = C;
    cur.y = 0;
    buf.setFontSize(11);
    cur.print("THREAT ASSESSMENT");
    cur.newLine();
    buf.setFontSize(9);
    cur.newLine();
    at(C, str(T.ShipName), kWhite);
    cur.newLine();
    cur.colour = kAmber;
    cur.x = C;
    // An unarmed target ends the threat column at this line, which also skips the viewing ship's
    // exposed-systems block.
    if (T.Beams + T.Torps == 0) {
        cur.print("[Enemy is unarmed]");
    } else {
        cur.print("Bearing Arcs");
        at(C + 193, arcLetters(byOwnArcFromTarget), kRed);
        cur.newLine();
        cur.newLine();
        at(C, "Weapon", kAmber);
        at(C + 97, "Arc", kAmber);
        at(C + 145, "%TH", kAmber);
        at(C + 190, "Max", kAmber);
        cur.newLine();
        // One weapon's row; `maxOf` gives the last column of a weapon not yet fired.
        const auto weaponRow = [&](const QString& name, bool fired, uint8_t arc, uint8_t acc, const auto& maxOf) {
            // Fired weapons are grey. Otherwise a weapon is red when its arc includes the arc the
            // viewer lies in as seen from the target, and dark red when it does not.
            const QColor c = fired ? kGrey : (arc & byOwnArcFromTarget) ? kRed : kDarkRed;
            at(C, name, c);
            at(C + 97, arcLetters(arc), c);
            at(C + 145, QString::number(modAssessments::fnGetChartToHit(g_, t, v, acc)) + "%", c);
            if (fired) at(C + 187, "FIRED", c);
            else at(C + 190, num(maxOf()), c);
            cur.newLine();
        };
        for (uint8_t i = 0; i < std::min<uint8_t>(T.Beams, 16); ++i)
            weaponRow("Beam " + QString::number(i + 1), t < 21 && i < 17 && g_.bBeamFired[t][i], T.GetBeamArc(i),
                      T.GetBeamAcc(i),
                      [&] { return T.GetBeamMaxPwr(i) + modAssessments::fnGetBeamRangeBonus(g_, t, i, byRange); });
        cur.newLine();
        for (uint8_t i = 0; i < std::min<uint8_t>(T.Torps, 16); ++i)
            weaponRow("Torpedo " + QString::number(i + 1), t < 21 && i < 17 && g_.bTorpFired[t][i], T.GetTorpArc(i),
                      T.GetTorpAcc(i), [&] { return T.GetTorpDam(i); });
        cur.newLine();
        cur.y = std::nearbyint(cur.y);
        at(C, str(V.ShipName), kWhite);
        cur.newLine();
        at(C, "Damage Chart", kAmber);
        at(C + 150, chartLetter(V.DamageChart), kRed);
        cur.newLine();
        at(C, "Exposed Shield", kAmber);
        at(C + 145, num(byOwnShieldIdx + 1), kRed);
        cur.newLine();
        cur.newLine();
        at(C, "Exposed Sub-Systems", kAmber);
        cur.newLine();
        buf.subPrintDamageChartAtLocation(V.DamageChart, static_cast<uint8_t>(byOwnShieldIdx + 1),
                                          static_cast<int16_t>(C), static_cast<int16_t>(cur.y));
    }

    // The print session ends before the flip, so the window receives the finished text.
    printing.reset();
    map_->FlipBuffer();
}

void TacticalReport::nextShip() {
    // The sound plays before the empty check, so a click with no ships still sounds.
    modMainModule::subPlayButtonSound(g_, byViewShipID);
    const int n = g_.byNumShips;
    if (n == 0) return;
    const ShipClass& view = g_.Ships.at(byViewShipID);
    // One full cycle at most: with no ship to stop at, the examined ship stays.
    uint8_t id = byTargetID;
    for (int step = 0; step < n; ++step) {
        // Example: with 4 ships and target 3, the loop tries 0, 1, 2 and finally 3 itself.
        id = id >= n - 1 ? 0 : static_cast<uint8_t>(id + 1);
        const ShipClass& s = g_.Ships[id];
        // A candidate must be on another side than the viewing ship, must not be the viewer and
        // must have Status 0.
        if (s.Side != view.Side && id != byViewShipID && s.Status == 0) {
            byTargetID = id;
            break;
        }
    }
    // Runs even when no candidate was found, recentring on the unchanged target.
    subCenterOnTarget();
    DrawScreen();
}

void TacticalReport::prevShip() {
    modMainModule::subPlayButtonSound(g_, byViewShipID);
    const int n = g_.byNumShips;
    if (n == 0) return;
    const ShipClass& view = g_.Ships.at(byViewShipID);
    uint8_t id = byTargetID;
    for (int step = 0; step < n; ++step) {
        id = id == 0 ? static_cast<uint8_t>(n - 1) : static_cast<uint8_t>(id - 1);
        // Stepping back tests only side and identity, whatever the ship's Status.
        if (g_.Ships[id].Side != view.Side && id != byViewShipID) {
            byTargetID = id;
            break;
        }
    }
    subCenterOnTarget();
    DrawScreen();
}

void TacticalReport::centerOnOwnShip() {
    // Recentres on the viewing ship without changing the examined target or its highlight.
    g_.Ships.at(g_.byTacticalShip).CenterMapOnThisShip();
    DrawScreen();
}

void TacticalReport::tick() {
    if (!loaded_ || !isVisible()) return;
    const QPoint p = cursorPos();
    const int W = g_.iScreenWidthPx, H = g_.iScreenHeightPx;
    // Only the exact edge pixel scrolls. Each edge moves the offset 7 pixels and redraws, so a
    // cursor in a corner redraws twice per tick. The left and top edges increase the offset.
    if (p.x() == 0) {
        g_.iMapOffsetX = num::wrapI16(g_.iMapOffsetX + 7);
        DrawScreen();
    }
    if (p.x() == W - 1) {
        g_.iMapOffsetX = num::wrapI16(g_.iMapOffsetX - 7);
        DrawScreen();
    }
    if (p.y() == 0) {
        g_.iMapOffsetY = num::wrapI16(g_.iMapOffsetY + 7);
        DrawScreen();
    }
    if (p.y() == H - 1) {
        g_.iMapOffsetY = num::wrapI16(g_.iMapOffsetY - 7);
        DrawScreen();
    }
    // While the middle button is held, the map recentres on the viewing ship on every tick.
    if (middleButtonDown()) {
        g_.Ships.at(g_.byTacticalShip).CenterMapOnThisShip();
        DrawScreen();
    }
}

void TacticalReport::keyPressEvent(QKeyEvent* event) {
    // A focused button takes the keys: Space and Enter press it, the others do nothing.
    QWidget* focus = focusWidget();
    const bool buttonFocused =
        focus == cmdDone || focus == cmdMap_NextShip || focus == cmdMap_PrevShip || focus == cmdMap_Center;
    if (buttonFocused) {
        // Return and Enter go to QDialog, which presses the focused auto-default button. Any other
        // key is swallowed, so the shortcuts below never fire while a button has focus.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) QDialog::keyPressEvent(event);
        else event->accept();
        return;
    }
    event->accept();
    // Without a focused button, every key plays the button sound, shortcut or not.
    modMainModule::subPlayButtonSound(g_, g_.byTacticalShip);
    switch (event->key()) {
        case Qt::Key_Escape:
            g_.screens().Options();
            DrawScreen();  // what the options screen changed shows at once
            break;
        case Qt::Key_C:
            g_.Ships.at(g_.byTacticalShip).CenterMapOnThisShip();
            DrawScreen();
            break;
        case Qt::Key_F4:
        case Qt::Key_Space:
            // No second sound here: it was played above.
            closeReport(false);
            break;
        default: break;
    }
}

void TacticalReport::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter p(this);
    // A 5-pixel grey frame, drawn over the black background after the base paint.
    p.setPen(QPen(QColor(0x80, 0x80, 0x80), 5));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(3, 12, 192, 89));
}

void TacticalReport::closeEvent(QCloseEvent* event) {
    // Only DONE, F4 and Space end the report: a close from outside changes nothing.
    if (loaded_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TacticalReport::closeReport(bool sound) {
    if (sound) modMainModule::subPlayButtonSound(g_, g_.byTacticalShip);
    // Unloading before accept() leaves loaded_ false, so run() finds nothing left to unload once
    // exec() returns.
    unload();
    accept();
}

void TacticalReport::unload() {
    // Guarded, so a second call does nothing.
    if (!loaded_) return;
    loaded_ = false;
    timer_->stop();
    // The zoom is restored first, so the recentring below runs with the restored zoom in the Game.
    g_.byMapScaleY = bySavedZoomY;
    g_.byMapScaleX = bySavedZoomX;
    g_.Ships.at(g_.byTacticalShip).CenterMapOnThisShip();
    // 99 lies outside the at most 20 slots PrepareBuffer draws, so no ship matches the highlight.
    g_.byTacticalHighlightShip = 99;
    if (map_) {
        // The transient link is cut before the map window is destroyed.
        if (windowHandle()) windowHandle()->setTransientParent(nullptr);
        map_->hide();
        map_.reset();
    }
    // The main map shows the restored view, and any option changed meanwhile,
    // as soon as the report is gone, whoever opened it.
    g_.map().CustomRefresh();
}
