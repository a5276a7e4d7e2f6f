/*
 * Fills the shared status page with one ship as the viewer, g_.byScannerShip, knows it. Each group
 * of values (shields, hull, crew, engines, systems, beams, torpedoes) is shown live only where the
 * Game's bKnows*[viewer][target] flag is set; otherwise the iLastKnown* value in grey or "UNKNOWN"
 * is shown. Activate picks the viewer's current sensor target and SetupScreen repaints everything
 * for byScannerTargetShip. PREVIOUS and NEXT change only that index and repaint, while SET AS
 * SENSOR TARGET clears the viewer's knowledge of its old target and writes the new one into the
 * viewer's ship. Ship indices at or above kTableSize are refused before any table is read.
 */
#include "app/screens/sensors_report.h"

#include <QStyleOptionButton>
#include <QStylePainter>

#include "app/kit/colour.h"
#include "app/kit/fonts.h"
#include "app/kit/key_preview.h"
#include "app/kit/widgets.h"
#include "rules/numeric.h"
#include "game/game.h"
#include "shell/sensors.h"
#include "shell/sounds.h"

using namespace modFormsShared;

namespace {

const QColor kButtonFace = colourFromBgr(0xECC0BD);
const QColor kDarkRed = colourFromBgr(0xBD);
const QColor kMagenta = colourFromBgr(0xFF00FF);
// Bound on every ship index used here with g_.Ships and the knowledge tables.
constexpr int kTableSize = 21;

QFont mbe(double points) { return fonts::font(fonts::kTitle, points, true); }

// Returns 0 for a whole of 0 instead of dividing; otherwise it rounds, so 37 of 80 is 46.25 and
// gives 46.
int percentOf(int part, int whole) {
    if (whole == 0) return 0;
    return static_cast<int>(num::roundToInt(static_cast<double>(part) * 100.0 / whole));
}

// A last-known percentage stands on the purple panel, where the grey of the
// other last-known values cannot be read: a light cyan that reaches 4.5:1 there
// and is told at a glance from the white of a value known now.
const QColor kLastKnownOnPanel(96, 255, 255);

// Superstructure or engines: the true values when known, else the last-known value in grey
// with its percentage in the last-known colour.
void showValue(QLabel* meter, QLabel* cur, QLabel* max, QLabel* percent, bool known, int value, int lastKnown,
               int maximum) {
    // Live values paint the meter green, then yellow below 100% and dark red below 50%; 30 of 80
    // is 37.5, which rounds to 38 and paints dark red. The meter stays empty when the value is 0
    // or less.
    if (known) {
        setForeColour(meter, green());
        setForeColour(cur, Qt::white);
        setForeColour(percent, Qt::white);
        cur->setText(QString::number(value));
        max->setText("/" + QString::number(maximum));
        const int r = percentOf(value, maximum);
        meter->setText(value > 0 ? bars(r) : QString());
        percent->setText(QString::number(r) + "%");
        if (r < 100) setForeColour(meter, yellow());
        if (r < 50) setForeColour(meter, kDarkRed);
    } else {
        setForeColour(meter, grey());
        setForeColour(cur, grey());
        setForeColour(percent, kLastKnownOnPanel);
        cur->setText(QString::number(lastKnown));
        max->setText("/" + QString::number(maximum));
        const int r = percentOf(lastKnown, maximum);
        meter->setText(lastKnown > 0 ? bars(r) : QString());
        percent->setText(QString::number(r) + "%");
    }
}

}  // namespace

// ---- SensorsReportScreen -------------------------------------------------------------

