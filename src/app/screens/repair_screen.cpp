/*
 * Builds the repair board for the ship that g_.byRepairShip indexes. Each system, shield generator
 * and mounted beam or torpedo gets a status button, whose caption, face and enabled state setState
 * derives from the ship's status byte and consecutive-repair counter. A click goes through
 * attempt, which takes the ship's repair result, rewrites that button and the help text, then
 * disables every repair button, so one screen allows a single attempt. Activate reprints the
 * weapon tables onto surface_, which the shared status painters reach through c_, and paintEvent
 * draws the frame with that image on top.
 */
#include "app/screens/repair_screen.h"

#include <QPainter>

#include "app/kit/colour.h"
#include "app/kit/fonts.h"
#include "app/screens/map_phase_dialog.h"
#include "app/kit/widgets.h"
#include "game/game.h"

using namespace modFormsShared;

namespace {

// Title-face font at the given point size, used by this screen's titles, name labels and row
// captions.
QFont mbe(double points) { return fonts::font(fonts::kTitle, points, true); }

// Captions shared by setState and attempt, so a repaired item reads the same whichever path set
// it.
const char* kOperational = "OPERATIONAL";
const char* kRepaired = "REPAIRED";
const char* kDamaged = "DAMAGED";
const char* kInoperative = "INOPERATIVE";

}  // namespace

QString RepairScreen::openingHelp() {
    return "Left-click on a damaged system to attempt to repair it. You may only select one system per Repair Phase. "
           "Consecutive attempts to repair a damaged system have an increased chance of success.";
}

