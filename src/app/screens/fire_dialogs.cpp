/*
 * Runs a human ship's firing step as a chain of modal dialogs: announce fire, choose a target,
 * then choose weapons. A separate box shows the fire result. runHumanAnnounceFire stops at the
 * first dialog that is not answered positively. Each dialog reads and writes the ship at
 * g.byFiringShip directly (IsFiring, WeaponTargetID), and target choice also sets
 * bShowTargetHighlight. Both phase dialogs pass their keys to subHandleSharedKeys and sit at the
 * bottom right. FireOutputBox shows the five lines given to setLabels and closes on OK or on any
 * key other than 27.
 */
#include "app/screens/fire_dialogs.h"

#include <QPainter>
#include <QPushButton>

#include "app/kit/colour.h"
#include "app/kit/fonts.h"
#include "app/screens/status_painters.h"
#include "app/screens/weapon_choice.h"
#include "app/kit/widgets.h"
#include "game/game.h"
#include "shell/keys.h"
#include "shell/sounds.h"

using namespace actionui;

namespace {

// The heading has an opaque black background, so it covers the frame line painted beneath it.
QLabel* heading(QWidget* parent, const QString& text, int x, int y, int w, int h) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(x, y, w, h);
    l->setFont(fonts::font(fonts::kTitle, 15.75, true));
    l->setAlignment(Qt::AlignCenter);
    l->setAutoFillBackground(true);
    l->setStyleSheet("QLabel { color: white; background: black; }");
    return l;
}

// A one-line text fitted to its label's width.
QLabel* textLine(QWidget* parent, const QString& text, int x, int y, int w, int h, const QColor& colour,
                 const QFont& font) {
    // The label is transparent so the dialog's backdrop shows behind the text.
    auto* l = new FitLabel(text, parent);
    l->setGeometry(x, y, w, h);
    l->setFont(font);
    l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    l->setAttribute(Qt::WA_TranslucentBackground);
    l->setStyleSheet(QString("QLabel { color: %1; background: transparent; }").arg(colour.name()));
    return l;
}

QFont lineFont() { return fonts::font(fonts::kText, 9, true); }

}  // namespace

// ---- Announcement ------------------------------------------------------------------

AnnounceFireDialog::AnnounceFireDialog(Game& g, QWidget* parent) : MapPhaseDialog(g, parent) {
    setObjectName("dlgHumanAnnounceFire");
    setFixedSize(259, 207);
    // byFiringShip must be a valid index; runHumanAnnounceFire checks it before building this
    // dialog.
    const ShipClass& ship = g_.Ships.at(g_.byFiringShip);

    Label2 = heading(this, "ANNOUNCE FIRE", 18, -1, 222, 24);
    labShipName = textLine(this, QString::fromStdString(ship.ShipName), 8, 27, 244, 28, Qt::white,
                           fonts::font(fonts::kTitle, 15.75, true));
    labShipName->setWordWrap(false);
    Label1 = textLine(this, "Do you wish to fire weapons this phase?", 9, 76, 242, 68, infoText(), lineFont());
    Label1->setWordWrap(true);
    const QColor face = buttonFace();
    cmdTactical = makeButton(this, "TACTICAL", 13, 131, 234, 31, face);
    cmdAff = makeButton(this, "YES", 13, 163, 116, 31, face);
    cmdNeg = makeButton(this, "NO", 130, 163, 116, 31, face);

    // YES marks the ship as firing and ends with Fire; NO clears the mark and ends with Hold.
    connect(cmdAff, &QPushButton::clicked, this, [this] {
        modMainModule::subPlayButtonSound(g_, g_.byFiringShip);
        g_.Ships.at(g_.byFiringShip).IsFiring = true;
        finish(Fire);
    });
    connect(cmdNeg, &QPushButton::clicked, this, [this] {
        modMainModule::subPlayButtonSound(g_, g_.byFiringShip);
        g_.Ships.at(g_.byFiringShip).IsFiring = false;
        finish(Hold);
    });
    // TACTICAL sets byTacticalShip and hides this dialog while the tactical report runs. It then
    // shows the dialog again without ending it, so exec keeps waiting for YES or NO.
    connect(cmdTactical, &QPushButton::clicked, this, [this] {
        modMainModule::subPlayButtonSound(g_, g_.byFiringShip);
        g_.byTacticalShip = g_.byFiringShip;
        hide();
        g_.screens().TacticalReport();
        showAgain();
    });
    placeBottomRight();
}

