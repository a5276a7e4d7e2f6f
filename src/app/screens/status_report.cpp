/*
 * Builds the fixed 1024 by 768 ship-status page and fills it from the game for one ship.
 * StatusPage creates every frame, label, meter and shield label once, and records the ones the
 * painters need in c_. The painters in modFormsShared then write captions and colours into those
 * controls, or print on surface_. paintEvent lays the steel frame, the shield diagram and the
 * surface image under the child controls. StatusReportScreen adds a DONE button, and its Activate
 * runs the painters in a fixed order for g_.byStatusReportShip: iWeaponRowTop is set first, and
 * the surface is cleared before any row is printed.
 */
#include "app/screens/status_report.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>

#include "app/kit/colour.h"
#include "app/kit/fonts.h"
#include "app/kit/widgets.h"
#include "game/game.h"
#include "shell/sounds.h"

using namespace modFormsShared;

namespace {

constexpr const char* kScreenFont = "Abadi MT Condensed Light";
const QColor kPanel = colourFromBgr(0x9F6060);
const QColor kButtonFace = colourFromBgr(0xECC0BD);

// The title font at `points`; almost every label on the page uses it, at sizes from 9 to 26.25.
QFont mbe(double points) { return fonts::font(fonts::kTitle, points, true); }

// Where the shield labels sit, by facing 1..6: value, status word, facing number.
constexpr int kShieldValue[6][2] = {{545, 469}, {656, 408}, {768, 468}, {766, 597}, {656, 657}, {546, 597}};
// These are top-left corners in page pixels, index 0 being facing 1; the labels placed there are
// 40x21 for values, 120x18 for status words and 50x30 for numbers.
constexpr int kShieldStatus[6][2] = {{499, 425}, {616, 375}, {735, 425}, {732, 648}, {617, 699}, {499, 647}};
constexpr int kShieldNumber[6][2] = {{582, 492}, {652, 453}, {720, 493}, {720, 566}, {653, 607}, {585, 568}};

}  // namespace

// ---- StatusPage ------------------------------------------------------------------