RepairScreen::RepairScreen(Game& g, QWidget* parent) : ModalScreen(parent), g_(g) {
    setEndsOnlyThroughControls();
    setObjectName("frmRepair");
    setFixedSize(1024, 768);
    // The shared painters print through c_.surface and return without printing while it is null,
    // so this must be wired before Activate or any subPrint call.
    c_.surface = &surface_;
    surface_.setFont(fonts::font("Abadi MT Condensed Light", 9.75, true));
    // The ship is read once here, so the buttons built below reflect its state at construction;
    // Activate refreshes only the printed tables.
    const ShipClass& s = ship();
    const QColor white = Qt::white, pale = paleYellow();
    const bool onBlack = true;

    // Frames first: the labels and buttons lie over them.
    new ShapeBox(this, QRect(25, 102, 508, 434), QColor(), grey(), 3);
    // The beam and torpedo frames are kept in c_ because printRows spans its separator lines
    // across them and columnRoom uses their right edges for the legend columns.
    c_.shpBox_Beam = new ShapeBox(this, QRect(542, 102, 223, 434), QColor(), grey(), 3);
    c_.shpBox_Torp = new ShapeBox(this, QRect(774, 102, 223, 434), QColor(), grey(), 3);
    new ShapeBox(this, QRect(543, 496, 221, 2), grey());
    new ShapeBox(this, QRect(775, 496, 221, 2), grey());
    new ShapeBox(this, QRect(25, 541, 973, 155), grey());

    labScreenHeader = makeLabel(this, "REPAIR", QRect(805, 0, 172, 35), white, mbe(26.25), Qt::AlignCenter, onBlack);
    c_.ShipNameLabel = makeLabel(this, QString::fromStdString(s.ShipName).toUpper(), QRect(23, 35, 976, 30), pale,
                                 mbe(24), Qt::AlignLeft | Qt::AlignVCenter);
    c_.ShipClassLabel = makeLabel(this, QString::fromStdString(s.ClassName), QRect(24, 62, 974, 25), pale, mbe(15.75),
                                  Qt::AlignLeft | Qt::AlignVCenter);
    // Titles and heads are made with a zero size and then shrunk to their text; the heads' x
    // positions later anchor the printed columns.
    auto title = [&](const QString& text, int x, int y) {
        auto* l = makeLabel(this, text, QRect(x, y, 0, 0), white, mbe(14.25), Qt::AlignLeft | Qt::AlignTop, onBlack);
        l->adjustSize();
        return l;
    };
    // Heads use the print surface's font, so they match the text printed beneath them.
    auto head = [&](const QString& text, int x, int y) {
        auto* l = makeLabel(this, text, QRect(x, y, 0, 0), grey(), surface_.font(), Qt::AlignLeft | Qt::AlignTop, onBlack);
        l->adjustSize();
        return l;
    };
    title("SYSTEMS", 31, 92);
    c_.labBeamsHeader = title("BEAMS", 548, 92);
    c_.labHeader_Torpedoes = title("TORPEDOES", 780, 92);
    c_.labHeader_BeamType = head("TYPE", 549, 119);
    c_.labHeader_BeamArc = head("ARC", 595, 119);
    c_.labHeader_TorpType = head("TYPE", 780, 119);
    c_.labHeader_TorpArc = head("ARC", 826, 119);
    c_.labBeamType_Name = head("TYPE", 567, 480);
    c_.labBeamType_FC = head("FC", 611, 480);
    // The two-line heads start 15 pixels above the single-line heads to leave room for their
    // second line.
    c_.labBeamType_MaxPwr = head("MAX\nPWR", 641, 465);
    c_.labBeamType_DamageMods = head("DAM\n+3/+2/+1", 673, 465);
    c_.labTorpType_Name = head("TYPE", 801, 480);
    c_.labTorpType_FC = head("FC", 845, 480);
    c_.labTorpType_PR = head("ARM\nPWR", 875, 465);
    c_.labTorpType_Damage = head("DAMAGE", 910, 480);

    // The systems and the shield generators, one row each.
    const char* names[11] = {"SENSORS",           "COMMUNICATIONS",     "SHIELD POWER GRID",  "WEAPONRY POWER GRID",
                             "MANEUVER POWER CONVERTER", "SHIELD GENERATOR 1", "SHIELD GENERATOR 2", "SHIELD GENERATOR 3",
                             "SHIELD GENERATOR 4", "SHIELD GENERATOR 5", "SHIELD GENERATOR 6"};
    // Value-initialised to null; rows 0 to 4 are the five systems and rows 5 to 10 the shield
    // generators, in the order of names.
    std::array<QPushButton*, 11> systemButtons{};
    for (int r = 0; r < 11; ++r) {
        // Rows sit 32 pixels apart from 134, so row 5 (SHIELD GENERATOR 1) starts at 294.
        const int top = 134 + 32 * r;
        auto* l = makeLabel(this, names[r], QRect(26, top, 320, 31), white, mbe(11.25), Qt::AlignLeft | Qt::AlignVCenter);
        l->setIndent(12);
        systemButtons[r] = actionui::makeStatusButton(this, 355, top, 168, 31, colourFromBgr(0xECC0BD));
    }
    cmdRepair_Sensors = systemButtons[0];
    cmdRepair_Communications = systemButtons[1];
    cmdRepair_SPG = systemButtons[2];
    cmdRepair_WPG = systemButtons[3];
    cmdRepair_MPC = systemButtons[4];
    // Generator i takes button row 5 + i, matching the names table.
    for (int i = 0; i < 6; ++i) cmdShieldGen[i] = systemButtons[5 + i];

    labSubtitle = makeLabel(this, openingHelp(), QRect(180, 576, 665, 97), white, mbe(15.75), Qt::AlignCenter);
    labSubtitle->setWordWrap(true);
    cmdCancel = actionui::makeButton(this, "CLOSE", 25, 701, 974, 48, colourFromBgr(0xECC0BD));
    // CLOSE finishes with result 0 whether or not a repair was attempted.
    connect(cmdCancel, &QPushButton::clicked, this, [this] { finish(0); });

    // The row texts end before the repair buttons.
    constexpr int kBeamButtonLeft = 624, kTorpButtonLeft = 856, kGap = 4;
    // columnRoom stops the beam columns at 620 and the torpedo columns at 852, 4 pixels short of
    // the repair buttons at 624 and 856.
    c_.beamRowsRight = kBeamButtonLeft - kGap;
    c_.torpRowsRight = kTorpButtonLeft - kGap;

    // Loading.
    centreOn(g_.iScreenWidthPx, g_.iScreenHeightPx);
    // iWeaponRowTop is a shared global, and printed row i starts at i x 20 + iWeaponRowTop; with
    // the TYPE head at 119 that gives 138 for row 0. The sensors report sets it differently, so
    // Activate sets it again.
    iWeaponRowTop = static_cast<int16_t>(c_.labHeader_BeamType->y() + 19);

    struct System {
        QPushButton* button;
        uint8_t id, status;
        const char* name;
    };
    // The ids 1 to 5 are the codes passed both to GetConsecutiveTimesSystemRepaired and to
    // fnRepair_System.
    const System systems[] = {
        {cmdRepair_Sensors, 1, s.byStatus_Sensors, "Sensors"},
        {cmdRepair_Communications, 2, s.byStatus_Communications, "Communications"},
        {cmdRepair_SPG, 3, s.byStatus_SPG, "Shield Power Grid"},
        {cmdRepair_WPG, 4, s.byStatus_WPG, "Weapons Power Grid"},
        {cmdRepair_MPC, 5, s.byStatus_MPC, "Maneuver Power Converter"},
    };
    for (const System& sys : systems) {
        // Sensors locked on a target (1) are working.
        setState(sys.button, sys.status == 1 ? 0 : sys.status, s.GetConsecutiveTimesSystemRepaired(sys.id), false);
        // The fields are copied into locals so the click lambda captures values; the systems array
        // is gone once the constructor returns.
        const uint8_t id = sys.id;
        const QString name = sys.name;
        QPushButton* b = sys.button;
        // ship() is looked up at click time, so the roll acts on whichever ship byRepairShip names
        // then.
        connect(b, &QPushButton::clicked, this, [this, b, id, name] {
            // Systems pass 0 as the second argument; shield generators pass system code 8 with the
            // generator index instead.
            attempt(b, ship().fnRepair_System(id, 0), false, name);
        });
    }
    for (int i = 0; i < 6; ++i) {
        const auto k = static_cast<uint8_t>(i);
        QPushButton* b = cmdShieldGen[i];
        setState(b, s.GetbyStatus_ShieldGenerator(k), s.GetConsecutiveTimesShieldRepaired(k), false);
        connect(b, &QPushButton::clicked, this, [this, b, k] {
            // The message numbers generators from 1, so index 0 reads "Shield Generator 1".
            attempt(b, ship().fnRepair_System(8, k), false, "Shield Generator " + QString::number(k + 1));
        });
    }
    // There are 16 mount slots per table. A button exists only where a beam has non-zero maximum
    // power or a torpedo non-zero arming power; other slots stay null, and subDisableRepairButtons
    // skips them.
    for (int i = 0; i < 16; ++i) {
        const auto k = static_cast<uint8_t>(i);
        // Weapon buttons follow the printed rows' 20-pixel pitch, so slot 3 starts at 195, beside
        // its printed row.
        const int top = 135 + 20 * i;
        if (s.GetBeamMaxPwr(k) != 0) {
            QPushButton* b =
                actionui::makeStatusButton(this, kBeamButtonLeft, top, 136, 20, colourFromBgr(0xECC0BD), 9.75);
            setState(b, s.GetbyStatus_Beam(k), s.GetConsecutiveTimesBeamRepaired(k), true);
            connect(b, &QPushButton::clicked, this,
                    [this, b, k] { attempt(b, ship().fnRepair_Beam(k), true, "Beam " + QString::number(k + 1)); });
            cmdRepair_Beam[i] = b;
        }
        if (s.GetTorpArmPwr(k) != 0) {
            QPushButton* b =
                actionui::makeStatusButton(this, kTorpButtonLeft, top, 136, 20, colourFromBgr(0xECC0BD), 9.75);
            setState(b, s.GetbyStatus_Torp(k), s.GetConsecutiveTimesTorpRepaired(k), true);
            connect(b, &QPushButton::clicked, this,
                    [this, b, k] { attempt(b, ship().fnRepair_Torpedo(k), true, "Torpedo " + QString::number(k + 1)); });
            cmdRepair_Torp[i] = b;
        }
    }
}

