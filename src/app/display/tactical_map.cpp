/*
 * Draws the tactical view into a TacticalBuffer and presents it in a frameless full-screen window.
 * PrepareBuffer, which calls Load on first use, clears the buffer and paints the hex crosses, the
 * ships and the overlays for the viewing and highlighted ships. pxOf and pyOf turn hex coordinates
 * into pixels from the Game's scale, offset and origin. Callers then print through
 * buffer().cursor() and call FlipBuffer, which copies the finished image into front_ and repaints;
 * paintEvent only draws front_. Ship sprites come from the PictureStore and are shrunk into a
 * per-slot cache keyed by QImage::cacheKey.
 */
#include "app/display/tactical_map.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <cmath>

#include "app/kit/window_hints.h"
#include "app/kit/fonts.h"
#include "app/display/map_scene.h"
#include "app/display/paint_effects.h"
#include "app/display/picture_store.h"
#include "rules/assessments.h"
#include "rules/numeric.h"
#include "game/game.h"

namespace {

// code is a set of arc bits (F 2, A 8, P 1, S 4), the same bits arcLetters reads.
struct ArcEntry {
    uint8_t code;
    const char* caption;
    QRgb colour;
    int x, y;  // key label's top-left inside the key
};
// Only these eight combinations have colours. For example, code 3 is F with P and code 12 is A
// with S; each label sits where its arc lies around the key.
constexpr ArcEntry kArcs[] = {
    {2, "F", qRgb(255, 255, 0), 72, 17},   {3, "FP", qRgb(0, 192, 0), 44, 29},   {6, "FS", qRgb(255, 128, 0), 100, 28},
    {1, "P", qRgb(79, 87, 255), 40, 41},   {4, "S", qRgb(255, 0, 0), 104, 40},   {9, "AP", qRgb(0, 255, 255), 45, 52},
    {12, "AS", qRgb(255, 0, 255), 99, 52}, {8, "A", qRgb(255, 255, 255), 72, 62},
};

// The arc colour key: caption and eight labels set out like a compass.
class ArcKey : public QWidget {
public:
    explicit ArcKey(QWidget* parent) : QWidget(parent) {
        setFixedSize(176, 84);
        // Mouse events pass through the key, so it never takes clicks meant for the map behind it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::black);
        const QFont f = fonts::font("Square721 BT", 9, true);
        p.setFont(f);
        const int capH = QFontMetrics(f).height();
        p.setPen(QColor(128, 128, 128));
        // The frame starts half a caption height down, so the caption straddles its top edge. The
        // black box drawn next blanks the frame line behind the caption text.
        p.drawRect(QRect(0, capH / 2, width() - 1, height() - capH / 2 - 1));
        const QString caption = "FIRING ARC COLOR KEY";
        const int capW = QFontMetrics(f).horizontalAdvance(caption);
        p.fillRect(6, 0, capW + 4, capH, Qt::black);
        p.setPen(Qt::white);
        p.drawText(QRect(8, 0, capW, capH), Qt::AlignLeft | Qt::AlignVCenter, caption);
        for (const ArcEntry& a : kArcs) {
            p.setPen(QColor(a.colour));
            p.drawText(QRect(a.x, a.y, 31, 15), Qt::AlignCenter, QString::fromLatin1(a.caption));
        }
    }
};

}  // namespace

bool arcColour(uint8_t code, QColor& colour) {
    for (const ArcEntry& a : kArcs)
        if (a.code == code) {
            colour = QColor(a.colour);
            return true;
        }
    return false;
}

QString arcLetters(uint8_t code) {
    QString s;
    // Example: code 9 (8 + 1) gives "AP", and code 0 gives an empty string.
    if (code & 2) s += "F";
    if (code & 8) s += "A";
    if (code & 1) s += "P";
    if (code & 4) s += "S";
    return s;
}

TacticalMap::TacticalMap(Game& g, PictureStore& store, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), g_(g), store_(store) {
    setWindowTitle("Tactical");
    windowhints::keepOutOfTaskBar(this);
    windowhints::keepSize(this);
    // paintEvent covers every pixel, with front_ or with black, so the background need not be
    // cleared first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    highlight_ = makeHighlightPicture();
    key_ = new ArcKey(this);
}

