/*
 * Shows one ship's raw state as coloured text lines in a small window. Prev and Next move
 * byCheatShip within 0..byNumShips-1 without wrapping, and Done ends the window with 0. subDraw
 * rebuilds lines_ from the Game and asks for a repaint. paintEvent then draws lines_ from the top
 * in the window font, putting any second text at the next 14-character tab stop. textColour_
 * carries over between pages: the first six lines take it, and every subDraw then sets it to light
 * grey.
 */
#include "app/screens/cheat_viewer.h"

#include <QFontMetrics>
#include <QPainter>

#include "app/kit/fonts.h"
#include "app/kit/widgets.h"
#include "game/game.h"

namespace {

const QColor kLightGrey(192, 192, 192);

// Statuses 0, 1 and 2 get their own colours; 3 and anything higher share light grey.
QColor weaponColour(uint8_t status) {
    switch (status) {
    case 0: return QColor(0, 128, 0);
    case 1: return QColor(128, 128, 0);
    case 2: return QColor(128, 0, 0);
    case 3: return kLightGrey;
    default: return kLightGrey;
    }
}

}  // namespace

CheatViewer::CheatViewer(Game& g, QWidget* parent) : ModalScreen(parent), g_(g) {
    setObjectName("dlgCheat");
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setWindowTitle("Cheat Screen");
    setFixedSize(446, 380);
    setFont(fonts::font(fonts::kSansSerif, 8.25, false));

    const QFont buttonFont = fonts::font(fonts::kSansSerif, 8.25, false);
    cmdPrev = new QPushButton("Prev", this);
    widgets::place(cmdPrev, 228, 332, 49, 45);
    cmdNext = new QPushButton("Next", this);
    widgets::place(cmdNext, 298, 332, 49, 45);
    cmdDone = new QPushButton("Done", this);
    widgets::place(cmdDone, 364, 332, 49, 45);
    for (QPushButton* b : {cmdPrev, cmdNext, cmdDone}) widgets::styleButton(b, QColor(212, 208, 200), buttonFont);

    connect(cmdNext, &QPushButton::clicked, this, [this] {
        // Next stops at the last used slot rather than wrapping, and it redraws even when it could
        // not step.
        if (byCheatShip < g_.byNumShips - 1) ++byCheatShip;
        subDraw();
    });
    connect(cmdPrev, &QPushButton::clicked, this, [this] {
        if (byCheatShip > 0) --byCheatShip;
        subDraw();
    });
    connect(cmdDone, &QPushButton::clicked, this, [this] { finish(0); });
    subDraw();
}

void CheatViewer::run() {
    centreOn(g_.iScreenWidthPx, g_.iScreenHeightPx);
    exec();
}

void CheatViewer::subDraw() {
    lines_.clear();
    // The repaint only runs later from the event loop, so it sees the lines rebuilt below.
    update();
    // A slot past the end of Ships leaves an empty page, because lines_ has already been cleared.
    if (byCheatShip >= g_.Ships.size()) return;
    const ShipClass& s = g_.Ships[byCheatShip];
    auto line = [this](const QString& text, const QColor& c, const QString& next = QString()) {
        lines_.push_back({text, c, next});
    };
    // The first lines take the colour the previous page left: white on the first page.
    const QColor first = textColour_;
    line("Number       " + QString::number(byCheatShip), first);
    line("Class        " + QString::fromStdString(s.ClassName), first);
    line("Ship Name    " + QString::fromStdString(s.ShipName), first);
    line("Cur Power    " + QString::number(s.CurPower), first);
    line("Cur Hull     " + QString::number(s.CurHull), first);
    line("Casualties   " + QString::number(s.Casualties), first);
    for (int i = 0; i < 6; ++i) {
        const auto k = static_cast<uint8_t>(i);
        // A shield line is green when its generator's status is 0 and grey otherwise.
        line("Shield " + QString::number(i + 1) + "     " + QString::number(s.GetShield(k)),
             s.GetbyStatus_ShieldGenerator(k) == 0 ? QColor(0, 128, 0) : kLightGrey);
    }
    // At most 16 beams and 16 torpedoes are listed, however many the ship reports.
    for (int i = 0; i < std::min<int>(s.Beams, 16); ++i) {
        const auto k = static_cast<uint8_t>(i);
        line("Beam " + QString::number(i + 1), weaponColour(s.GetbyStatus_Beam(k)),
             "       " + QString::number(s.GetCurBeamPwr(k)));
    }
    for (int i = 0; i < std::min<int>(s.Torps, 16); ++i) {
        const auto k = static_cast<uint8_t>(i);
        line("Torp " + QString::number(i + 1), weaponColour(s.GetbyStatus_Torp(k)),
             "       " + QString::number(s.GetCurTorpPwr(k)));
    }
    line("Status       " + QString::number(s.Status), kLightGrey);
    line("byStatus_WPG " + QString::number(s.byStatus_WPG), kLightGrey);
    line("Scanner Status " + QString::number(s.byStatus_Sensors), kLightGrey);
    line("Comm Status " + QString::number(s.byStatus_Communications), kLightGrey);
    // Set after the first page, so the opening lines of every later page are grey.
    textColour_ = kLightGrey;
}

void CheatViewer::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    p.setFont(font());
    const QFontMetrics fm(font());
    // A tab stop comes every 14 average character widths. A zone of 0 would make the division
    // below meaningless, which is why the check above skips the second column in that case.
    const int zone = 14 * fm.averageCharWidth();
    int y = 0;
    for (const Line& l : lines_) {
        p.setPen(l.colour);
        p.drawText(0, y + fm.ascent(), l.text);
        if (!l.nextColumn.isEmpty() && zone > 0) {
            const int end = fm.horizontalAdvance(l.text);
            // The next stop lies strictly after the text's end. With an 84 px zone, text 60 px
            // wide puts the column at 84, and text exactly 84 px wide puts it at 168.
            const int x = (end / zone + 1) * zone;
            p.drawText(x, y + fm.ascent(), l.nextColumn);
        }
        y += fm.height();
    }
}