SensorsReportScreen::SensorsReportScreen(Game& g, const PictureStore* pictures, QWidget* parent)
    : StatusPage(g, pictures, "SENSORS", QRect(775, 0, 216, 32), "TACTICAL", QRect(543, 715, 84, 26), parent) {
    setObjectName("dlgScannersReport");
    surface_.ForeColor = Qt::black;

    // WrapButton allows the long caption to wrap within the tall button.
    cmdTargetIndicator = new WrapButton("SET AS SENSOR TARGET", this);
    widgets::place(cmdTargetIndicator, 877, 260, 120, 343);
    // Its colour is the message ("LOCKED" in red), enabled or not.
    widgets::markStatusFace(cmdTargetIndicator);
    cmdPrevious = new QPushButton("PREVIOUS", this);
    widgets::place(cmdPrevious, 877, 605, 120, 31);
    cmdNext = new QPushButton("NEXT", this);
    widgets::place(cmdNext, 877, 638, 120, 31);
    cmdDone = new QPushButton("DONE", this);
    widgets::place(cmdDone, 877, 671, 120, 77);
    for (QPushButton* b : {cmdPrevious, cmdNext, cmdDone}) widgets::styleButton(b, kButtonFace, mbe(12));
    // Only the starting face: SetupScreen sets caption, face and enabled state again on every
    // fill.
    setIndicator("SET AS SENSOR TARGET", kButtonFace, true);

    connect(cmdTargetIndicator, &QPushButton::clicked, this, &SensorsReportScreen::onSetTarget);
    connect(cmdNext, &QPushButton::clicked, this, [this] { step(+1); });
    connect(cmdPrevious, &QPushButton::clicked, this, [this] { step(-1); });
    connect(cmdDone, &QPushButton::clicked, this, &SensorsReportScreen::onDone);

    // The report sees every key before the button that has the focus.
    preview_ = new KeyPreview(this, [this](int keyCode, int) { return previewKey(keyCode); });
}

// The viewer is read from the Game each time, so it follows changes to byScannerShip.
uint8_t SensorsReportScreen::viewer() const { return g_.byScannerShip; }

// Read back from the button's faceColour property, so it reflects whatever setIndicator styled
// last.
QColor SensorsReportScreen::targetIndicatorColour() const {
    return cmdTargetIndicator->property("faceColour").value<QColor>();
}

void SensorsReportScreen::setIndicator(const QString& caption, const QColor& face, bool enabled) {
    cmdTargetIndicator->setText(caption);
    cmdTargetIndicator->setEnabled(enabled);
    widgets::styleButton(cmdTargetIndicator, face, mbe(12));
}

void SensorsReportScreen::run() {
    // Does nothing for an out-of-range viewer; otherwise it fills the page before the modal loop
    // starts.
    if (viewer() >= kTableSize) return;
    centreOnDisplay();
    Activate();
    exec();
}

void SensorsReportScreen::Activate() {
    const uint8_t v = viewer();
    if (v >= kTableSize) return;
    // The page opens on the viewer's current target; an index outside the tables falls back to the
    // viewer itself.
    byScannerTargetShip = g_.Ships[v].ScannerTargetID;
    // A target outside the tables shows the viewer itself.
    if (byScannerTargetShip >= kTableSize) byScannerTargetShip = v;
    // This screen's rows start 20 pixels below the TYPE head, while the repair screen uses 19; the
    // global is shared, so it is set on each activation.
    iWeaponRowTop = static_cast<int16_t>(c_.labHeader_BeamType->y() + 20);
    SetupScreen();
}

