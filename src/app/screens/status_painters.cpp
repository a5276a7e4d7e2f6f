/*
 * Shared drawing kit for the ship-status screens. It has small widgets (ShapeBox frames,
 * MeterLabel bars, TransPicture with black made transparent), PrintSurface (an offscreen image
 * with a text cursor that logs what it prints), and the modFormsShared painters that fill a
 * StatusControls set of labels and boxes from one ship. The painters find the ship by index and
 * return quietly on an index past Ships or a null surface, and they skip any control pointer left
 * null. Weapon rows go at i x 20 + iWeaponRowTop, a global each screen sets before printing.
 * columnRoom gives each column's width from the heads to its right so PrintFitted can shrink or
 * cut text, and the log lets surfaceToolTip show the full text of cut entries.
 */
#include "app/screens/status_painters.h"

#include <QHelpEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <functional>

#include "app/display/picture_store.h"
#include "app/kit/colour.h"
#include "app/kit/widgets.h"
#include "rules/main_module.h"
#include "rules/numeric.h"
#include "game/game.h"

// ---- ShapeBox -------------------------------------------------------------------

ShapeBox::ShapeBox(QWidget* parent, const QRect& place, const QColor& fill, const QColor& border, int borderWidth,
                   int radius)
    : QWidget(parent), fill_(fill), border_(border), borderWidth_(borderWidth), radius_(radius) {
    setGeometry(place);
    // Frames ignore the mouse so clicks reach the labels and buttons laid over them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ShapeBox::setFillColour(const QColor& c) {
    // An unchanged fill skips the repaint.
    if (c == fill_) return;
    fill_ = c;
    update();
}

void ShapeBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Antialiasing is used only for rounded corners, so square frames keep crisp edges.
    p.setRenderHint(QPainter::Antialiasing, radius_ > 0);
    // The pen is centred on the rectangle edge, so an inset of half its width keeps the stroke
    // inside the widget; a width of 3 insets by 1.5.
    const double inset = borderWidth_ / 2.0;
    const QRectF r = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    // An invalid fill colour, as the outline frames pass, leaves the interior unpainted.
    p.setBrush(fill_.isValid() ? QBrush(fill_) : Qt::NoBrush);
    if (borderWidth_ > 0 && border_.isValid())
        p.setPen(QPen(border_, borderWidth_, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    else
        p.setPen(Qt::NoPen);
    if (radius_ > 0)
        p.drawRoundedRect(r, radius_, radius_);
    else
        p.drawRect(r);
}

// ---- MeterLabel -------------------------------------------------------------------

MeterLabel::MeterLabel(QWidget* parent, const QRect& place, double pitch) : QLabel(parent), pitch_(pitch) {
    setGeometry(place);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void MeterLabel::paintEvent(QPaintEvent*) {
    // Paints bars itself and does not call the label's painting, so the label text is not drawn.
    const int n = bars();
    if (n <= 0) return;
    QPainter p(this);
    const QColor c = palette().color(QPalette::WindowText);
    // Each bar is 45% of the pitch wide but at least 1 pixel, and spans 18% to 82% of the height.
    // With a pitch of 4, bars 1.8 wide start at 1, 5, 9 and so on, stopping at the widget's width.
    const double barWidth = std::max(1.0, pitch_ * 0.45);
    const double top = height() * 0.18, h = height() * 0.64;
    for (int i = 0; i < n; ++i) {
        const double x = 1 + i * pitch_;
        if (x >= width()) break;
        p.fillRect(QRectF(x, top, barWidth, h), c);
    }
}

// ---- TransPicture -------------------------------------------------------------------

TransPicture::TransPicture(QWidget* parent, double left, double top, int width, int height)
    : QWidget(parent), left_(left), top_(top) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(width, height);
    setExactPos(left, top);
}

void TransPicture::setPicture(const QImage& picture) {
    // Black is the transparent colour.
    QImage img = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if ((line[x] & 0x00FFFFFFu) == 0) line[x] = 0;
    }
    picture_ = img;
    // The widget takes the picture's size, which subSetupStatusHeader relies on when re-centring.
    resize(img.size());
    update();
}

