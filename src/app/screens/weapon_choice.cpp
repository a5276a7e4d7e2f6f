/*
 * Builds the weapon-selection dialog for the firing ship. The constructor sizes the dialog from
 * the count of beams plus tubes and creates one status button per weapon inside a rows area that
 * can scroll. It also works out each row's printed type, arc, chance to hit and damage against
 * WeaponTargetID once, up front. RowsArea paints those columns from rows() on every expose. The
 * buttons and TOGGLE ALL flip rows between READY and FIRING. DONE reads the button texts back in
 * row order and writes the fire orders, so cmdWeapon and rows_ must stay parallel.
 */
#include "app/screens/weapon_choice.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

#include "app/kit/colour.h"
#include "app/kit/fonts.h"
#include "app/screens/status_painters.h"
#include "app/kit/widgets.h"
#include "rules/assessments.h"
#include "game/game.h"
#include "shell/keys.h"
#include "shell/sounds.h"

using namespace actionui;

namespace {

constexpr int kWidth = 304;
constexpr int kRowsTop = 160;       // the rows' area starts below the line under the headings
constexpr int kFirstButtonTop = 7;  // designed top of row 0 (167) inside the area
// Left edges of the TYPE, ARC, %TH and DAM columns; kButtonLeft closes the last one.
constexpr int kColumns[4] = {12, 48, 80, 116};
constexpr int kButtonLeft = 144;
constexpr int kColumnGap = 4;

// A button's text is the only record of its row's choice: toggle, TOGGLE ALL and done all compare
// against these two strings.
const char* kReady = "READY";
const char* kFiring = "FIRING";

}  // namespace

// The rows' buttons and their printed columns, kept and painted on every expose.
class WeaponChoiceDialog::RowsArea : public QWidget {
public:
    RowsArea(WeaponChoiceDialog* dlg, QWidget* parent) : QWidget(parent), dlg_(dlg) {}
    QScrollBar* scroll = nullptr;

protected:
    // Row k's baseline sits 7 pixels below its button's top plus the font ascent; with ascent 12,
    // row 1 prints at 7 + 28 + 7 + 12 = 54, level with its button at 35.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(Qt::white);
        const QFont font = WeaponChoiceDialog::rowFont();
        const int ascent = QFontMetrics(font).ascent();
        const auto& rows = dlg_->rows();
        for (size_t k = 0; k < rows.size(); ++k) {
            const int y = kFirstButtonTop + WeaponChoiceDialog::kRowHeight * static_cast<int>(k) + 7 + ascent;
            const QString texts[4] = {rows[k].type, rows[k].arc, rows[k].cth, rows[k].dam};
            for (int c = 0; c < 4; ++c) {
                // Each text is fitted to the room before the next column, so long values cannot
                // run into the next column or the button.
                const widgets::FittedText f = widgets::fitText(font, texts[c], WeaponChoiceDialog::columnRoom(c), true);
                p.setFont(f.font);
                p.drawText(kColumns[c], y, f.text);
            }
        }
    }
    // Wheel turns over the rows go to the scroll bar only when it is shown; otherwise the event is
    // ignored and passes to the parent.
    void wheelEvent(QWheelEvent* e) override {
        if (scroll && scroll->isVisible()) QCoreApplication::sendEvent(scroll, e);
        else e->ignore();
    }

private:
    WeaponChoiceDialog* dlg_;
};