StatusPage::StatusPage(Game& g, const PictureStore* pictures, const QString& header, const QRect& headerPlace,
                       const QString& note, const QRect& notePlace, QWidget* parent)
    : ModalScreen(parent), g_(g) {
    setEndsOnlyThroughControls();
    setFixedSize(1024, 768);
    // The painters print on this page's own surface through c_, so the surface lives exactly as
    // long as the page.
    c_.surface = &surface_;
    c_.pictures = pictures;
    surface_.setFont(screenFont());

    const QColor white = Qt::white;
    const QColor pale = paleYellow();
    const QFont small = screenFont();
    // Labels made with onBlack get a black background; the others are transparent over the frame
    // and boxes.
    const auto onBlack = true;

    // Frames and boxes first: the labels lie over them.
    new ShapeBox(this, QRect(257, 96, 178, 23), kPanel);
    // An invalid fill with a grey 1-pixel border gives a frame only; the kPanel boxes beside these
    // frames are fills without a border.
    new ShapeBox(this, QRect(259, 127, 113, 20), QColor(), grey(), 1);
    new ShapeBox(this, QRect(372, 125, 62, 23), kPanel);
    new ShapeBox(this, QRect(259, 156, 113, 20), QColor(), grey(), 1);
    new ShapeBox(this, QRect(372, 154, 62, 23), kPanel);
    new ShapeBox(this, QRect(27, 261, 455, 36), QColor(), grey(), 3);
    new ShapeBox(this, QRect(264, 267, 50, 25), kPanel);
    new ShapeBox(this, QRect(490, 261, 380, 36), QColor(), grey(), 3);
    // The beam and torpedo frames are kept in c_ because printed rows end at the inner edge of
    // these frames when beamRowsRight or torpRowsRight is 0.
    c_.shpBox_Beam = new ShapeBox(this, QRect(27, 313, 223, 434), QColor(), grey(), 3);
    c_.shpBox_Torp = new ShapeBox(this, QRect(259, 313, 223, 434), QColor(), grey(), 3);
    new ShapeBox(this, QRect(491, 313, 378, 434), QColor(), grey(), 3);
    // Two-pixel-high grey fills, drawn as rules across the beam and torpedo frames at y 706, under
    // the legend heads.
    new ShapeBox(this, QRect(27, 706, 222, 2), grey());
    new ShapeBox(this, QRect(261, 706, 222, 2), grey());
    new ShapeBox(this, QRect(877, 261, 121, 486), kPanel);

    labScreenHeader = makeLabel(this, header, headerPlace, white, mbe(26.25), Qt::AlignCenter, onBlack);
    labScreenHeader->setObjectName("labScreenHeader");
    c_.ShipNameLabel = makeLabel(this, QString(), QRect(24, 35, 976, 30), pale, mbe(24), Qt::AlignLeft | Qt::AlignVCenter, onBlack);
    c_.ShipClassLabel = makeLabel(this, QString(), QRect(24, 63, 974, 25), pale, mbe(15.75), Qt::AlignLeft | Qt::AlignVCenter);

    int row = 0;
    // row indexes y, so the four heads land at 97, 126, 156 and 187; a zero-size place plus
    // adjustSize sizes each label to its text.
    for (const char* head : {"CREW", "SUPERSTRUCTURE", "ENGINES", "SYSTEMS"}) {
        const int y[] = {97, 126, 156, 187};
        auto* l = makeLabel(this, head, QRect(25, y[row++], 0, 0), white, mbe(14.25), Qt::AlignLeft | Qt::AlignTop, onBlack);
        l->adjustSize();
    }

    c_.CurCrewLabel = makeLabel(this, QString(), QRect(376, 96, 55, 23), white, mbe(9.75), Qt::AlignRight | Qt::AlignVCenter);
    c_.CurHullLabel = makeLabel(this, QString(), QRect(258, 126, 50, 21), pale, mbe(14.25), Qt::AlignRight | Qt::AlignVCenter);
    c_.MaxHullLabel = makeLabel(this, QString(), QRect(309, 126, 60, 21), white, mbe(14.25), Qt::AlignLeft | Qt::AlignVCenter);
    c_.labHullPercent = makeLabel(this, QString(), QRect(376, 126, 55, 23), white, mbe(9.75), Qt::AlignRight | Qt::AlignVCenter);
    c_.CurPwrLabel = makeLabel(this, QString(), QRect(258, 155, 50, 22), pale, mbe(14.25), Qt::AlignRight | Qt::AlignVCenter);
    c_.MaxPwrLabel = makeLabel(this, QString(), QRect(309, 155, 60, 21), white, mbe(14.25), Qt::AlignLeft | Qt::AlignVCenter);
    c_.labEnginesPercent = makeLabel(this, QString(), QRect(376, 154, 55, 23), white, mbe(9.75), Qt::AlignRight | Qt::AlignVCenter);

    // Each meter is a dark background bar run with the green meter at the same place, created
    // after it so it paints on top; at pitch 5.4, 540 pixels hold 100 bars.
    const int meterY[] = {93, 122, 151};
    QLabel** backing[] = {&c_.labCrewMeterBackground, &c_.labSuperstructureMeterBackground, &c_.labEngineMeterBackground};
    QLabel** meters[] = {&c_.labCrewMeter, &c_.labHullMeter, &c_.labEnginesMeter};
    for (int i = 0; i < 3; ++i) {
        auto* back = new MeterLabel(this, QRect(436, meterY[i], 540, 27), 5.4);
        setForeColour(back, colourFromBgr(0x404040));
        *backing[i] = back;
        auto* meter = new MeterLabel(this, QRect(436, meterY[i], 540, 27), 5.4);
        setForeColour(meter, green());
        *meters[i] = meter;
    }

    // Boxes start every 161 pixels and are 160 wide, except the last, which is 180 wide and so
    // ends at 996.
    const int boxX[] = {172, 333, 494, 655, 816};
    ShapeBox** boxes[] = {&c_.shpSensors, &c_.shpCommunications, &c_.shpSPG, &c_.shpWPG, &c_.shpMPC};
    const char* captions[] = {"SENSORS", "COMMUNICATIONS", "SHIELD\nPOWER GRID", "WEAPONRY\nPOWER GRID",
                              "MANEUVER\nPOWER CONVERTER"};
    for (int i = 0; i < 5; ++i) {
        const QRect r(boxX[i], 183, i == 4 ? 180 : 160, 29);
        *boxes[i] = new ShapeBox(this, r, green(), QColor(), 0, 8);
        auto* cap = makeLabel(this, captions[i], r, Qt::black, i == 0 ? mbe(12) : mbe(9.75), Qt::AlignCenter);
        // The caption covers the whole box, so it passes the mouse through to what lies under it.
        cap->setAttribute(Qt::WA_TransparentForMouseEvents);
        if (i > 0) {
            QFont f = cap->font();
            // setPixelSize replaces the 9.75-point size: 12 pixels for the one-line
            // COMMUNICATIONS, 11 for the three two-line captions.
            f.setPixelSize(i == 1 ? 12 : 11);
            cap->setFont(f);
        }
    }

    // Movement.
    makeLabel(this, "MOVEMENT", QRect(31, 250, 0, 0), white, mbe(14.25), Qt::AlignLeft, onBlack)->adjustSize();
    c_.MoveRatioLabel = makeLabel(this, QString(), QRect(35, 271, 186, 20), pale, mbe(9.75), Qt::AlignLeft | Qt::AlignVCenter);
    // MovementLabel sits exactly on the kPanel box at 264,267; the movement meter to its right
    // fits 26 bars at pitch 4 in 107 pixels.
    c_.MovementLabel = makeLabel(this, QString(), QRect(264, 267, 50, 25), white, mbe(11.25), Qt::AlignCenter);
    c_.labMovementMeter = new MeterLabel(this, QRect(318, 266, 107, 27), 4.0);
    setForeColour(c_.labMovementMeter, colourFromBgr(0x800080));

    // Beam table.
    auto head = [&](const QString& text, int x, int y) {
        auto* l = makeLabel(this, text, QRect(x, y, 0, 0), grey(), small, Qt::AlignLeft | Qt::AlignTop, onBlack);
        l->adjustSize();
        return l;
    };
    auto title = [&](const QString& text, int x, int y) {
        auto* l = makeLabel(this, text, QRect(x, y, 0, 0), white, mbe(14.25), Qt::AlignLeft | Qt::AlignTop, onBlack);
        l->adjustSize();
        return l;
    };
    c_.labBeamsHeader = title("BEAMS", 32, 303);
    // columnRoom and printInColumn measure columns by these heads, so their x order (34, 77, 127,
    // 167) sets each printed column's room.
    c_.labHeader_BeamMax = head("PWR", 34, 330);
    c_.labHeader_BeamType = head("TYPE", 77, 330);
    c_.labHeader_BeamArc = head("ARC", 127, 330);
    c_.labHeader_BeamStatus = head("STATUS", 167, 330);
    c_.labBeamType_Name = head("TYPE", 52, 690);
    c_.labBeamType_FC = head("FC", 96, 690);
    // The two-line legend heads start at 676, 14 pixels above the one-line heads at 690.
    c_.labBeamType_MaxPwr = head("MAX\nPWR", 126, 676);
    c_.labBeamType_DamageMods = head("DAM\n+3/+2/+1", 158, 676);
    c_.labBeamType_DamageMods->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    // Torpedo table.
    c_.labHeader_Torpedoes = title("TORPEDOES", 264, 303);
    c_.labHeader_TorpPwr = head("PWR", 268, 330);
    c_.labHeader_TorpType = head("TYPE", 311, 330);
    c_.labHeader_TorpArc = head("ARC", 361, 330);
    c_.labHeader_TorpStatus = head("STATUS", 401, 330);
    c_.labTorpType_Name = head("TYPE", 286, 690);
    c_.labTorpType_FC = head("FC", 330, 690);
    c_.labTorpType_PR = head("ARM\nPWR", 360, 676);
    c_.labTorpType_Damage = head("DAMAGE", 395, 691);

    // Shields.
    title("SHIELDS", 496, 303);
    c_.ShieldRatioLabel = makeLabel(this, QString(), QRect(499, 323, 250, 17), pale, mbe(9.75));
    c_.labShield_MaxPower = makeLabel(this, QString(), QRect(499, 338, 250, 17), pale, mbe(9.75));
    c_.labShield_MaxPoints = makeLabel(this, QString(), QRect(499, 354, 250, 17), pale, mbe(9.75));
    // The 71x71 picture is centred at 676.5,543.5, over the shield diagram's centre: 527 + 150 and
    // 389 + 154.5 give 677,543.5.
    c_.imgShieldBoxShip = new TransPicture(this, 641, 508, 71, 71);
    for (int i = 0; i < 6; ++i) {
        // The facing numbers are black and sit on the diagram's bands.
        labShieldHexNum[i] = makeLabel(this, QString::number(i + 1), QRect(kShieldNumber[i][0], kShieldNumber[i][1], 50, 30),
                                       Qt::black, mbe(18), Qt::AlignCenter);
        c_.ShieldLabel[i] = makeLabel(this, QString(), QRect(kShieldValue[i][0], kShieldValue[i][1], 40, 21), pale,
                                      mbe(14.25), Qt::AlignCenter);
        c_.labShieldStatus[i] = makeLabel(this, QString(), QRect(kShieldStatus[i][0], kShieldStatus[i][1], 120, 18), pale,
                                          mbe(9.75), Qt::AlignCenter);
    }
    // The caller's note text and place go to the bottom right, in white.
    makeLabel(this, note, notePlace, white, mbe(9), Qt::AlignCenter);

    // run recentres the page again, so a display size changed since construction is still used.
    centreOnDisplay();
}