void TransPicture::setExactPos(double left, double top) {
    // The unrounded position is kept so later re-centring starts from exact values instead of
    // adding up rounding.
    left_ = left;
    top_ = top;
    move(static_cast<int>(num::roundToInt(left)), static_cast<int>(num::roundToInt(top)));
}

void TransPicture::paintEvent(QPaintEvent*) {
    if (picture_.isNull()) return;
    QPainter p(this);
    p.drawImage(0, 0, picture_);
}

// ---- PrintSurface -------------------------------------------------------------------

PrintSurface::PrintSurface(int width, int height)
    : image_(width, height, QImage::Format_ARGB32_Premultiplied), cursor_(image_) {
    // Starts transparent so the screen frame painted beneath shows through.
    image_.fill(Qt::transparent);
}

void PrintSurface::Cls() {
    image_.fill(Qt::transparent);
    // Clearing the log removes old tooltip targets along with the pixels.
    printed_.clear();
    lines_.clear();
    cursor_.x = cursor_.y = 0;
}

void PrintSurface::setPos(double x, double y) {
    cursor_.x = x;
    cursor_.y = y;
}

void PrintSurface::Line(double x1, double y1, double x2, double y2) {
    QPainter p(&image_);
    p.setPen(QPen(ForeColor, 1));
    p.drawLine(QLineF(x1, y1, x2, y2));
    // Each line is drawn and also recorded with its colour; the cursor ends at the line's end
    // point.
    lines_.push_back({QLineF(x1, y1, x2, y2), ForeColor});
    setPos(x2, y2);
}

void PrintSurface::Print(const QString& text) {
    // Colour and log are set on the cursor for each call, so a ForeColor change applies to the
    // next print.
    cursor_.colour = ForeColor;
    cursor_.log = &printed_;
    cursor_.print(text);
}

void PrintSurface::PrintFitted(const QString& text, double width, bool whole) {
    const widgets::FittedText f = widgets::fitText(cursor_.font(), text, width, whole);
    // Text that fits unchanged in the current font takes the plain path and is logged as printed.
    if (!f.elided && f.font == cursor_.font()) {
        Print(text);
        return;
    }
    // The smaller text keeps the row's baseline.
    const QFont keep = cursor_.font();
    const double top = cursor_.y;
    // The smaller font is moved down by the difference in ascent so baselines match; ascents of 12
    // and 10 give a drop of 2 pixels.
    const double drop = QFontMetricsF(keep).ascent() - QFontMetricsF(f.font).ascent();
    const size_t before = printed_.size();
    cursor_.setFont(f.font);
    cursor_.y = top + drop;
    Print(f.text);
    cursor_.y = top;
    cursor_.setFont(keep);
    // The log entry gets the full text, the row's top and the drop, which cutTextAt needs to find
    // the cut text and show it whole.
    if (printed_.size() > before) {
        printed_.back().text = text;
        printed_.back().y = top;
        printed_.back().drop = drop;
    }
}

QString PrintSurface::cutTextAt(const QPointF& point) const {
    // Only entries whose shown text differs from their full text count. The hit box is the shown
    // text's width and font height, starting at the drop, and the first match wins; no match gives
    // an empty string.
    for (const auto& t : printed_) {
        if (t.shown == t.text) continue;
        const QFontMetricsF fm(t.font);
        if (QRectF(t.x, t.y + t.drop, fm.horizontalAdvance(t.shown), fm.height()).contains(point)) return t.text;
    }
    return QString();
}

void PrintSurface::NewLine() { cursor_.newLine(); }

std::vector<PrintedText> PrintSurface::printedAt(double x, double y) const {
    std::vector<PrintedText> out;
    // Entries match within half a pixel of the given position on both axes.
    for (const auto& t : printed_)
        if (std::abs(t.x - x) < 0.5 && std::abs(t.y - y) < 0.5) out.push_back(t);
    return out;
}

// ---- The painters -------------------------------------------------------------------