// The rows are built once, here, for the ship that is firing when the dialog is made; at() throws
// if that index is not a ship.
WeaponChoiceDialog::WeaponChoiceDialog(Game& g, QWidget* parent) : MapPhaseDialog(g, parent) {
    setObjectName("dlgChooseWeaponsToFire");
    byShip = g_.byFiringShip;
    ShipClass& ship = g_.Ships.at(byShip);
    const uint8_t target = ship.WeaponTargetID;
    const int n = ship.Beams + ship.Torps;

    // 28 pixels a row plus 168; a dialog taller than the screen scrolls its rows.
    const int wanted = kRowHeight * n + kBaseHeight;
    // The screen height is floored at one row plus the base, 196 pixels. For example, 10 weapons
    // want 280 + 168 = 448; on a 400-pixel screen the dialog is 400 high and scrolls.
    const int screenHeight = std::max<int>(g_.iScreenHeightPx, kBaseHeight + kRowHeight);
    const bool scrolls = wanted > screenHeight;
    setFixedSize(kWidth, scrolls ? screenHeight : wanted);
    placeBottomRight();

    auto title = [this](const QString& text, int x, int y, int w, int h, double points, bool opaque) {
        auto* l = new FitLabel(text, this);
        l->setGeometry(x, y, w, h);
        l->setFont(fonts::font(fonts::kTitle, points, true));
        l->setAlignment(Qt::AlignCenter);
        l->setAutoFillBackground(opaque);
        l->setStyleSheet(opaque ? "QLabel { color: white; background: black; }"
                                : "QLabel { color: white; background: transparent; }");
        return l;
    };
    Label5 = title("SELECT WEAPONS", 31, 1, 242, 28, 15.75, true);
    Label7 = title("TARGETING:", 2, 40, 300, 20, 15.75, false);
    // The target line is empty when WeaponTargetID is not an index into Ships.
    Label1 = title(target < g_.Ships.size() ? QString::fromStdString(g_.Ships[target].ShipName) : QString(), 2, 61,
                   300, 23, 15.75, false);
    // The two lines span the frame; their text stays inside it.
    for (QLabel* l : {Label7, Label1}) l->setContentsMargins(8, 0, 8, 0);
    labFiringShipName = title(QString::fromStdString(ship.ShipName).toUpper(), 29, 73, 158, 26, 12, false);
    labFiringShipName->hide();
    cmdDone = makeButton(this, "DONE", 144, 99, 148, 27, buttonFace());
    cmdToggleAll = makeButton(this, "TOGGLE ALL", 144, 127, 148, 27, buttonFace());
    const QFont headFont = fonts::font(fonts::kTitle, 9, true);
    QLabel** heads[4] = {&labType, &labArc, &labCTH, &labDamage};
    const char* headTexts[4] = {"TYPE", "ARC", "%TH", "DAM"};
    for (int c = 0; c < 4; ++c) {
        auto* l = new QLabel(headTexts[c], this);
        l->setGeometry(kColumns[c], 140, 34, 17);
        l->setFont(headFont);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        l->setStyleSheet("QLabel { color: white; background: transparent; }");
        *heads[c] = l;
    }

    rowsViewport_ = new QWidget(this);
    // The viewport fills the dialog below the heading line, less 4 pixels. The area is as tall as
    // all rows, and the scroll range is the difference between the two, never below 0.
    rowsViewport_->setGeometry(0, kRowsTop, kWidth, height() - kRowsTop - 4);
    rowsArea_ = new RowsArea(this, rowsViewport_);
    rowsArea_->setGeometry(0, 0, kWidth, kRowHeight * n + kFirstButtonTop + 4);
    rowScroll = new QScrollBar(Qt::Vertical, this);
    rowScroll->setGeometry(282, kRowsTop + 4, 14, rowsViewport_->height() - 8);
    rowScroll->setFocusPolicy(Qt::NoFocus);
    rowScroll->setRange(0, std::max(0, rowsArea_->height() - rowsViewport_->height()));
    rowScroll->setPageStep(rowsViewport_->height());
    rowScroll->setSingleStep(kRowHeight);
    rowScroll->setVisible(scrolls);
    rowsArea_->scroll = rowScroll;
    // Scrolling moves the whole rows area up by the bar's value, so the painted texts and their
    // buttons move together.
    connect(rowScroll, &QScrollBar::valueChanged, this, [this](int v) { rowsArea_->move(0, -v); });

    // Arc and range against the target, once.
    const uint8_t arc = target < g_.Ships.size() ? modAssessments::fnGetArcCode(g_, byShip, target) : 0;
    const uint8_t range = target < g_.Ships.size() ? modAssessments::fnGetRange(g_, byShip, target) : 0;
    // While the scroll bar is shown, buttons end at 278, clear of the bar at 282.
    const int buttonWidth = scrolls ? 134 : 148;

    for (int k = 0; k < n; ++k) {
        Row row;
        row.beam = k < ship.Beams;
        // Beams come first, then tubes; with 3 beams and 2 tubes, k = 4 is tube 1.
        row.index = static_cast<uint8_t>(row.beam ? k : k - ship.Beams);
        const uint8_t i = row.index;
        const uint8_t power = row.beam ? ship.GetCurBeamPwr(i) : ship.GetCurTorpPwr(i);
        const uint8_t status = row.beam ? ship.GetbyStatus_Beam(i) : ship.GetbyStatus_Torp(i);
        const uint8_t weaponArc = row.beam ? ship.GetBeamArc(i) : ship.GetTorpArc(i);
        // A row is eligible only when it has power, its status is 0 or 1, and its arc bits share
        // at least one bit with the target's arc code.
        const bool eligible = power > 0 && status < 2 && (weaponArc & arc) != 0;

        auto* b = makeStatusButton(rowsArea_, 144, kFirstButtonTop + kRowHeight * k, buttonWidth, 27, buttonFace());
        row.type = row.beam ? "BEAM" : "TORP";
        row.arc = modFormsShared::arcLetters(weaponArc);
        if (eligible && target < g_.Ships.size()) {
            const uint8_t chart = row.beam ? ship.GetBeamAcc(i) : ship.GetTorpAcc(i);
            row.cth = QString::number(modAssessments::fnGetChanceToHit(g_, byShip, target, chart, status)) + "%";
            int damage;
            if (row.beam) {
                damage = power + modAssessments::fnGetBeamRangeBonus(g_, byShip, i, range);
            } else {
                const uint8_t code = ship.GetTorpDam(i);
                // Plasma tubes deal the damage of the range.
                damage = code >= 253 ? modAssessments::fnGetPlasmaTorpDamage(code, range) : code;
            }
            row.dam = QString::number(damage);
            b->setText(kReady);
        } else {
            row.cth = row.dam = "--";
            // Here a powered weapon that fails only the status test still reads NOT IN ARC; the
            // checks below replace that text.
            b->setText(power == 0 ? "UNPOWERED" : "NOT IN ARC");
            b->setEnabled(false);
        }
        // These overrides run after eligibility in this order, so the first that holds sets the
        // text and colour: WPG, then sensors, then status 2, then status 3. Each one disables the
        // button.
        if (ship.byStatus_WPG != 0) {
            b->setText("WPG DOWN");
            setFace(b, colourFromBgr(0x1E8EFF));
            b->setEnabled(false);
        } else if (ship.byStatus_Sensors >= 2) {
            b->setText("SENSORS DOWN");
            setFace(b, colourFromBgr(0x1E8EFF));
            b->setEnabled(false);
        } else if (status == 2) {
            b->setText("DAMAGED");
            setFace(b, colourFromBgr(0x1E8EFF));
            b->setEnabled(false);
        } else if (status == 3) {
            b->setText("INOPERATIVE");
            setFace(b, colourFromBgr(0x0000FF));
            b->setEnabled(false);
        }
        // Each button's click plays the sound for the firing ship and flips only its own row.
        connect(b, &QPushButton::clicked, this, [this, b] {
            modMainModule::subPlayButtonSound(g_, g_.byFiringShip);
            toggle(b);
        });
        cmdWeapon.push_back(b);
        rows_.push_back(row);
    }

    // Each button is flipped on its own, so a mix of READY and FIRING is inverted rather than set
    // to one state. Disabled rows match neither string and stay as they are.
    connect(cmdToggleAll, &QPushButton::clicked, this, [this] {
        modMainModule::subPlayButtonSound(g_, g_.byFiringShip);
        for (QPushButton* b : cmdWeapon) toggle(b);
    });
    connect(cmdDone, &QPushButton::clicked, this, [this] { done(); });
}