QFont StatusPage::screenFont() { return fonts::font(kScreenFont, 9.75, true); }

// Centres the page within the game's display size in pixels.
void StatusPage::centreOnDisplay() { centreOn(g_.iScreenWidthPx, g_.iScreenHeightPx); }

QImage StatusPage::shieldDiagram() {
    // The diagram is drawn only on the first call and reused by every later paint.
    static const QImage diagram = [] {
        QImage img(300, 309, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        // The centre of the 300 by 309 image.
        const QPointF centre(150, 154.5);
        // A flat-topped hexagon of circumradius r, turned so an edge faces each shield.
        auto hexagon = [](const QPointF& at, double r) {
            QPolygonF poly;
            for (int k = 0; k < 6; ++k) {
                const double a = M_PI / 180.0 * (60.0 * k);
                poly << at + QPointF(r * std::cos(a), r * std::sin(a));
            }
            return poly;
        };
        const QColor band = colourFromBgr(0x9F6060);
        const double inner = 72, outer = 109;  // circumradii: the bands' middle lies under the facing numbers
        // Edge normals, shield 1 (fore-port) clockwise to 6 (aft-port).
        const double normals[6] = {-150, -90, -30, 30, 90, 150};
        for (int i = 0; i < 6; ++i) {
            const double a0 = M_PI / 180.0 * (normals[i] - 30), a1 = M_PI / 180.0 * (normals[i] + 30);
            QPolygonF seg;
            seg << centre + QPointF(inner * std::cos(a0), inner * std::sin(a0))
                << centre + QPointF(outer * std::cos(a0), outer * std::sin(a0))
                << centre + QPointF(outer * std::cos(a1), outer * std::sin(a1))
                << centre + QPointF(inner * std::cos(a1), inner * std::sin(a1));
            p.setPen(QPen(QColor(20, 20, 40), 3));
            p.setBrush(band);
            p.drawPolygon(seg);
            // The outlined hexagon beyond the band, around the shield's value.
            const double a = M_PI / 180.0 * normals[i];
            // For shield 2 this gives 677,416.5 on the page, the centre of its value label (656 +
            // 20, 408 + 10.5).
            const QPointF at = centre + QPointF(127 * std::cos(a), 127 * std::sin(a));
            p.setPen(QPen(QColor(150, 150, 200), 1.5));
            p.setBrush(QColor(12, 12, 30));
            p.drawPolygon(hexagon(at, 25));
        }
        p.setPen(QPen(QColor(150, 150, 200), 1.5));
        p.setBrush(Qt::black);
        // A radius of 68, just inside the inner band radius of 72, leaves a rim of the band
        // showing around the black centre the ship picture lies on.
        p.drawPolygon(hexagon(centre, inner - 4));
        return img;
    }();
    return diagram;
}

bool StatusPage::event(QEvent* e) {
    // Tooltip requests over a cut print are answered with its whole text; every other event goes
    // to the base class.
    if (surfaceToolTip(surface_, this, e)) return true;
    return ModalScreen::event(e);
}

void StatusPage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintScreenFrame(p, rect());
    // The surface image is drawn after the frame and diagram; the child controls paint above all
    // three.
    p.drawImage(527, 389, shieldDiagram());
    p.drawImage(0, 0, surface_.image());
}

