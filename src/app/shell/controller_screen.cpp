/*
 * Builds a modal screen with one row per ship, at most twenty rows. Each row shows the side number
 * and class in the side's colour, COMPUTER and HUMAN buttons, and editable ship and captain names.
 * The buttons write the controller into the game at once. The names are copied back only when DONE
 * is pressed, which finishes with result 1. Escape opens the options while the screen holds the
 * focus.
 */
#include "app/kit/window_hints.h"
#include "app/shell/controller_screen.h"

#include <algorithm>

#include "app/kit/colour.h"
#include "app/kit/fonts.h"
#include "app/kit/key_codes.h"
#include "app/kit/widgets.h"
#include "game/game.h"

const QColor ControllerScreen::kChosen = colourFromBgr(0xC0FFFF);
const QColor ControllerScreen::kUnchosen = colourFromBgr(0x39828C);

namespace {
// Caps the row count at 20 whatever byNumShips holds: 25 ships give 20 rows, 3 give 3.
int shipCount(const Game& g) { return std::min<int>(g.byNumShips, 20); }
}  // namespace

ControllerScreen::ControllerScreen(ShellEnv& env, QWidget* parent) : ModalScreen(parent), env_(env) {
    Game& g = env_.g;
    setObjectName("frmSetControllers");
    setIgnoresWindowSystemClose();  // no close of its own: a close from the window system changes nothing
    setWindowTitle("SET CONTROLLERS");
    resize(1024, 768);
    windowhints::fixedSingleBorder(this);
    setBackgroundPicture(widgets::screenPicture(g, "Controllers"));

    auto* title = new QLabel("SET CONTROLLERS", this);
    widgets::place(title, 570, -1, 419, 33);
    widgets::styleLabel(title, Qt::white, fonts::font(fonts::kTitle, 26.25, true), Qt::AlignCenter);
    const QFont headFont = fonts::font(fonts::kTitle, 11.25, true);
    // Column headings with their left edges in pixels, all placed at y 49.
    const std::pair<const char*, int> heads[] = {
        {"SIDE", 21}, {"CLASS", 80}, {"CONTROLLER", 369}, {"SHIP'S NAME", 624}, {"CAPTAIN'S NAME", 815}};
    for (const auto& [text, left] : heads) widgets::textLabel(this, text, Qt::white, headFont, left, 49);

    const QFont rowFont = fonts::font(fonts::kText, 11.25, true);
    const QFont buttonFont = fonts::font(fonts::kTitle, 9.75, true);
    for (int i = 0; i < shipCount(g); ++i) {
        const ShipClass& s = g.Ships[i];
        // Rows are 27 pixels apart. Row 2, for example, puts its labels at y 71 + 54 = 125.
        const int dy = 27 * i;
        // Sides above 3 take the colour of entry 3, so side 5 is drawn like side 3.
        const QColor side = colourFromBgr(g.ScenarioData.SideColor[std::min<int>(s.Side, 3)]);

        // Sides are shown counting from one.
        auto* num = new QLabel(QString::number(s.Side + 1), this);
        widgets::place(num, 22, 71 + dy, 38, 30);
        widgets::styleLabel(num, side, rowFont, Qt::AlignHCenter | Qt::AlignTop);
        auto* cls = new QLabel(QString::fromStdString(s.ClassName), this);
        widgets::place(cls, 80, 71 + dy, 285, 26);
        widgets::styleLabel(cls, side, rowFont);

        auto* comp = new QPushButton("COMPUTER", this);
        widgets::place(comp, 369, 70 + dy, 125, 25);
        auto* hum = new QPushButton("HUMAN", this);
        widgets::place(hum, 495, 70 + dy, 125, 25);
        comp->setFont(buttonFont);
        hum->setFont(buttonFont);

        auto* ship = new QLineEdit(QString::fromStdString(s.ShipName), this);
        widgets::place(ship, 623, 69 + dy, 190, 26);
        auto* capt = new QLineEdit(QString::fromStdString(s.CaptName), this);
        widgets::place(capt, 815, 69 + dy, 190, 26);
        for (QLineEdit* e : {ship, capt}) {
            e->setFont(fonts::font(fonts::kText, 9.75, true));
            e->setStyleSheet("QLineEdit { color: white; background: rgb(0,4,81); border: 1px solid rgb(128,128,128); }");
        }

        // All six vectors share the row index i, which setController and onDone rely on.
        labNumber.push_back(num);
        labClassName.push_back(cls);
        cmdComputer.push_back(comp);
        cmdHuman.push_back(hum);
        tbShipName.push_back(ship);
        tbCaptName.push_back(capt);

        // Each button captures its row index. Controller 0 means computer and 1 means human.
        connect(comp, &QPushButton::clicked, this, [this, i] { setController(i, 0); });
        connect(hum, &QPushButton::clicked, this, [this, i] { setController(i, 1); });
        // The first ship starts human and every other ship computer. This overwrites whatever
        // Controller the ship held before the screen opened.
        setController(i, i == 0 ? 1 : 0);
    }

    cmdConfirm = new QPushButton("DONE", this);
    widgets::place(cmdConfirm, 25, 701, 973, 40);
    widgets::styleButton(cmdConfirm, colourFromBgr(0xECC0BD), fonts::font(fonts::kTitle, 14.25, true));
    setDefaultButton(cmdConfirm);
    connect(cmdConfirm, &QPushButton::clicked, this, &ControllerScreen::onDone);

    centreOn(g.iScreenWidthPx, g.iScreenHeightPx);
}

// Writes the choice straight into the game's ship, then restyles both buttons of the row with the
// computer button's font. It needs the row's buttons already pushed into cmdComputer and cmdHuman.
void ControllerScreen::setController(int ship, uint8_t controller) {
    env_.g.Ships[ship].Controller = controller;
    const QFont f = cmdComputer[ship]->font();
    widgets::styleButton(cmdComputer[ship], controller == 0 ? kChosen : kUnchosen, f);
    widgets::styleButton(cmdHuman[ship], controller == 1 ? kChosen : kUnchosen, f);
}

void ControllerScreen::onDone() {
    Game& g = env_.g;
    // Runs over the rows built, so it covers at most 20 ships. The controller choices are already
    // in the game, so only the names are copied here.
    for (int i = 0; i < static_cast<int>(tbShipName.size()); ++i) {
        g.Ships[i].CaptName = tbCaptName[i]->text().toStdString();
        g.Ships[i].ShipName = tbShipName[i]->text().toStdString();
    }
    finish(1);
}

void ControllerScreen::keyDown(int keyCode, int /*shiftMask*/) {
    // The screen does not preview its controls' keys.
    if (keyCode == keys::kEscape && screenHoldsFocus()) env_.g.screens().Options();
}

// Every finish plays the default button sound, whatever the result.
void ControllerScreen::finishing(int /*result*/) { modMainModule::subPlayDefaultButtonSound(env_.g); }