// Looked up on every call rather than stored, so it follows later changes to byRepairShip; at()
// checks the index.
ShipClass& RepairScreen::ship() const { return g_.Ships.at(g_.byRepairShip); }

// Status 0 is working, 1 is repaired for weapons and working for systems, 2 is damaged and 3 is
// inoperative. Only status 2 can be enabled, and only when counter > -1, so a counter of 0 enables
// the button while -1 leaves it disabled.
void RepairScreen::setState(QPushButton* b, uint8_t status, int16_t counter, bool weapon) {
    switch (status) {
    case 0:
        b->setText(kOperational);
        actionui::setFace(b, green());
        b->setEnabled(false);
        break;
    case 1:
        if (weapon) {
            b->setText(kRepaired);
            actionui::setFace(b, yellow());
        } else {
            // A system or generator at 1 is working (sensors locked on a target).
            b->setText(kOperational);
            actionui::setFace(b, green());
        }
        b->setEnabled(false);
        break;
    case 2:
        b->setText(kDamaged);
        actionui::setFace(b, orange());
        // An item damaged since the last repair step waits for the next one.
        b->setEnabled(counter > -1);
        break;
    case 3:
        b->setText(kInoperative);
        actionui::setFace(b, red());
        b->setEnabled(false);
        break;
    default:
        // No state this screen knows: nothing to repair, and no blank button to press.
        b->setText(QString());
        actionui::setFace(b, grey());
        b->setEnabled(false);
        break;
    }
}

