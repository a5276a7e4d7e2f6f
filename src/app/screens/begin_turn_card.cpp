/*
 * Builds a fixed-size modal card that names the captain and ship at Game's byAllocShip and offers
 * one OK button, which ends the card with result 0. The ship is read once, in the constructor, so
 * the text shows the ship as it was when the card was built. Painting puts a black backdrop behind
 * the base screen's painting and then draws a frame over it.
 */
#include "app/screens/begin_turn_card.h"

#include <QPainter>
#include <QPushButton>

#include "app/kit/colour.h"
#include "app/kit/fonts.h"
#include "app/kit/key_codes.h"
#include "app/screens/map_phase_dialog.h"
#include "app/kit/widgets.h"
#include "game/game.h"

BeginTurnCard::BeginTurnCard(Game& g, QWidget* parent) : ModalScreen(parent), g_(g) {
    setEndsOnlyThroughControls();
    setObjectName("dlgPrepareToAllocate");
    setFixedSize(469, 279);
    // byAllocShip must index an existing ship, because at() checks the bound before any label is
    // built.
    const ShipClass& ship = g_.Ships.at(g_.byAllocShip);

    // Each label is 445 px wide and starts at x = 12, so it leaves 12 px on each side of the 469
    // px card (12 + 445 + 12). The colour comes through a style sheet with a transparent
    // background, so the black backdrop shows through.
    auto label = [this](const QString& text, int y, int h, const QColor& colour, const QFont& font) {
        auto* l = new FitLabel(text, this);
        l->setGeometry(12, y, 445, h);
        l->setFont(font);
        l->setAlignment(Qt::AlignCenter);
        l->setStyleSheet(QString("QLabel { color: %1; background: transparent; }").arg(colour.name()));
        return l;
    };
    labTitle = label("BEGIN TURN", 22, 40, Qt::white, fonts::font(fonts::kTitle, 24, true));
    labCaptName = label("Captain " + QString::fromStdString(ship.CaptName), 76, 30, Qt::white,
                        fonts::font(fonts::kTitle, 14.25, true));
    labShipName = label(QString::fromStdString(ship.ShipName).toUpper(), 108, 34, Qt::white,
                        fonts::font(fonts::kTitle, 18, true));
    labPrompt = label("Prepare to begin the turn", 160, 30, colourFromBgr(0xC0FFFF),
                      fonts::font(fonts::kText, 12, true));
    cmdOk = actionui::makeButton(this, "OK", 14, 220, 441, 43, actionui::commandFace(), 14.25);
    // OK is the only control, and it ends the card with result 0.
    connect(cmdOk, &QPushButton::clicked, this, [this] { finish(0); });
    setDefaultButton(cmdOk);
    centreOn(g_.iScreenWidthPx, g_.iScreenHeightPx);
}

void BeginTurnCard::keyDown(int keyCode, int /*shiftMask*/) {
    // The card does not preview its button's keys: Esc counts only while the card itself has the focus.
    if (keyCode == keys::kEscape && screenHoldsFocus()) g_.screens().Options();
}

void BeginTurnCard::paintBackdrop(QPainter& p) { p.fillRect(rect(), Qt::black); }

void BeginTurnCard::paintEvent(QPaintEvent* e) {
    ModalScreen::paintEvent(e);
    QPainter p(this);
    // The frame is inset 3 px at the left and top and 4 px at the right and bottom.
    actionui::paintFrame(p, rect().adjusted(3, 3, -4, -4));
}