// Reports the current firing ship rather than byShip.
uint8_t WeaponChoiceDialog::scrollShip() const { return g_.byFiringShip; }

QFont WeaponChoiceDialog::rowFont() { return fonts::font("Abadi MT Condensed Light", 11.25, false); }

int WeaponChoiceDialog::columnLeft(int column) { return column >= 0 && column < 4 ? kColumns[column] : 0; }

// The room runs up to the next column or the button, less the 4-pixel gap: column 0 has 48 − 4 −
// 12 = 32 pixels, and column 3 has 144 − 4 − 116 = 24.
int WeaponChoiceDialog::columnRoom(int column) {
    if (column < 0 || column > 3) return 0;
    const int next = column < 3 ? kColumns[column + 1] : kButtonLeft;
    return next - kColumnGap - kColumns[column];
}

// Any other text, such as UNPOWERED or DAMAGED, is left unchanged.
void WeaponChoiceDialog::toggle(QPushButton* b) {
    if (b->text() == kReady) {
        b->setText(kFiring);
        setFace(b, chosenFace());
    } else if (b->text() == kFiring) {
        b->setText(kReady);
        setFace(b, buttonFace());
    }
}

// Every row gets an order, including false for rows not chosen, so earlier fire flags are cleared.
// IsFiring is true only when at least one row reads FIRING.
void WeaponChoiceDialog::done() {
    modMainModule::subPlayButtonSound(g_, byShip);
    ShipClass& ship = g_.Ships.at(byShip);
    int orders = 0;
    for (size_t k = 0; k < rows_.size(); ++k) {
        const bool fire = cmdWeapon[k]->text() == kFiring;
        if (rows_[k].beam) ship.LetBeamToFire(rows_[k].index, fire);
        else ship.LetTorpToFire(rows_[k].index, fire);
        orders += fire ? 1 : 0;
    }
    ship.IsFiring = orders > 0;
    g_.bShowTargetHighlight = false;
    finish(0);
}

// Keys go to the shared handler, tagged with this dialog as the caller.
void WeaponChoiceDialog::keyDown(int keyCode, int shiftMask) {
    modMainModule::subHandleSharedKeys(g_, static_cast<int16_t>(keyCode), static_cast<int16_t>(shiftMask),
                                       g_.byFiringShip, KeyCaller::ChooseWeaponsToFire);
}

// byShip is refreshed before the base show runs; the rows themselves are not rebuilt.
void WeaponChoiceDialog::showEvent(QShowEvent* e) {
    byShip = g_.byFiringShip;
    MapPhaseDialog::showEvent(e);
}

// After the base paint, the frame is drawn, then the separator line at y 159, just above the rows
// area at 160.
void WeaponChoiceDialog::paintEvent(QPaintEvent* e) {
    ModalScreen::paintEvent(e);
    QPainter p(this);
    paintFrame(p, QRect(6, 14, 293, height() - 14));
    p.setPen(QPen(frameGrey(), 2));
    p.drawLine(8, 159, 295, 159);
}
