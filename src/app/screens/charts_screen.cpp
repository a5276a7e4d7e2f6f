/*
 * Renders the rules charts into images once, at construction, and lays them out on a fixed
 * 1024x768 modal screen. The firing and moves-per-phase cells are computed by running the game's
 * own rules on a scratch Game. The damage and bridge-hit cells come from tables held here. Each
 * draw function paints a title, a dark header band and alternately shaded rows sized to fill its
 * image, asking a cell function for each cell's text. The screen stacks three damage-chart
 * pictures in one place and shows one of them; the A/B/C buttons switch between them, and DONE or
 * either of two previewed keys ends the screen with 0.
 */
#include "app/screens/charts_screen.h"

#include <QFontMetrics>
#include <QPainter>

#include "app/kit/fonts.h"
#include "app/kit/key_preview.h"
#include "app/kit/window_hints.h"
#include "app/screens/status_painters.h"
#include "app/kit/widgets.h"
#include "rules/assessments.h"
#include "game/game.h"

using modFormsShared::makeLabel;

namespace charts {
namespace {

constexpr const char* kCardFont = "Abadi MT Condensed Light";

// The card's damage charts A, B and C: one row per shield 1..6, one letter per
// die roll 1..10 (the same letters as the rules' own table).
constexpr const char* kDamageCard[3][6] = {
    {"GBeeEXHsNR", "GBTeEeHENR", "GBeeEXHsNR", "GBeeXeHsss", "GBTssEHsEK", "GBeeXeHsss"},
    {"GBeeEXHsNR", "GBTsssHENR", "GBeeEXHsNR", "GBeeEeHssX", "GBTEEEHssK", "GBeeEeHssX"},
    {"GBeEssHXNR", "GBTsssHENR", "GBeEssHXNR", "GBeeEeHssX", "GBTeEEHsEK", "GBeeEeHssX"},
};

// Maps one letter of kDamageCard to the system name shown in a cell. The lowercase letters give
// the "(x1/2)" forms, and any unknown character gives an empty cell.
QString cardName(char code) {
    switch (code) {
    case 'G': return "SHIELD GENERATOR";
    case 'B': return "BEAM WEAPON";
    case 'T': return "MISSILE WEAPON";
    case 'E': return "ENGINES";
    case 'e': return "ENGINES (x1/2)";
    case 'X': return "ENGINES / SS / C (x1/2)";
    case 'H': return "SUPERSTRUCTURE / 2C";
    case 's': return "SUPERSTRUCTURE / C (x1/2)";
    case 'N': return "SENSORS";
    case 'R': return "BRIDGE 2C";
    case 'K': return "ENGINEERING/C";
    default: return QString();
    }
}

// The font is built at point size 9 and then given an exact pixel size. This makes every chart
// image lay out in pixels, whatever the screen resolution.
QFont cardFont(int pixels, bool bold) {
    QFont f = fonts::font(kCardFont, 9, bold);
    f.setPixelSize(pixels);
    return f;
}

// Draws `text` in `box`, shrinking the font until it fits the box's width.
void fitText(QPainter& p, const QRectF& box, const QString& text, QFont f, Qt::Alignment align) {
    // Shrinks the font 1 px at a time, stops at 6 px even if the text is still too wide, and keeps
    // 2 px of slack. Example: in a 38 px box, the size drops until the text is at most 36 px wide.
    while (f.pixelSize() > 6 && QFontMetrics(f).horizontalAdvance(text) > box.width() - 2)
        f.setPixelSize(f.pixelSize() - 1);
    p.setFont(f);
    p.drawText(box, align | Qt::AlignVCenter, text);
}

// The image has no alpha channel and is filled completely, so no pixel is left undefined before
// painting.
QImage blank(const QSize& size, const QColor& c) {
    QImage img(size, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

}  // namespace

// Out-of-range arguments give an empty cell. Every call reuses and moves the ships of one
// function-local scratch Game.
QString firingChartCell(int chart, int range) {
    if (chart < 1 || chart > 25 || range < 1 || range > 24) return QString();
    // Two ships `range` hexes apart on one row.
    static Game scratch;
    scratch.Ships[0].Xpos = 0;
    scratch.Ships[0].Ypos = 0;
    // For example, range 3 puts ship 1 at Xpos 6 on the same row as ship 0.
    scratch.Ships[1].Xpos = static_cast<int16_t>(2 * range);
    scratch.Ships[1].Ypos = 0;
    // Asks the rules for ship 0's chance to hit ship 1 with this chart number. A result of zero or
    // less means out of reach, which shows as an empty cell.
    const int v = modAssessments::fnGetChartToHit(scratch, 0, 1, static_cast<uint8_t>(chart));
    return v > 0 ? QString::number(v) + "%" : QString();
}

// Speeds 0..15 are accepted, although the table only asks for 1..15. Five-phase play is switched
// on in the scratch game so that the split matches the table's five columns.
QString movesPerPhaseCell(int movesForTurn, int phase) {
    if (movesForTurn < 0 || movesForTurn > 15 || phase < 1 || phase > 5) return QString();
    static Game scratch;
    scratch.optFivePhases = true;
    ShipClass s(&scratch);
    s.MovementPoints = static_cast<uint8_t>(movesForTurn);
    s.InitMovesPerPhase();
    // The phase is converted to 0-based for GetMovesForPhase. A phase with no moves reads "NONE"
    // rather than "0".
    const int n = s.GetMovesForPhase(static_cast<int16_t>(phase - 1));
    return n == 0 ? QString("NONE") : QString::number(n);
}

QString damageChartCell(int chart, int shield, int roll) {
    if (chart < 1 || chart > 3 || shield < 1 || shield > 6 || roll < 1 || roll > 10) return QString();
    // The indices are 1-based into the table. Example: chart 2, shield 5, roll 3 selects the
    // letter 'T', which reads "MISSILE WEAPON".
    return cardName(kDamageCard[chart - 1][shield - 1][roll - 1]);
}

QString bridgeHitCell(int roll) {
    static const char* const effects[10] = {"Communications/Damage Control",
                                            "Sensors",
                                            "Shields",
                                            "Helm control",
                                            "Weapons",
                                            "Weapons",
                                            "Reroll two times, divide roll by 2",
                                            "Reroll three times, divide roll by 2",
                                            "Reroll four times, divide roll by 2",
                                            "No effect"};
    // Rolls outside 1..10 give an empty cell.
    return roll >= 1 && roll <= 10 ? QString(effects[roll - 1]) : QString();
}

// A 22 px title and a 16 px header are followed by 24 rows that share the remaining height. A 51
// px range column is followed by 25 chart columns that share the remaining width. For 751x422,
// each row is (422 - 38) / 24 = 16 px and each column is (751 - 51) / 25 = 28 px.
QImage drawFiringChart(const QSize& size) {
    QImage img = blank(size, Qt::white);
    QPainter p(&img);
    const double titleH = 22, headH = 16;
    const double rowH = (size.height() - titleH - headH) / 24.0;
    const double firstW = 51, colW = (size.width() - firstW) / 25.0;
    p.setPen(Qt::black);
    fitText(p, QRectF(0, 0, size.width(), titleH), "FIRING CHART", cardFont(15, true), Qt::AlignHCenter);
    p.fillRect(QRectF(0, titleH, size.width(), headH), QColor(40, 44, 70));
    p.setPen(Qt::white);
    fitText(p, QRectF(0, titleH, firstW, headH), "RANGE", cardFont(11, true), Qt::AlignHCenter);
    for (int c = 1; c <= 25; ++c)
        fitText(p, QRectF(firstW + (c - 1) * colW, titleH, colW, headH), modFormsShared::chartLetter(c), cardFont(11, true),
                Qt::AlignHCenter);
    for (int r = 1; r <= 24; ++r) {
        const double y = titleH + headH + (r - 1) * rowH;
        // Odd rows are white and even rows are shaded, so the table reads as bands.
        p.fillRect(QRectF(0, y, size.width(), rowH), r % 2 ? QColor(255, 255, 255) : QColor(222, 226, 238));
        p.setPen(Qt::black);
        fitText(p, QRectF(0, y, firstW, rowH), QString::number(r), cardFont(11, true), Qt::AlignHCenter);
        // Fills 24 x 25 = 600 cells, and each one runs the rules calculation once, at
        // construction.
        for (int c = 1; c <= 25; ++c)
            fitText(p, QRectF(firstW + (c - 1) * colW, y, colW, rowH), firingChartCell(c, r), cardFont(10, false),
                    Qt::AlignHCenter);
    }
    p.setPen(QColor(150, 150, 170));
    // The grid lines are drawn last so they lie over the row shading, running from under the title
    // to the bottom edge.
    for (int c = 0; c <= 25; ++c) {
        const double x = c == 0 ? firstW : firstW + c * colW;
        p.drawLine(QLineF(x, titleH, x, size.height()));
    }
    return img;
}

// A 24 px header is followed by 15 rows; for 199x239, each row is (239 - 24) / 15 ≈ 14.3 px and
// each of the 5 phase columns is (199 - 49) / 5 = 30 px.
QImage drawMovesPerPhase(const QSize& size) {
    QImage img = blank(size, Qt::white);
    QPainter p(&img);
    const double headH = 24;
    const double rowH = (size.height() - headH) / 15.0;
    const double firstW = 49, colW = (size.width() - firstW) / 5.0;
    p.fillRect(QRectF(0, 0, size.width(), headH), QColor(40, 44, 70));
    p.setPen(Qt::white);
    p.setFont(cardFont(9, true));
    // The two-line headers use drawText directly, so unlike the cells they are never shrunk to
    // fit.
    p.drawText(QRectF(0, 0, firstW, headH), Qt::AlignCenter, "Moves for\nTurn");
    for (int ph = 1; ph <= 5; ++ph)
        p.drawText(QRectF(firstW + (ph - 1) * colW, 0, colW, headH), Qt::AlignCenter, "PHASE\n" + QString::number(ph));
    for (int m = 1; m <= 15; ++m) {
        const double y = headH + (m - 1) * rowH;
        p.fillRect(QRectF(0, y, size.width(), rowH), m % 2 ? QColor(255, 255, 255) : QColor(222, 226, 238));
        p.setPen(Qt::black);
        fitText(p, QRectF(0, y, firstW, rowH), QString::number(m), cardFont(10, true), Qt::AlignHCenter);
        for (int ph = 1; ph <= 5; ++ph)
            fitText(p, QRectF(firstW + (ph - 1) * colW, y, colW, rowH), movesPerPhaseCell(m, ph), cardFont(10, false),
                    Qt::AlignHCenter);
    }
    return img;
}

// A 19 px title and a 14 px header leave 10 roll rows; for 201x185, each row is (185 - 33) / 10 =
// 15.2 px.
QImage drawBridgeHits(const QSize& size) {
    QImage img = blank(size, Qt::white);
    QPainter p(&img);
    const double titleH = 19, headH = 14;
    const double rowH = (size.height() - titleH - headH) / 10.0;
    const double firstW = 34;
    p.setPen(Qt::black);
    fitText(p, QRectF(0, 0, size.width(), titleH), "BRIDGE HIT EFFECTS", cardFont(13, true), Qt::AlignHCenter);
    p.fillRect(QRectF(0, titleH, size.width(), headH), QColor(40, 44, 70));
    p.setPen(Qt::white);
    fitText(p, QRectF(0, titleH, firstW, headH), "Die Roll", cardFont(9, true), Qt::AlignHCenter);
    // The effect text starts 4 px right of the roll column and is left-aligned, because the
    // entries differ widely in length.
    fitText(p, QRectF(firstW + 4, titleH, size.width() - firstW - 4, headH), "System Affected", cardFont(9, true),
            Qt::AlignLeft);
    for (int r = 1; r <= 10; ++r) {
        const double y = titleH + headH + (r - 1) * rowH;
        p.fillRect(QRectF(0, y, size.width(), rowH), r % 2 ? QColor(255, 255, 255) : QColor(222, 226, 238));
        p.setPen(Qt::black);
        fitText(p, QRectF(0, y, firstW, rowH), QString::number(r), cardFont(10, true), Qt::AlignHCenter);
        fitText(p, QRectF(firstW + 4, y, size.width() - firstW - 4, rowH), bridgeHitCell(r), cardFont(10, false),
                Qt::AlignLeft);
    }
    return img;
}

// Six shield columns, each 1/6 of the width (about 158 px at 950), each carry their own 22 px roll
// sub-column and 10 rows. subH is zero, so the rows start right under the header.
QImage drawDamageChart(int chart, const QSize& size) {
    QImage img = blank(size, Qt::white);
    QPainter p(&img);
    const double colW = size.width() / 6.0, headH = 18, subH = 0;
    const double rowH = (size.height() - headH - subH) / 10.0;
    const double rollW = 22;
    for (int sh = 1; sh <= 6; ++sh) {
        const double x = (sh - 1) * colW;
        p.fillRect(QRectF(x, 0, colW, headH), QColor(40, 44, 70));
        p.setPen(Qt::white);
        fitText(p, QRectF(x, 0, colW, headH), "SHIELD " + QString::number(sh), cardFont(11, true), Qt::AlignHCenter);
        for (int r = 1; r <= 10; ++r) {
            const double y = headH + subH + (r - 1) * rowH;
            p.fillRect(QRectF(x, y, colW, rowH), r % 2 ? QColor(255, 255, 255) : QColor(222, 226, 238));
            p.setPen(Qt::black);
            fitText(p, QRectF(x, y, rollW, rowH), QString::number(r), cardFont(10, true), Qt::AlignHCenter);
            // 2 px are kept back so the text does not touch the next column's divider.
            fitText(p, QRectF(x + rollW, y, colW - rollW - 2, rowH), damageChartCell(chart, sh, r), cardFont(10, false),
                    Qt::AlignLeft);
        }
        p.setPen(QColor(90, 90, 120));
        // Each divider is drawn at the left edge of its shield column.
        p.drawLine(QLineF(x, 0, x, size.height()));
    }
    return img;
}

}  // namespace charts

// ---- ChartsScreen -------------------------------------------------------------------

ChartsScreen::ChartsScreen(Game& g, QWidget* parent) : ModalScreen(parent), g_(g) {
    setEndsOnlyThroughControls();
    setObjectName("frmCharts");
    windowhints::keepOutOfTaskBar(this);
    setFixedSize(1024, 768);
    const QFont headFont = fonts::font(charts::kCardFont, 11.25, true);

    // These white boxes lie behind the pictures. For example, the firing picture at (27, 83) sits
    // inside the box that starts at (22, 57).
    new ShapeBox(this, QRect(22, 57, 758, 451), Qt::white);
    new ShapeBox(this, QRect(786, 57, 201, 258), Qt::white);
    Label4 = makeLabel(this, "CHARTS", QRect(380, 5, 264, 47), Qt::white, fonts::font("Vanguard BdEx BT", 32.25, false),
                       Qt::AlignCenter);
    Label2 = makeLabel(this, "CHANCE TO HIT", QRect(28, 60, 140, 18), Qt::black, headFont);
    Label3 = makeLabel(this, "MOVES PER PHASE", QRect(790, 60, 160, 16), Qt::black, headFont);

    auto picture = [this](const QRect& place, const QImage& img) {
        auto* l = new QLabel(this);
        l->setGeometry(place);
        l->setPixmap(QPixmap::fromImage(img));
        return l;
    };
    // Each image is drawn at exactly its label's size, so the pixmap fills the label one to one.
    Picture3 = picture(QRect(27, 83, 751, 422), charts::drawFiringChart(QSize(751, 422)));
    Picture1 = picture(QRect(787, 76, 199, 239), charts::drawMovesPerPhase(QSize(199, 239)));
    Picture2 = picture(QRect(786, 323, 201, 185), charts::drawBridgeHits(QSize(201, 185)));

    labDamageChartHeader = makeLabel(this, "DAMAGE CHART C", QRect(51, 522, 200, 18), Qt::white, headFont);
    const char* names[] = {"A", "B", "C"};
    const int buttonTop[] = {540, 602, 664};
    for (int k = 0; k < 3; ++k) {
        // All three pictures share one rect. Only chart C starts visible, which matches the header
        // text "DAMAGE CHART C".
        picDamageChart[k] = picture(QRect(51, 540, 950, 181), charts::drawDamageChart(k + 1, QSize(950, 181)));
        picDamageChart[k]->setVisible(k == 2);
        cmdDamageChart[k] = new QPushButton(names[k], this);
        widgets::place(cmdDamageChart[k], 22, buttonTop[k], 26, 57);
        widgets::styleButton(cmdDamageChart[k], QColor(160, 163, 211), fonts::font("Protege", 21.75, false));
        cmdDamageChart[k]->setFocusPolicy(Qt::NoFocus);  // Enter and Space stay with the card
        // k is captured by value, and showChart takes the chart as 1-based.
        connect(cmdDamageChart[k], &QPushButton::clicked, this, [this, k] { showChart(k + 1); });
    }

    imgDoneButton = new LabelButton("DONE", this);
    widgets::place(imgDoneButton, 426, 727, 173, 26);
    imgDoneButton->setAlignment(Qt::AlignCenter);
    imgDoneButton->setFont(fonts::font(fonts::kTitle, 12, true));
    imgDoneButton->setStyleSheet("QLabel { background: rgb(189,192,236); color: black; border: 1px solid rgb(120,122,170);"
                                 " border-radius: 4px; }");
    imgDoneButton->setCursor(Qt::PointingHandCursor);
    connect(imgDoneButton, &LabelButton::clicked, this, [this] { finish(0); });

    // Keys are routed to previewKey; its bool result reports whether it acted on the key.
    preview_ = new KeyPreview(this, [this](int keyCode, int) { return previewKey(keyCode); });
}

void ChartsScreen::run() {
    // Centres the screen on the game's screen size, then blocks in exec until it is finished.
    centreOn(g_.iScreenWidthPx, g_.iScreenHeightPx);
    exec();
}

int ChartsScreen::shownDamageChart() const {
    // Returns the first picture that is not hidden, 1-based. It returns 0 only if all three are
    // hidden.
    for (int k = 0; k < 3; ++k)
        if (!picDamageChart[k]->isHidden()) return k + 1;
    return 0;
}

void ChartsScreen::showChart(int chart) {
    // Exactly one picture is shown for a chart in 1..3; a value outside that range hides all
    // three.
    for (int k = 0; k < 3; ++k) picDamageChart[k]->setVisible(k + 1 == chart);
    labDamageChartHeader->setText(QString("DAMAGE CHART ") + QChar('A' + chart - 1));
}

bool ChartsScreen::previewKey(int keyCode) {
    // Keys are ignored unless the screen is running and on show.
    if (!isRunning() || !isVisible()) return false;
    // Either of these key codes ends the screen with 0 and reports the key as handled.
    if (keyCode == 116 || keyCode == 32) {
        finish(0);
        return true;
    }
    return false;
}

void ChartsScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Only the screen frame is painted here; the labels and pictures paint themselves.
    modFormsShared::paintScreenFrame(p, rect());
}