// ---- StatusReportScreen ------------------------------------------------------------

StatusReportScreen::StatusReportScreen(Game& g, const PictureStore* pictures, QWidget* parent)
    : StatusPage(g, pictures, "STATUS REPORT", QRect(612, -1, 376, 32), "SENSORS", QRect(791, 706, 85, 27), parent) {
    setObjectName("dlgStatusReport2");
    cmdConfirm = new QPushButton("DONE", this);
    // The button covers the kPanel column at 877,261,121,486.
    widgets::place(cmdConfirm, 878, 260, 120, 488);
    widgets::styleButton(cmdConfirm, kButtonFace, mbe(12));
    connect(cmdConfirm, &QPushButton::clicked, this, &StatusReportScreen::onDone);
    setDefaultButton(cmdConfirm);
}

void StatusReportScreen::run() {
    // Activate runs before exec, so the first paint already shows the ship.
    centreOnDisplay();
    Activate();
    exec();
}

void StatusReportScreen::Activate() {
    const uint8_t ship = g_.byStatusReportShip;
    // An out-of-range ship leaves every control as it last was.
    if (ship >= g_.Ships.size()) return;
    const ShipClass& s = g_.Ships[ship];
    // Row 0 lies at 330 + 20 = 350, so the 16 rows reach 650, above the legend heads at 676. The
    // torpedo heads share y 330, so both tables use the same rows.
    iWeaponRowTop = static_cast<int16_t>(c_.labHeader_BeamType->y() + 20);
    subSetupStatusHeader(g_, c_, ship);
    subUpdateCrewMeter(g_, c_, ship);
    subUpdateHullMeter(g_, c_, ship);
    subUpdateEnginesMeter(g_, c_, ship);
    subUpdateShieldLabels(g_, c_, ship);
    subColorSystemShapes(g_, c_, ship);

    // The printed tables, kept on the page's surface.
    surface_.Cls();
    surface_.ForeColor = paleYellow();
    subPrintMountedWeaponTypes(g_, c_, ship);
    // The power now in a weapon of row i, or a grey "-0-".
    const auto printPower = [&](QLabel* column, int i, uint8_t power) {
        surface_.ForeColor = power != 0 ? paleYellow() : grey();
        printInColumn(c_, column, i * 20 + iWeaponRowTop, power != 0 ? TextCursor::number(power) : "-0-", true);
    };
    subPrintBeamRows(g_, c_, ship);
    subPrintBeamStatus(g_, c_, ship);
    for (int i = 0; i < 16; ++i) {
        const auto k = static_cast<uint8_t>(i);
        // A beam slot counts as mounted when its maximum power is not 0, and a torpedo slot when
        // its arc is not 0; empty slots print no power.
        if (s.GetBeamMaxPwr(k) != 0) printPower(c_.labHeader_BeamMax, i, s.GetCurBeamPwr(k));
    }
    subPrintTorpRows(g_, c_, ship);
    subPrintTorpStatus(g_, c_, ship);
    for (int i = 0; i < 16; ++i) {
        const auto k = static_cast<uint8_t>(i);
        if (s.GetTorpArc(k) != 0) printPower(c_.labHeader_TorpPwr, i, s.GetCurTorpPwr(k));
    }
    // Repaints the page so the refilled surface image shows.
    update();
}

void StatusReportScreen::onDone() {
    modMainModule::subPlayButtonSound(g_, g_.byStatusReportShip);
    finish(0);
}

void StatusReportScreen::keyDown(int keyCode, int /*shiftMask*/) {
    // The button sound plays for every key, including those that do nothing.
    modMainModule::subPlayButtonSound(g_, g_.byStatusReportShip);
    if (keyCode == 27) {
        g_.screens().Options();
        // After the options screen returns, the ship is read and painted again, but only while
        // this screen is still running.
        if (isRunning()) Activate();
    } else if (keyCode == 112 || keyCode == 32) {
        finish(0);
    }
}