TacticalMap::~TacticalMap() = default;

void TacticalMap::Load() {
    // The offsets, the highlight, the buffer and the front image are all reset on each Load.
    g_.iMapOffsetX = 13;
    g_.iMapOffsetY = 14;
    g_.byTacticalHighlightShip = g_.Ships.at(g_.byTacticalShip).ScannerTargetID;
    // The key sits 35 pixels above the bottom edge of the screen.
    key_->move(0, g_.iScreenHeightPx - (key_->height() + 35));
    buffer_ = std::make_unique<TacticalBuffer>(g_.iScreenWidthPx, g_.iScreenHeightPx);
    front_ = QImage(buffer_->image().size(), QImage::Format_RGB32);
    front_.fill(Qt::black);
    setGeometry(0, 0, g_.iScreenWidthPx, g_.iScreenHeightPx);
}

bool TacticalMap::event(QEvent* e) {
    // Ignored before Load, while there is no buffer. On each later activation the highlight
    // returns to the viewing ship's scanner target.
    if (e->type() == QEvent::WindowActivate && buffer_)
        g_.byTacticalHighlightShip = g_.Ships.at(g_.byTacticalShip).ScannerTargetID;
    return QWidget::event(e);
}

int TacticalMap::pxOf(int16_t X) const {
    // The hex coordinate times the scale goes through num::wrapI16, then offset and origin are
    // added and the sum is wrapped again. Before wrapping, with scale 15, offset 13 and origin 0,
    // X 10 gives 150 + 13 = 163.
    return num::wrapI16(int64_t{num::wrapI16(int64_t{X} * g_.byMapScaleX)} + g_.iMapOffsetX + g_.iMapOriginX);
}
int TacticalMap::pyOf(int16_t Y) const {
    return num::wrapI16(int64_t{num::wrapI16(int64_t{Y} * g_.byMapScaleY)} + g_.iMapOffsetY + g_.iMapOriginY);
}

void TacticalMap::drawLine(int x1, int y1, int x2, int y2, const QColor& colour) {
    QPainter p(&buffer_->image());
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(colour, 1));
    p.drawLine(x1, y1, x2, y2);
}

void TacticalMap::subPaintPicToTacBuffer(const QImage& pic, int16_t x, int16_t y) {
    // The whole picture is copied at (x, y) with clrMask 0 as the transparent colour.
    PaintEffects::PaintTransparentStdPic(buffer_->image(), x, y, pic.width(), pic.height(), pic, 0, 0, 0);
}

void TacticalMap::subDrawRangeHex(int x, int y, uint8_t r, const QColor& colour) {
    const int zx = g_.byMapScaleX, zy = g_.byMapScaleY;
    // The hexagon is pointy-topped. Its side corners lie 2*zx*r left or right and zy*r up or down;
    // its top and bottom corners lie 2*zy*r away. Example: r 1, zx 15, zy 17 put corners at x +-30
    // and y +-17, and at y +-34. Range 0 collapses every corner onto (x, y).
    const QPoint c[6] = {{x - 2 * zx * r, y - zy * r}, {x, y - 2 * zy * r}, {x + 2 * zx * r, y - zy * r},
                         {x + 2 * zx * r, y + zy * r}, {x, y + 2 * zy * r}, {x - 2 * zx * r, y + zy * r}};
    QPainter p(&buffer_->image());
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(colour, 1));
    // (i + 1) % 6 closes the outline from the last corner back to the first.
    for (int i = 0; i < 6; ++i) p.drawLine(c[i], c[(i + 1) % 6]);
}

void TacticalMap::subDrawSectorStar(int x, int y) {
    const int zx = g_.byMapScaleX, zy = g_.byMapScaleY;
    const QPoint A(x - 2 * zx, y - 3 * zy), B(x + 2 * zx, y - 3 * zy), C(x + 4 * zx, y), D(x + 2 * zx, y + 3 * zy),
        E(x - 2 * zx, y + 3 * zy), F(x - 4 * zx, y);
    QPainter p(&buffer_->image());
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QColor(100, 100, 100), 1));
    // The six outline edges come first, then the three diagonals through the centre, all in one
    // grey.
    const QPoint lines[9][2] = {{A, B}, {B, C}, {C, D}, {D, E}, {E, F}, {F, A}, {A, D}, {B, E}, {C, F}};
    for (const auto& l : lines) p.drawLine(l[0], l[1]);
}