uint8_t AnnounceFireDialog::scrollShip() const { return g_.byFiringShip; }

void AnnounceFireDialog::keyDown(int keyCode, int shiftMask) {
    modMainModule::subHandleSharedKeys(g_, static_cast<int16_t>(keyCode), static_cast<int16_t>(shiftMask),
                                       g_.byFiringShip, KeyCaller::HumanAnnounceFire);
}

void AnnounceFireDialog::paintEvent(QPaintEvent* e) {
    ModalScreen::paintEvent(e);
    QPainter p(this);
    paintFrame(p, QRect(5, 9, 250, 193));
}

// ---- Target choice -----------------------------------------------------------------

ChooseTargetDialog::ChooseTargetDialog(Game& g, QWidget* parent) : MapPhaseDialog(g, parent) {
    setObjectName("dlgChooseTarget");
    // The row count is capped at the size of Ships so no row indexes past it. The height allows 33
    // px per row plus 105, so 4 ships give 237 px.
    const int n = std::min<int>(g_.byNumShips, static_cast<int>(g_.Ships.size()));
    setFixedSize(306, 33 * n + 105);
    const uint8_t firer = g_.byFiringShip;
    ShipClass& ship = g_.Ships.at(firer);

    Label1 = heading(this, "SELECT TARGET", 48, -5, 213, 28);
    cmdCancel = makeButton(this, "CANCEL", 10, 26, 283, 31, commandFace());
    cmdConfirm = makeButton(this, "CONFIRM", 10, 58, 283, 31, commandFace());
    // CONFIRM stays disabled until a target is chosen.
    cmdConfirm->setEnabled(false);

    const int rowOrigin = 58 + 31 + 2;
    int enabled = 0;
    for (int i = 0; i < n; ++i) {
        auto* b = makeButton(this, QString::fromStdString(g_.Ships[i].ShipName).toUpper(), 10, 33 * i + rowOrigin,
                             283, 31, buttonFace());
        // A ship's button is enabled only if the firer can hit it; its index is the ship's slot.
        const bool can = ship.fnCanHitShip(static_cast<uint8_t>(i));
        b->setEnabled(can);
        enabled += can ? 1 : 0;
        connect(b, &QPushButton::clicked, this, [this, i] { chooseTarget(i); });
        cmdTargetShip.push_back(b);
    }
    // Later checks overwrite earlier ones: WPG DOWN wins over SENSORS DOWN, and both win over NO
    // VALID TARGETS. Only the text changes; choosing a target still enables the button.
    if (enabled == 0) cmdConfirm->setText("NO VALID TARGETS");
    if (ship.byStatus_Sensors > 1) cmdConfirm->setText("SENSORS DOWN");
    if (ship.byStatus_WPG != 0) cmdConfirm->setText("WPG DOWN");

    connect(cmdConfirm, &QPushButton::clicked, this, [this] { finish(Confirmed); });
    // Cancelling clears the map highlight so no stale target stays marked.
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        g_.bShowTargetHighlight = false;
        finish(Cancelled);
    });
    placeBottomRight();
}

uint8_t ChooseTargetDialog::scrollShip() const { return g_.byFiringShip; }

// Records the target, marks only its button as chosen, and turns on the highlight. It then centres
// the map on the target and redraws.
void ChooseTargetDialog::chooseTarget(int index) {
    modMainModule::subPlayButtonSound(g_, g_.byFiringShip);
    g_.Ships.at(g_.byFiringShip).WeaponTargetID = static_cast<uint8_t>(index);
    cmdConfirm->setEnabled(true);
    for (QPushButton* b : cmdTargetShip) setFace(b, buttonFace());
    setFace(cmdTargetShip.at(index), chosenFace());
    g_.bShowTargetHighlight = true;
    g_.Ships.at(index).CenterMapOnThisShip();
    g_.map().CustomRefresh();
}

void ChooseTargetDialog::keyDown(int keyCode, int shiftMask) {
    modMainModule::subHandleSharedKeys(g_, static_cast<int16_t>(keyCode), static_cast<int16_t>(shiftMask),
                                       g_.byFiringShip, KeyCaller::ChooseTarget);
}