void SensorsReportScreen::SetupScreen() {
    const uint8_t v = viewer(), t = byScannerTargetShip;
    // Both the viewer and the shown ship must index the tables; otherwise the page is left as it
    // was.
    if (v >= kTableSize || t >= kTableSize) return;
    const ShipClass& viewerShip = g_.Ships[v];
    const ShipClass& s = g_.Ships[t];

    subSetupStatusHeader(g_, c_, t);

    // The current target shows a red, disabled LOCKED. A ship on the viewer's side, including the
    // viewer itself, shows a disabled FRIEND. Any other ship can be made the target.
    if (t == viewerShip.ScannerTargetID)
        setIndicator("LOCKED", red(), false);
    else if (s.Side == viewerShip.Side)
        setIndicator("FRIEND", kButtonFace, false);
    else
        setIndicator("SET AS SENSOR TARGET", kButtonFace, true);

    // Shields.
    if (g_.bKnowsShields[v][t]) {
        for (int i = 0; i < 6; ++i) {
            const auto k = static_cast<uint8_t>(i);
            c_.ShieldLabel[i]->setText(QString::number(s.GetShield(k)));
            setForeColour(c_.ShieldLabel[i], paleYellow());
            // Status 1 or any unlisted value reaches default and leaves the status label
            // unchanged.
            switch (s.GetbyStatus_ShieldGenerator(k)) {
            case 0:
                c_.labShieldStatus[i]->setText("OPERATIONAL");
                setForeColour(c_.labShieldStatus[i], green());
                break;
            case 2:
                c_.labShieldStatus[i]->setText("DAMAGED");
                setForeColour(c_.labShieldStatus[i], orange());
                break;
            case 3:
                c_.labShieldStatus[i]->setText("INOPERATIVE");
                setForeColour(c_.labShieldStatus[i], red());
                break;
            default: break;
            }
        }
    } else {
        for (int i = 0; i < 6; ++i) {
            c_.ShieldLabel[i]->setText("---");
            c_.labShieldStatus[i]->setText("UNKNOWN");
            setForeColour(c_.ShieldLabel[i], grey());
            setForeColour(c_.labShieldStatus[i], grey());
        }
    }

    showValue(c_.labHullMeter, c_.CurHullLabel, c_.MaxHullLabel, c_.labHullPercent, g_.bKnowsHull[v][t], s.CurHull,
              g_.iLastKnownHull[v][t], s.MaxHull);

    if (g_.bKnowsCrew[v][t]) {
        // Crew is shown as Crew minus Casualties with a percent sign and as that many bars; 100
        // less 35 gives 65 yellow bars.
        const int crew = int{s.Crew} - s.Casualties;
        setForeColour(c_.labCrewMeter, green());
        setForeColour(c_.CurCrewLabel, Qt::white);
        c_.CurCrewLabel->setText(QString::number(crew) + "%");
        c_.labCrewMeter->setText(crew > 0 ? bars(crew) : QString());
        if (crew < 100) setForeColour(c_.labCrewMeter, yellow());
        if (crew < 50) setForeColour(c_.labCrewMeter, kDarkRed);
    } else {
        // The last-known crew figure is shown without grading the meter colour.
        const int crew = g_.iLastKnownCrew[v][t];
        setForeColour(c_.labCrewMeter, grey());
        setForeColour(c_.CurCrewLabel, kLastKnownOnPanel);
        c_.CurCrewLabel->setText(QString::number(crew) + "%");
        c_.labCrewMeter->setText(crew > 0 ? bars(crew) : QString());
    }

    showValue(c_.labEnginesMeter, c_.CurPwrLabel, c_.MaxPwrLabel, c_.labEnginesPercent, g_.bKnowsPower[v][t],
              s.CurPower, g_.iLastKnownPower[v][t], s.MaxPower);

    // Known systems are coloured by status and times hit; unknown ones all turn grey.
    if (g_.bKnowsSystems[v][t]) {
        subColorSystemShapes(g_, c_, t);
    } else {
        for (ShapeBox* b : {c_.shpSensors, c_.shpCommunications, c_.shpSPG, c_.shpWPG, c_.shpMPC})
            b->setFillColour(grey());
    }

    // The printed tables. The legend is printed in the text colour of the tables.
    surface_.Cls();
    surface_.ForeColor = paleYellow();
    // The legend is printed first, then the type and arc rows; the power and status columns follow
    // below only where known.
    subPrintMountedWeaponTypes(g_, c_, t);
    subPrintBeamRows(g_, c_, t);
    subPrintTorpRows(g_, c_, t);

    // Row i prints at i x 20 + iWeaponRowTop. Known power is printed in magenta and the status
    // word in its own colour; unknown values show "?" and "UNKNOWN" in grey. The pen goes back to
    // pale yellow so later text keeps the tables' colour.
    auto weaponColumns = [this](bool known, QLabel* powerHead, QLabel* statusHead, int i, int power, uint8_t status) {
        const int y = i * 20 + iWeaponRowTop;
        if (known) {
            surface_.ForeColor = kMagenta;
            printInColumn(c_, powerHead, y, TextCursor::number(power), true);
            surface_.setPos(statusHead->x(), y);
            subPrintStatusWord(surface_, status, columnRoom(c_, statusHead));
        } else {
            surface_.ForeColor = grey();
            printInColumn(c_, powerHead, y, "?", true);
            printInColumn(c_, statusHead, y, "UNKNOWN", true);
        }
        surface_.ForeColor = paleYellow();
    };
    for (int i = 0; i < 16; ++i) {
        const auto k = static_cast<uint8_t>(i);
        if (s.GetBeamMaxPwr(k) != 0)
            weaponColumns(g_.bKnowsBeams[v][t], c_.labHeader_BeamMax, c_.labHeader_BeamStatus, i, s.GetCurBeamPwr(k),
                          s.GetbyStatus_Beam(k));
    }
    for (int i = 0; i < 16; ++i) {
        const auto k = static_cast<uint8_t>(i);
        // Torpedo slots are taken to exist by a non-zero arc, the same test subPrintTorpRows uses,
        // so these columns line up with the printed rows.
        if (s.GetTorpArc(k) != 0)
            weaponColumns(g_.bKnowsTorps[v][t], c_.labHeader_TorpPwr, c_.labHeader_TorpStatus, i, s.GetCurTorpPwr(k),
                          s.GetbyStatus_Torp(k));
    }
    update();
}