void TacticalMap::subPrintShieldValues(uint8_t ship, int x, int y) {
    const ShipClass& s = g_.Ships.at(ship);
    const double zx = g_.byMapScaleX, zy = g_.byMapScaleY;
    const double pos[6][2] = {{x - 2 * zx - 10, y - 24.0},    {x - 10.0, y - 1.5 * zy - 18}, {x + 2 * zx - 10, y - 24.0},
                              {x + 2 * zx - 10, y + 12.0},    {x - 10.0, y + 1.5 * zy + 5},  {x - 2 * zx - 10, y + 12.0}};
    TextCursor& cur = buffer_->cursor();
    for (int j = 0; j < 6; ++j) {
        // Maps screen slot j to a shield index by facing. With Facing 2, slot j shows shield j;
        // with Facing 3, the upper-left slot shows shield 5. modNonNeg keeps the index in 0..5
        // when j - Facing + 2 is negative.
        const int k = num::modNonNeg(j - s.Facing + 2, 6);
        const int v = s.GetShield(static_cast<uint8_t>(k));
        cur.colour = v > 0 ? QColor(255, 255, 100) : QColor(128, 128, 128);
        cur.x = pos[j][0];
        cur.y = pos[j][1];
        // Two digits, zero-padded, with the sign in front: 5 prints "05", -3 prints "-03", and 123
        // prints all three digits.
        cur.print((v < 0 ? "-" : "") + QString("%1").arg(std::abs(v), 2, 10, QChar('0')));
    }
}