// The button sound plays on every ending, whether CONFIRM or CANCEL.
void ChooseTargetDialog::finishing(int /*result*/) { modMainModule::subPlayButtonSound(g_, g_.byFiringShip); }

void ChooseTargetDialog::paintEvent(QPaintEvent* e) {
    ModalScreen::paintEvent(e);
    QPainter p(this);
    // The frame runs down to the bottom edge.
    paintFrame(p, QRect(4, 9, 295, height() - 9));
}

// ---- Fire result -------------------------------------------------------------------

FireOutputBox::FireOutputBox(Game& g, QWidget* parent) : ModalScreen(parent), g_(g) {
    setEndsOnlyThroughControls();
    setObjectName("dlgFireOutput");
    setFixedSize(321, 168);
    Label2 = heading(this, "RESOLVE FIRE", 66, -3, 189, 24);
    const QFont font = lineFont();
    labFiringShipName = textLine(this, QString(), 20, 29, 281, 23, Qt::white, font);
    labAction = textLine(this, QString(), 10, 46, 300, 20, infoText(), font);
    labTargetShipName = textLine(this, QString(), 10, 62, 300, 20, infoText(), font);
    labShield = textLine(this, QString(), 9, 79, 300, 20, infoText(), font);
    labDammage = textLine(this, QString(), 33, 96, 253, 20, colourFromBgr(0x8080FF), font);
    cmdOk = makeButton(this, "OK", 12, 123, 297, 31, buttonFace());
    connect(cmdOk, &QPushButton::clicked, this, [this] { finish(0); });
    // Placed through the shared bottom-right helper; unlike the phase dialogs, this box is not a
    // MapPhaseDialog.
    modFormsShared::subPlaceFormBottomRight(g_, this);
}

void FireOutputBox::setLabels(const FireOutputLabels& labels) {
    labFiringShipName->setText(QString::fromStdString(labels.labFiringShipName));
    labAction->setText(QString::fromStdString(labels.labAction));
    labTargetShipName->setText(QString::fromStdString(labels.labTargetShipName));
    labShield->setText(QString::fromStdString(labels.labShield));
    labDammage->setText(QString::fromStdString(labels.labDammage));
}

void FireOutputBox::keyDown(int keyCode, int /*shiftMask*/) {
    // Key code 27 opens the options screen and leaves the box open; any other key ends it with 0.
    if (keyCode == 27) {
        g_.screens().Options();
        return;
    }
    finish(0);
}

// The default button sound plays however the box ends.
void FireOutputBox::finishing(int /*result*/) { modMainModule::subPlayDefaultButtonSound(g_); }

void FireOutputBox::paintBackdrop(QPainter& p) { p.fillRect(rect(), Qt::black); }

void FireOutputBox::paintEvent(QPaintEvent* e) {
    ModalScreen::paintEvent(e);
    QPainter p(this);
    paintFrame(p, QRect(6, 11, 310, 149));
}

// ---- The chain ---------------------------------------------------------------------

namespace fireDialogs {

void runHumanAnnounceFire(Game& g) {
    // Returns silently if byFiringShip is not a valid ship slot.
    if (g.byFiringShip >= g.Ships.size()) return;
    {
        AnnounceFireDialog announce(g);
        if (announce.exec() != AnnounceFireDialog::Fire) return;
    }
    {
        ChooseTargetDialog target(g);
        if (target.exec() != ChooseTargetDialog::Confirmed) return;
    }
    ShipClass& firer = g.Ships.at(g.byFiringShip);
    // Gives up without choosing weapons if the recorded target is the firer itself or lies outside
    // the ships in play.
    if (firer.WeaponTargetID == g.byFiringShip || firer.WeaponTargetID >= g.byNumShips) return;
    firer.AddEntryToLog("[FIRE]Firing at " + g.Ships.at(firer.WeaponTargetID).ShipName);
    WeaponChoiceDialog weapons(g);
    weapons.exec();
}

void runFireOutput(Game& g, const FireOutputLabels& labels) {
    FireOutputBox box(g);
    // The labels must be set before exec, because the box copies them into its label widgets once.
    box.setLabels(labels);
    box.exec();
}

}  // namespace fireDialogs