// A success gets the same face setState gives status 1 (yellow for weapons, green for systems); a
// failure keeps the damaged face and changes only the caption.
void RepairScreen::attempt(QPushButton* b, bool repaired, bool weapon, const QString& name) {
    if (repaired) {
        b->setText(kRepaired);
        actionui::setFace(b, weapon ? yellow() : green());
        subShowRepairedMessage(name);
    } else {
        b->setText("REPAIR FAILED");
        subShowRepairFailedMessage(name);
    }
    // Disabling follows either outcome, which limits the screen to one attempt.
    subDisableRepairButtons();
}

void RepairScreen::subShowRepairedMessage(const QString& name) {
    labSubtitle->setText(name +
                         " repaired. No further repairs are possible during this phase. Press the CLOSE button to "
                         "continue.");
}

void RepairScreen::subShowRepairFailedMessage(const QString& name) {
    labSubtitle->setText(name +
                         " repair attempt failed. No further repairs are possible during this phase. Press the CLOSE "
                         "button to continue.");
}

void RepairScreen::subDisableRepairButtons() {
    // The five system buttons are all set in the constructor, so no null check is needed here.
    for (QPushButton* b : {cmdRepair_Sensors, cmdRepair_Communications, cmdRepair_SPG, cmdRepair_WPG, cmdRepair_MPC})
        b->setEnabled(false);
    for (QPushButton* b : cmdShieldGen) b->setEnabled(false);
    // Beam and torpedo slots without a mount hold null.
    for (QPushButton* b : cmdRepair_Beam)
        if (b) b->setEnabled(false);
    for (QPushButton* b : cmdRepair_Torp)
        if (b) b->setEnabled(false);
}

// Reprints the weapon tables and legend for the current byRepairShip on each show; the buttons are
// not rebuilt.
void RepairScreen::Activate() {
    const uint8_t id = g_.byRepairShip;
    iWeaponRowTop = static_cast<int16_t>(c_.labHeader_BeamType->y() + 19);
    // Cls also empties the printed-text log, so tooltips only find text from this pass.
    surface_.Cls();
    surface_.ForeColor = paleYellow();
    subPrintBeamRows(g_, c_, id);
    subPrintTorpRows(g_, c_, id);
    // Row printing switches the pen to grey for the separator lines, so the legend's colour is set
    // again.
    surface_.ForeColor = paleYellow();
    subPrintMountedWeaponTypes(g_, c_, id);
    update();
}

void RepairScreen::showEvent(QShowEvent* e) {
    // Activate runs before the base show so the surface is filled before the first paint.
    Activate();
    ModalScreen::showEvent(e);
}

bool RepairScreen::event(QEvent* e) {
    // surfaceToolTip consumes every tooltip event, showing the full text of a cut entry under the
    // pointer or hiding the tip.
    if (surfaceToolTip(surface_, this, e)) return true;
    return ModalScreen::event(e);
}

void RepairScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The frame goes down first and the printed tables are drawn over it at the origin; child
    // labels and buttons paint above both.
    paintScreenFrame(p, rect());
    p.drawImage(0, 0, surface_.image());
}