namespace modFormsShared {

// Row top of the printed weapon tables, 0 until a screen sets it.
int16_t iWeaponRowTop = 0;
// The shield-box picture's size before its latest picture swap, used to keep the sprite centred.
int16_t iShieldBoxShipWidth = 0, iShieldBoxShipHeight = 0;

// Named colours shared by the status screens; system boxes take their shades from
// fnSystemColorByTimesHit instead.
QColor green() { return colourFromBgr(0xFF00); }
QColor yellow() { return colourFromBgr(0xFFFF); }
QColor orange() { return colourFromBgr(0x1E8EFF); }
QColor red() { return colourFromBgr(0xFF); }
QColor grey() { return colourFromBgr(0x808080); }
QColor paleYellow() { return colourFromBgr(0xC0FFFF); }

namespace {

// Null for an index past Ships; every painter returns on null.
const ShipClass* shipOf(const Game& g, uint8_t id) { return id < g.Ships.size() ? &g.Ships[id] : nullptr; }

// Null-tolerant wrappers so a screen may omit any control the painters know about.
void setText(QLabel* l, const QString& s) {
    if (l) l->setText(s);
}
void setColour(QLabel* l, const QColor& c) {
    if (l) setForeColour(l, c);
}
void setVisible(QLabel* l, bool v) {
    if (l) l->setVisible(v);
}
void setFill(ShapeBox* b, const QColor& c) {
    if (b) b->setFillColour(c);
}

// The whole number nearest to part x 100 / whole, halves to even; 0 for a whole of 0.
int percentOf(int part, int whole) {
    if (whole == 0) return 0;
    return static_cast<int>(num::roundToInt(static_cast<double>(part) * 100.0 / whole));
}

// Meter, value and percentage of the superstructure or the engines.
void updateValueMeter(QLabel* cur, QLabel* max, QLabel* meter, QLabel* percent, int value, int maximum) {
    // The meter is cleared and only refilled when the value is positive. Its colour is only moved
    // down to yellow below 100% or red below 50%, never back to green, so callers set green first;
    // 45 of 60 gives 75% and yellow.
    const int r = percentOf(value, maximum);
    setText(cur, QString::number(value));
    setText(max, "/" + QString::number(maximum));
    setText(meter, QString());
    if (value > 0) setText(meter, bars(r));
    setText(percent, QString::number(r) + "%");
    if (r < 100) setColour(meter, yellow());
    if (r < 50) setColour(meter, red());
}

// One table's rows: separator lines, type name and arc letters.
void printRows(const StatusControls& c, QLabel* typeHead, QLabel* arcHead, ShapeBox* box,
               const std::function<bool(int)>& exists, const std::function<QString(int)>& typeName,
               const std::function<uint8_t(int)>& arc) {
    // For slot 2 with iWeaponRowTop 138 the row is at y 178, with grey separators at 175 and 195
    // across the frame's interior. The type name may be cut to its column, while arc letters are
    // only shrunk, never cut.
    if (!c.surface) return;
    PrintSurface& s = *c.surface;
    for (int i = 0; i < 16; ++i) {
        if (!exists(i)) continue;
        const int y = i * 20 + iWeaponRowTop;
        if (box) {
            const int left = box->x(), width = box->width();
            s.ForeColor = grey();
            s.Line(left + 1, y - 3, left + width - 2, y - 3);
            s.Line(left + 1, y + 17, left + width - 2, y + 17);
        }
        s.ForeColor = paleYellow();
        if (typeHead) {
            s.setPos(typeHead->x(), y);
            s.PrintFitted(typeName(i), columnRoom(c, typeHead));
        }
        if (arcHead) {
            s.setPos(arcHead->x(), y);
            s.PrintFitted(arcLetters(arc(i)), columnRoom(c, arcHead), true);
        }
    }
}

void printStatuses(const StatusControls& c, QLabel* statusHead, const std::function<bool(int)>& exists,
                   const std::function<uint8_t(int)>& status) {
    // Prints each existing slot's status word in its own colour, fitted to the status column.
    if (!c.surface || !statusHead) return;
    for (int i = 0; i < 16; ++i) {
        if (!exists(i)) continue;
        c.surface->setPos(statusHead->x(), i * 20 + iWeaponRowTop);
        subPrintStatusWord(*c.surface, status(i), columnRoom(c, statusHead));
    }
}

// A system box: by times hit while working (and for the sensors while locked), orange
// damaged, red inoperative, anything else unchanged.
void colourSystem(ShapeBox* box, uint8_t status, uint8_t timesHit, bool lockCounts) {
    // Status 1 counts as working only for the sensors (a lock); other systems at 1, or any status
    // above 3, keep their current fill.
    if (status == 0 || (status == 1 && lockCounts))
        setFill(box, colourFromBgr(fnSystemColorByTimesHit(timesHit)));
    else if (status == 2)
        setFill(box, orange());
    else if (status == 3)
        setFill(box, red());
}

}  // namespace

void subPlaceFormBottomRight(const Game& g, QWidget* screen) {
    if (!screen) return;
    // Puts the screen's bottom-right corner at the game screen's bottom-right corner.
    screen->move(g.iScreenWidthPx - screen->width(), g.iScreenHeightPx - screen->height());
}

void subSetupStatusHeader(const Game& g, StatusControls& c, uint8_t shipID) {
    const ShipClass* sp = shipOf(g, shipID);
    if (!sp) return;
    const ShipClass& s = *sp;

    setColour(c.labHullMeter, green());
    setColour(c.labCrewMeter, green());
    setColour(c.labEnginesMeter, green());
    // Background meters show 100 bars, four runs of 25, behind the live meters.
    const QString hundred = bars(25) + bars(25) + bars(25) + bars(25);
    setText(c.labEngineMeterBackground, hundred);
    setText(c.labCrewMeterBackground, hundred);
    setText(c.labSuperstructureMeterBackground, hundred);

    setText(c.ShipNameLabel, QString::fromStdString(s.ShipName).toUpper());
    setText(c.ShipClassLabel, QString::fromStdString(s.ClassName) + " Class " +
                                  QString::fromStdString(s.sClassRomanNumeral) + " " +
                                  QString::fromStdString(s.sClassType));

    if (TransPicture* pic = c.imgShieldBoxShip) {
        // The old size is recorded before setPicture resizes the widget, then the position is
        // moved by half the size change; a sprite growing from 60 to 80 wide moves 10 pixels left
        // and stays centred.
        iShieldBoxShipWidth = static_cast<int16_t>(pic->width());
        iShieldBoxShipHeight = static_cast<int16_t>(pic->height());
        pic->setPicture(shipSprite(g, c.pictures, shipID));
        pic->setExactPos(pic->exactLeft() - (pic->width() - iShieldBoxShipWidth) / 2.0,
                         pic->exactTop() - (pic->height() - iShieldBoxShipHeight) / 2.0);
    }

    setText(c.MovementLabel, QString::number(s.MovementPoints));
    setText(c.MoveRatioLabel,
            QString::number(s.MoveRatioPwr) + " POWER = " + QString::number(s.MoveRatioMove) + " MOVE");
    setText(c.labMovementMeter, QString());
    setText(c.labMovementMeter, bars(s.RealMovesForTurn));
    setText(c.ShieldRatioLabel,
            QString::number(s.ShieldRatioPwr) + " POWER = " + QString::number(s.ShieldRatioPts) + " SHIELD POINTS");
    // A ratio of 0 is shown as no generators, which also avoids dividing by it; otherwise max
    // power is generator 0's maximum over the ratio, rounded up.
    if (s.ShieldRatioPts != 0) {
        const double perPoint = static_cast<double>(s.GetMaxShieldPwr(0)) / s.ShieldRatioPts;
        setText(c.labShield_MaxPower, "MAX POWER: " + QString::number(modMainModule::fnRoundUp(perPoint)));
        setText(c.labShield_MaxPoints, "MAX POINTS: " + QString::number(s.GetMaxShieldPwr(0)));
    } else {
        setText(c.labShield_MaxPower, "NO SHIELD GENERATORS");
        setText(c.labShield_MaxPoints, QString());
    }

    // Every torpedo head and legend column hides when Torps is 0; the beam set hides the same way
    // when Beams is 0.
    const bool torps = s.Torps != 0;
    for (QLabel* l : {c.labHeader_Torpedoes, c.labHeader_TorpPwr, c.labHeader_TorpType, c.labHeader_TorpArc,
                      c.labHeader_TorpStatus, c.labTorpType_Name, c.labTorpType_FC, c.labTorpType_PR,
                      c.labTorpType_Damage})
        setVisible(l, torps);
    const bool beams = s.Beams != 0;
    for (QLabel* l : {c.labBeamsHeader, c.labHeader_BeamMax, c.labHeader_BeamType, c.labHeader_BeamArc,
                      c.labHeader_BeamStatus, c.labBeamType_Name, c.labBeamType_FC, c.labBeamType_MaxPwr,
                      c.labBeamType_DamageMods})
        setVisible(l, beams);
}

void subPrintMountedWeaponTypes(const Game& g, StatusControls& c, uint8_t shipID) {
    const ShipClass* sp = shipOf(g, shipID);
    if (!sp || !c.surface) return;
    const ShipClass& s = *sp;
    // Names may be cut to their column; charts and numbers stay whole.
    auto printAt = [&c](QLabel* column, int y, const QString& text) {
        // Names may be cut to their column; charts and numbers are only shrunk.
        printInColumn(c, column, y, text, column != c.labBeamType_Name && column != c.labTorpType_Name);
    };
    for (int k = 0; k < 2; ++k) {
        if (s.GetMountedBeamType_MaxPower(k) == 0 || !c.labBeamType_Name) continue;
        // At most two mounted types per table, each one 19-pixel line below the legend head, so
        // the types print at +19 and +38.
        const int y = c.labBeamType_Name->y() + 19 * (k + 1);
        printAt(c.labBeamType_Name, y, QString::fromStdString(s.fnGetMountedBeamType_Name(k)));
        // std::stoi throws std::invalid_argument when the chart string does not start with a
        // number.
        printAt(c.labBeamType_FC, y, chartLetter(std::stoi(s.fnGetMountedBeamType_FiringChart(k))));
        printAt(c.labBeamType_MaxPwr, y, QString::fromStdString(s.fnGetMountedBeamType_MaxPower(k)));
        printAt(c.labBeamType_DamageMods, y,
                QString::fromStdString(s.fnGetMountedBeamType_BeamPlus3Range(k) + "/" +
                                       s.fnGetMountedBeamType_BeamPlus2Range(k) + "/" +
                                       s.fnGetMountedBeamType_BeamPlus1Range(k)));
    }
    for (int k = 0; k < 2; ++k) {
        // A torpedo type is skipped when its arming power is 0 or less; a beam type is skipped
        // when its maximum power is 0.
        if (std::stoi(s.fnGetMountedTorpType_ArmPower(k)) <= 0 || !c.labTorpType_Name) continue;
        const int y = c.labTorpType_Name->y() + 19 * (k + 1);
        printAt(c.labTorpType_Name, y, QString::fromStdString(s.fnGetMountedTorpType_Name(k)));
        printAt(c.labTorpType_FC, y, chartLetter(std::stoi(s.fnGetMountedTorpType_FiringChart(k))));
        printAt(c.labTorpType_PR, y, QString::fromStdString(s.fnGetMountedTorpType_ArmPower(k)));
        printAt(c.labTorpType_Damage, y, QString::fromStdString(s.fnGetMountedTorpType_Damage(k)));
    }
}

void subPrintBeamRows(const Game& g, StatusControls& c, uint8_t shipID) {
    const ShipClass* s = shipOf(g, shipID);
    if (!s) return;
    // A beam slot exists when its maximum power is non-zero.
    printRows(
        c, c.labHeader_BeamType, c.labHeader_BeamArc, c.shpBox_Beam,
        [s](int i) { return s->GetBeamMaxPwr(static_cast<uint8_t>(i)) != 0; },
        [s](int i) { return QString::fromStdString(s->fnGetBeamTypeName(static_cast<uint8_t>(i))); },
        [s](int i) { return s->GetBeamArc(static_cast<uint8_t>(i)); });
}

void subPrintBeamStatus(const Game& g, StatusControls& c, uint8_t shipID) {
    const ShipClass* s = shipOf(g, shipID);
    if (!s) return;
    printStatuses(
        c, c.labHeader_BeamStatus, [s](int i) { return s->GetBeamMaxPwr(static_cast<uint8_t>(i)) != 0; },
        [s](int i) { return s->GetbyStatus_Beam(static_cast<uint8_t>(i)); });
}

void subPrintTorpRows(const Game& g, StatusControls& c, uint8_t shipID) {
    const ShipClass* s = shipOf(g, shipID);
    if (!s) return;
    // A torpedo slot's arc both decides whether the row exists and supplies its arc letters.
    printRows(
        c, c.labHeader_TorpType, c.labHeader_TorpArc, c.shpBox_Torp,
        [s](int i) { return s->GetTorpArc(static_cast<uint8_t>(i)) != 0; },
        [s](int i) { return QString::fromStdString(s->fnGetTorpTypeName(static_cast<uint8_t>(i))); },
        [s](int i) { return s->GetTorpArc(static_cast<uint8_t>(i)); });
}

void subPrintTorpStatus(const Game& g, StatusControls& c, uint8_t shipID) {
    const ShipClass* s = shipOf(g, shipID);
    if (!s) return;
    printStatuses(
        c, c.labHeader_TorpStatus, [s](int i) { return s->GetTorpArc(static_cast<uint8_t>(i)) != 0; },
        [s](int i) { return s->GetbyStatus_Torp(static_cast<uint8_t>(i)); });
}

void subPrintStatusWord(PrintSurface& surface, uint8_t status, double width) {
    // A width of 0 or less prints the word unfitted; an unknown status prints nothing, and the pen
    // is restored to pale yellow either way.
    const auto print = [&](const QColor& pen, const char* word) {
        surface.ForeColor = pen;
        if (width > 0) surface.PrintFitted(word, width, true);
        else surface.Print(word);
    };
    switch (status) {
    case 0: print(green(), "OPERATIONAL"); break;
    case 1: print(yellow(), "REPAIRED"); break;
    case 2: print(orange(), "DAMAGED"); break;
    case 3: print(red(), "INOPERATIVE"); break;
    default: break;
    }
    surface.ForeColor = paleYellow();
}

int32_t fnSystemColorByTimesHit(uint8_t byTimesHit) {
    switch (byTimesHit) {
    // Hit counts 2 and 3 share a shade, and 5 or more hits return 0.
    case 0: return 0xFF00;
    case 1: return 0x9600;
    case 2:
    case 3: return 0xCD00;
    case 4: return 0x9B00;
    default: return 0;
    }
}

void subColorSystemShapes(const Game& g, StatusControls& c, uint8_t shipID) {
    const ShipClass* s = shipOf(g, shipID);
    if (!s) return;
    // Only the sensors count status 1 as working.
    colourSystem(c.shpSensors, s->byStatus_Sensors, s->byTimesHit_Sensors, true);
    colourSystem(c.shpCommunications, s->byStatus_Communications, s->byTimesHit_Communications, false);
    colourSystem(c.shpSPG, s->byStatus_SPG, s->byTimesHit_SPG, false);
    colourSystem(c.shpWPG, s->byStatus_WPG, s->byTimesHit_WPG, false);
    colourSystem(c.shpMPC, s->byStatus_MPC, s->byTimesHit_MPC, false);
}

void subUpdateCrewMeter(const Game& g, StatusControls& c, uint8_t shipID) {
    const ShipClass* s = shipOf(g, shipID);
    if (!s) return;
    // With Crew 100 and Casualties 60 this shows "40%" and 40 bars in red; the bars are left empty
    // once casualties reach 100. The colour only moves down from whatever the caller set.
    const int crew = int{s->Crew} - s->Casualties;
    setText(c.CurCrewLabel, QString::number(crew) + "%");
    setText(c.labCrewMeter, QString());
    if (s->Casualties < 100) setText(c.labCrewMeter, bars(crew));
    if (crew < 100) setColour(c.labCrewMeter, yellow());
    if (crew < 50) setColour(c.labCrewMeter, red());
}

void subUpdateHullMeter(const Game& g, StatusControls& c, uint8_t shipID) {
    const ShipClass* s = shipOf(g, shipID);
    if (!s) return;
    updateValueMeter(c.CurHullLabel, c.MaxHullLabel, c.labHullMeter, c.labHullPercent, s->CurHull, s->MaxHull);
}

void subUpdateEnginesMeter(const Game& g, StatusControls& c, uint8_t shipID) {
    const ShipClass* s = shipOf(g, shipID);
    if (!s) return;
    updateValueMeter(c.CurPwrLabel, c.MaxPwrLabel, c.labEnginesMeter, c.labEnginesPercent, s->CurPower,
                     s->MaxPower);
}

void subUpdateShieldLabels(const Game& g, StatusControls& c, uint8_t shipID) {
    const ShipClass* s = shipOf(g, shipID);
    if (!s) return;
    for (int i = 0; i < 6; ++i) {
        const auto k = static_cast<uint8_t>(i);
        const int16_t points = s->GetShield(k);
        setText(c.ShieldLabel[i], QString::number(points));
        switch (s->GetbyStatus_ShieldGenerator(k)) {
        case 0:
            // A working generator with no points shows its value in grey; status 1 or any unlisted
            // status leaves both labels' colours and the status text unchanged.
            setColour(c.ShieldLabel[i], points > 0 ? green() : grey());
            setText(c.labShieldStatus[i], "OPERATIONAL");
            setColour(c.labShieldStatus[i], green());
            break;
        case 2:
            setColour(c.ShieldLabel[i], orange());
            setColour(c.labShieldStatus[i], orange());
            setText(c.labShieldStatus[i], "DAMAGED");
            break;
        case 3:
            setColour(c.ShieldLabel[i], red());
            setColour(c.labShieldStatus[i], red());
            setText(c.labShieldStatus[i], "INOPERATIVE");
            break;
        default: break;
        }
    }
}

// ---- Helpers ----------------------------------------------------------------------

double columnRoom(const StatusControls& c, const QLabel* column) {
    // Finds the table holding the column and starts from that table's right limit if it is set
    // above 0, else the frame's right edge minus 4, else the column's own right edge. It then
    // narrows to 4 pixels before the nearest head to the right, so a beam TYPE head at 549 beside
    // ARC at 595 gets 42 pixels. A column in no table gets 0.
    if (!column) return 0;
    constexpr int kGap = 4;
    // Each table's column heads, left to right, and the frame that closes it.
    struct Table {
        std::array<const QLabel*, 4> heads;
        const ShapeBox* box;
        int right;
    };
    const Table tables[] = {
        {{c.labHeader_BeamMax, c.labHeader_BeamType, c.labHeader_BeamArc, c.labHeader_BeamStatus}, c.shpBox_Beam,
         c.beamRowsRight},
        {{c.labHeader_TorpPwr, c.labHeader_TorpType, c.labHeader_TorpArc, c.labHeader_TorpStatus}, c.shpBox_Torp,
         c.torpRowsRight},
        {{c.labBeamType_Name, c.labBeamType_FC, c.labBeamType_MaxPwr, c.labBeamType_DamageMods}, c.shpBox_Beam, 0},
        {{c.labTorpType_Name, c.labTorpType_FC, c.labTorpType_PR, c.labTorpType_Damage}, c.shpBox_Torp, 0},
    };
    for (const Table& t : tables) {
        if (std::find(t.heads.begin(), t.heads.end(), column) == t.heads.end()) continue;
        int end = t.right > 0 ? t.right : (t.box ? t.box->x() + t.box->width() - kGap : column->x() + column->width());
        for (const QLabel* h : t.heads)
            if (h && h != column && h->x() > column->x()) end = std::min(end, h->x() - kGap);
        return std::max(0, end - column->x());
    }
    return 0;
}

void printInColumn(StatusControls& c, const QLabel* column, int y, const QString& text, bool whole) {
    if (!column || !c.surface) return;
    // The cursor is placed at the head's x and the given row before the text is fitted to the
    // column.
    c.surface->setPos(column->x(), y);
    c.surface->PrintFitted(text, columnRoom(c, column), whole);
}

bool surfaceToolTip(const PrintSurface& surface, QWidget* screen, QEvent* e) {
    if (e->type() != QEvent::ToolTip) return false;
    auto* help = static_cast<QHelpEvent*>(e);
    const QString whole = surface.cutTextAt(help->pos());
    // Every tooltip event is consumed; with no cut text under the pointer any shown tip is hidden
    // and the event is ignored.
    if (whole.isEmpty()) {
        QToolTip::hideText();
        e->ignore();
        return true;
    }
    QToolTip::showText(help->globalPos(), whole, screen);
    return true;
}

// Zero or negative counts give an empty string, and 3 gives "|||".
QString bars(int n) { return n > 0 ? QString(n, QChar('|')) : QString(); }

QString arcLetters(uint8_t arc) {
    QString out;
    // Letters come out in the order F, P, S, A whatever the bit order, so arc 3 gives "FP"; bits
    // above 8 are ignored.
    if (arc & 2) out += "F";
    if (arc & 1) out += "P";
    if (arc & 4) out += "S";
    if (arc & 8) out += "A";
    return out;
}

QString chartLetter(int chart) {
    // Charts 1 to 26 map to A to Z; anything else shows "?".
    if (chart < 1 || chart > 26) return "?";
    return QString(QChar('A' + chart - 1));
}

void setForeColour(QLabel* l, const QColor& c) {
    QPalette pal = l->palette();
    // Both the window-text and text roles are set, and an unchanged colour returns early without
    // touching the palette.
    if (pal.color(QPalette::WindowText) == c && pal.color(QPalette::Text) == c) return;
    pal.setColor(QPalette::WindowText, c);
    pal.setColor(QPalette::Text, c);
    l->setPalette(pal);
}

QColor foreColour(const QLabel* l) { return l->palette().color(QPalette::WindowText); }

QLabel* makeLabel(QWidget* parent, const QString& text, const QRect& place, const QColor& colour, const QFont& font,
                  Qt::Alignment align, bool onBlack) {
    auto* l = new FitLabel(text, parent);
    l->setGeometry(place);
    l->setFont(font);
    l->setAlignment(align);
    setForeColour(l, colour);
    // Labels over frames get an opaque black background so the frame does not show through.
    if (onBlack) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::Window, Qt::black);
        l->setPalette(pal);
        l->setAutoFillBackground(true);
    }
    return l;
}