void SensorsReportScreen::onSetTarget() {
    const uint8_t v = viewer();
    if (v >= kTableSize) return;
    modMainModule::subPlayButtonSound(g_, v);
    // The scanned values are updated before the old target's knowledge flags are cleared below.
    modMainModule::subUpdateScannedValues(g_, v);
    ShipClass& viewerShip = g_.Ships[v];
    const uint8_t o = viewerShip.ScannerTargetID;
    // An old target outside the tables means there is no target, so nothing is forgotten.
    if (o < kTableSize) {
        g_.bKnowsShields[v][o] = false;
        g_.bKnowsBeams[v][o] = false;
        g_.bKnowsTorps[v][o] = false;
        g_.bKnowsPower[v][o] = false;
        g_.bKnowsHull[v][o] = false;
        g_.bKnowsSystems[v][o] = false;
        g_.bKnowsCrew[v][o] = false;
    }
    // After this the shown ship equals the target, so SetupScreen shows it as LOCKED.
    viewerShip.ScannerTargetID = byScannerTargetShip;
    SetupScreen();
}

void SensorsReportScreen::step(int direction) {
    const uint8_t v = viewer();
    if (v >= kTableSize) return;
    modMainModule::subPlayButtonSound(g_, v);
    // Only used slots are searched, capped at the table size.
    const int n = std::min<int>(g_.byNumShips, kTableSize);
    int t = byScannerTargetShip;
    // One pass over the used slots at most; with no other ship in play the page stays.
    for (int k = 0; k < n; ++k) {
        // Wraps at both ends: with n = 5, t = 4 and direction +1 the next index is 0, and with t =
        // 0 and direction -1 it is 4.
        t = direction > 0 ? (t + 1 > n - 1 ? 0 : t + 1) : (t - 1 < 0 ? n - 1 : t - 1);
        // Only ships whose Status is 0 and that are not the viewer can be shown; if n steps find
        // none, byScannerTargetShip is unchanged.
        if (g_.Ships[t].Status == 0 && t != v) {
            byScannerTargetShip = static_cast<uint8_t>(t);
            break;
        }
    }
    SetupScreen();
}

void SensorsReportScreen::onDone() {
    modMainModule::subPlayButtonSound(g_, viewer());
    finish(0);
}

bool SensorsReportScreen::previewKey(int keyCode) {
    // Keys pass through while the report is not running or hidden; once running, a sound plays for
    // every key, even one not handled.
    if (!isRunning() || !isVisible()) return false;
    modMainModule::subPlayButtonSound(g_, viewer());
    // Key code 27 opens the options screen and, if the report is still running afterwards,
    // re-activates it, which returns the page to the viewer's current target.
    if (keyCode == 27) {
        g_.screens().Options();
        if (isRunning()) Activate();
        return true;
    }
    // Key codes 113 and 32 close the report like DONE, without the sound that onDone plays a
    // second time.
    if (keyCode == 113 || keyCode == 32) {
        finish(0);
        return true;
    }
    return false;
}