void TacticalMap::PrepareBuffer(int16_t paramX1, int16_t paramY1, int16_t paramX2, int16_t paramY2) {
    // Load runs on first use, so a caller may prepare without loading first.
    if (!buffer_) Load();
    buffer_->clear();
    QImage& img = buffer_->image();
    const int W = g_.iScreenWidthPx, H = g_.iScreenHeightPx;
    const uint8_t view = g_.byTacticalShip;

    // Hex crosses in the viewing ship's arc colours. A code the key does not
    // list keeps the colour of the cross before it.
    QColor colour = Qt::white;
    auto cross = [&](int16_t X, int16_t Y) {
        const int x = pxOf(X), y = pyOf(Y);
        // A cross whose centre lies off the screen is skipped whole. One near the edge draws only
        // the arms that fit inside the image.
        if (x < 0 || x > W - 1 || y < 0 || y > H - 1) return;
        arcColour(modAssessments::fnGetArcCodeOfHex(g_, view, X, Y), colour);
        const QRgb c = colour.rgb();
        auto set = [&](int a, int b) {
            if (a >= 0 && a < img.width() && b >= 0 && b < img.height()) reinterpret_cast<QRgb*>(img.scanLine(b))[a] = c;
        };
        set(x, y), set(x - 1, y), set(x + 1, y), set(x, y - 1), set(x, y + 1);
    };
    // Two interleaved lattices: even columns 0..52 at even rows, and the columns between them at
    // odd rows, which places hex centres in offset columns.
    for (int16_t X = 0; X <= 52; X += 4)
        for (int16_t Y = 0; Y <= 66; Y += 2) cross(X, Y);
    for (int16_t X = 2; X <= 50; X += 4)
        for (int16_t Y = 1; Y <= 65; Y += 2) cross(X, Y);

    const int n = std::min<int>(g_.byNumShips, 20);
    for (int i = 0; i < n; ++i) {
        const ShipClass& s = g_.Ships[i];
        // Ships with Status 8 are not drawn at all.
        if (s.Status == 8) continue;
        const int x = pxOf(s.Xpos), y = pyOf(s.Ypos);
        // shipPic_ keeps the last good picture for each slot. A facing out of range, or a null
        // store picture, leaves the previous one in use.
        if (s.Facing >= 1 && s.Facing <= 6) {
            const QImage& img6 = store_.facingImg(s.Facing, i);
            if (!img6.isNull()) shipPic_[i] = img6;
        }
        const bool isView = i == view, isHighlight = i == g_.byTacticalHighlightShip;
        // The star goes down before the sprite, so the sprite covers its centre.
        if (isView || isHighlight) subDrawSectorStar(x, y);

        // The sprite shrunk to two thirds, centred on the hex, black transparent.
        const QImage& pic = shipPic_[i];
        if (!pic.isNull()) {
            const int W0 = pic.width(), H0 = pic.height();
            // Example: a 71 x 71 sprite shrinks to 47 x 47 and is placed at x - 23.67, rounded,
            // which is about half of 47 to the left of the hex centre.
            const int w = static_cast<int>(num::roundToInt(W0 / 1.5)), h = static_cast<int>(num::roundToInt(H0 / 1.5));
            if (w > 0 && h > 0) {
                // Shrunk once per picture and kept.
                if (shrunkKey_[i] != pic.cacheKey() || shrunk_[i].size() != QSize(w, h)) {
                    shrunk_[i] = pic.scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation);
                    shrunkKey_[i] = pic.cacheKey();
                }
                const QImage& work = shrunk_[i];
                PaintEffects::PaintTransparentDC(img, static_cast<int>(num::roundToInt(x - W0 / 3.0)),
                                                 static_cast<int>(num::roundToInt(y - H0 / 3.0)), w, h, work, 0, 0, 0);
            }
        }

        if (isHighlight) {
            subPaintPicToTacBuffer(highlight_, num::roundI16(x - highlight_.width() / 2.0),
                                   num::roundI16(y - highlight_.height() / 2.0));
            // At most 16 beams are drawn. Each gets three hexagons, from dark to bright red, one
            // for each range the ship reports.
            for (uint8_t j = 0; j < std::min<uint8_t>(s.Beams, 16); ++j) {
                subDrawRangeHex(x, y, s.GetBeamOpt(j), QColor(85, 0, 0));
                subDrawRangeHex(x, y, s.GetBeamPlus2Range(j), QColor(127, 0, 0));
                subDrawRangeHex(x, y, s.GetBeamPlus3Range(j), QColor(255, 0, 0));
            }
        }
        // A ship that is both viewing and highlighted gets both sets, with the green drawn after
        // the red.
        if (isView) {
            for (uint8_t j = 0; j < std::min<uint8_t>(s.Beams, 16); ++j) {
                subDrawRangeHex(x, y, s.GetBeamOpt(j), QColor(0, 95, 0));
                subDrawRangeHex(x, y, s.GetBeamPlus2Range(j), QColor(0, 135, 0));
                subDrawRangeHex(x, y, s.GetBeamPlus3Range(j), QColor(0, 255, 0));
            }
            // A zero x1 or x2 means no line. The line goes in before the shield values, so the
            // numbers print over it.
            if (paramX1 != 0 && paramX2 != 0) drawLine(paramX1, paramY1, paramX2, paramY2, QColor(128, 128, 128));
            subPrintShieldValues(static_cast<uint8_t>(i), x, y);
        }
    }
}

void TacticalMap::FlipBuffer() {
    if (!buffer_) return;
    front_ = buffer_->image();  // shared until the buffer is drawn into again
    // repaint paints at once instead of queuing an update, so a visible window shows the new frame
    // before FlipBuffer returns. A hidden window just keeps front_ for its next paint.
    if (isVisible()) repaint();
}

void TacticalMap::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.setClipRegion(event->region());
    // Only what the picture does not cover is cleared.
    const QRegion uncovered = QRegion(rect()) - QRegion(front_.isNull() ? QRect() : front_.rect());
    // Only pixels outside front_ are filled, which the opaque-paint attribute requires to be
    // covered.
    for (const QRect& r : uncovered) p.fillRect(r, Qt::black);
    if (!front_.isNull()) p.drawImage(0, 0, front_);
}