QImage shipSprite(const Game& g, const PictureStore* store, uint8_t shipID) {
    // Falls back in turn to the store's facing-2 image, the ship's own IconName_2.bmp,
    // generic_2.bmp, then a placeholder, so a picture is returned even for an unknown ship.
    if (store) {
        const QImage& img = store->facingImg(2, shipID);
        if (!img.isNull()) return img;
    }
    if (const ShipClass* s = shipOf(g, shipID)) {
        const auto folder = subFolder(g.sBmpsPath, "ShipBmps");
        if (!s->IconName.empty()) {
            QImage own = loadPicture(folder, s->IconName + "_2.bmp");
            if (!own.isNull()) return own;
        }
        QImage generic = loadPicture(folder, "generic_2.bmp");
        if (!generic.isNull()) return generic;
    }
    return placeholderSprite(2);
}

void paintScreenFrame(QPainter& p, const QRect& area) {
    // save and restore keep the caller's painter state. The area is filled black, then a 5-pixel
    // rounded steel-gradient border and a thin inner line are drawn 5 pixels inside it.
    p.save();
    p.fillRect(area, Qt::black);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF outer = QRectF(area).adjusted(8.5, 13.5, -8.5, -8.5);
    QLinearGradient steel(outer.topLeft(), outer.bottomRight());
    steel.setColorAt(0.0, QColor(150, 160, 196));
    steel.setColorAt(0.5, QColor(96, 104, 142));
    steel.setColorAt(1.0, QColor(140, 150, 186));
    p.setPen(QPen(QBrush(steel), 5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(outer, 24, 24);
    p.setPen(QPen(QColor(40, 46, 72), 1));
    p.drawRoundedRect(outer.adjusted(5, 5, -5, -5), 20, 20);
    p.restore();
}

}  // namespace modFormsShared
