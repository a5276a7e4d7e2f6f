/*
 * Draws ship pictures from vector shapes. buildShape picks a per-style function that fills a Shape
 * with coloured layers, panel lines, engine glows and window lights in ship units, with the bow
 * towards -y and the centreline at x = 0. maxRadius measures that shape so each renderer can scale
 * it to a pixel size. renderSprite paints at four times the final size, scales down and
 * colour-keys the result onto black; renderShipLarge keeps real transparency, and paintShipOutline
 * only strokes outlines. Every call rebuilds its Shape, so the renderers share no state.
 */
#include "ship_art.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace gen {
namespace {

// Chooses a layer's colour in roleColour. Hull2 is a darker shade of the hull colour, and Custom
// takes the colour stored in the layer itself.
enum class Role { Hull, Hull2, Accent, Dark, Trim, Canopy, Custom };

// One filled path. paintShape fills layers in vector order, so later layers cover earlier ones;
// this is why the style functions push wings before the hull and the canopy last.
struct Layer {
    QPainterPath path;
    Role role;
    QColor custom;
};

// An engine glow centred at `at` with radius r in ship units. Its radial gradient reaches zero
// alpha at r, and maxRadius counts only 90% of r toward the ship's extent.
struct Glow {
    QPointF at;
    double r;
};

// The brace lists in the style functions fill these seven colours by position: hull, accent, dark,
// trim, canopy, glow, light.
struct Palette {
    QColor hull, accent, dark, trim, canopy, glow, light;
};

// Layers are filled in order. Panels are stroked clipped to the union of all layers, and glows and
// lights are drawn on top of everything.
struct Shape {
    std::vector<Layer> layers;
    std::vector<QPainterPath> panels;  // thin darker lines
    std::vector<Glow> glows;
    std::vector<QPointF> lights;       // window dots
    Palette pal;
};

// A closed shape from its starboard outline, bow to stern, mirrored to port.
QPainterPath mirrored(std::initializer_list<QPointF> right, double dx = 0, bool smooth = false) {
    // For example, {0,-1},{0.1,0},{0.2,1} gives (0,-1),(0.1,0),(0.2,1), then the port side back up
    // as (-0.2,1),(-0.1,0). The bow point with x = 0 is not repeated, so the path has five points.
    std::vector<QPointF> pts(right);
    std::vector<QPointF> all;
    for (const auto& p : pts) all.push_back({dx + p.x(), p.y()});
    for (auto it = pts.rbegin(); it != pts.rend(); ++it)
        if (it->x() != 0) all.push_back({dx - it->x(), it->y()});
    QPainterPath path;
    if (!smooth) {
        path.moveTo(all[0]);
        for (size_t i = 1; i < all.size(); ++i) path.lineTo(all[i]);
        path.closeSubpath();
        return path;
    }
    // Quadratic curves through the midpoints: a smooth outline near the points.
    const size_t n = all.size();
    // mid wraps its index with % n, so the last quadTo ends at mid(0) and the closing joint is
    // smooth. Input points act as control points that the curve passes near but not through. At
    // least one point is needed.
    auto mid = [&](size_t i) { const QPointF& a = all[i % n]; const QPointF& b = all[(i + 1) % n]; return (a + b) / 2; };
    path.moveTo(mid(0));
    for (size_t i = 1; i <= n; ++i) path.quadTo(all[i % n], mid(i));
    path.closeSubpath();
    return path;
}

// A straight-edged closed polygon. sx scales every x coordinate, so sx = -1 gives the mirror
// image.
QPainterPath polygon(std::initializer_list<QPointF> pts, double sx = 1) {
    QPainterPath path;
    bool first = true;
    for (const auto& p : pts) {
        const QPointF q(sx * p.x(), p.y());
        if (first) path.moveTo(q); else path.lineTo(q);
        first = false;
    }
    path.closeSubpath();
    return path;
}

// The same midpoint construction as the smooth branch of mirrored, but it adds no mirrored side.
QPainterPath smoothPolygon(std::initializer_list<QPointF> pts, double sx = 1) {
    std::vector<QPointF> all;
    for (const auto& p : pts) all.push_back({sx * p.x(), p.y()});
    const size_t n = all.size();
    auto mid = [&](size_t i) { return (all[i % n] + all[(i + 1) % n]) / 2; };
    QPainterPath path;
    path.moveTo(mid(0));
    for (size_t i = 1; i <= n; ++i) path.quadTo(all[i % n], mid(i));
    path.closeSubpath();
    return path;
}

// round is the corner radius in ship units, the same on both axes.
QPainterPath rect(double x0, double y0, double x1, double y1, double round = 0) {
    QPainterPath p;
    if (round > 0) p.addRoundedRect(QRectF(QPointF(x0, y0), QPointF(x1, y1)), round, round);
    else p.addRect(QRectF(QPointF(x0, y0), QPointF(x1, y1)));
    return p;
}

QPainterPath ellipse(double cx, double cy, double rx, double ry) {
    QPainterPath p;
    p.addEllipse(QPointF(cx, cy), rx, ry);
    return p;
}

QPainterPath line(QPointF a, QPointF b) {
    QPainterPath p;
    p.moveTo(a);
    p.lineTo(b);
    return p;
}

// Adds the path and its mirror across x = 0 as two separate layers with the same role. Each half
// therefore gets its own gradient and its own edge line in paintShape.
void both(Shape& s, const QPainterPath& right, Role role, QColor custom = {}) {
    s.layers.push_back({right, role, custom});
    s.layers.push_back({QTransform::fromScale(-1, 1).map(right), role, custom});
}

// Variant 0 has swept wings. Any other variant gets wider wings with engine pods, three more glows
// and side lights. Only variant 2 adds a second, forward pair of small wings, so variant 3 and up
// draw like variant 1.
Shape concord(int v) {
    Shape s;
    s.pal = {QColor(196, 204, 216), QColor(64, 110, 178), QColor(70, 78, 92), QColor(230, 236, 245),
             QColor(150, 215, 255), QColor(120, 185, 255), QColor(220, 240, 255)};
    if (v == 0) {
        both(s, polygon({{0.10, -0.30}, {0.46, 0.55}, {0.44, 0.70}, {0.12, 0.62}}), Role::Hull2);
        both(s, polygon({{0.36, 0.36}, {0.46, 0.55}, {0.44, 0.70}, {0.36, 0.68}}), Role::Accent);
        // The hull goes after the wings so it covers their inner ends. The centre stripe and
        // canopy pushed after the branch then lie on top of the hull.
        s.layers.push_back({mirrored({{0, -1.0}, {0.07, -0.82}, {0.13, -0.45}, {0.15, 0.2}, {0.13, 0.78}, {0.07, 0.9}}), Role::Hull, {}});
        s.glows = {{{0, 0.92}, 0.16}};
    } else {
        both(s, polygon({{0.14, -0.10}, {0.54, 0.40}, {0.56, 0.56}, {0.16, 0.52}}), Role::Hull2);
        both(s, rect(0.49, 0.0, 0.61, 0.78, 0.05), Role::Accent);
        if (v == 2) both(s, polygon({{0.12, -0.56}, {0.34, -0.30}, {0.33, -0.20}, {0.14, -0.26}}), Role::Hull2);
        s.layers.push_back({mirrored({{0, -1.0}, {0.07, -0.86}, {0.14, -0.55}, {0.18, -0.1}, {0.19, 0.45}, {0.15, 0.8}, {0.09, 0.93}}), Role::Hull, {}});
        s.glows = {{{0.55, 0.80}, 0.11}, {{-0.55, 0.80}, 0.11}, {{0, 0.95}, 0.14}};
        for (double y : {0.15, 0.35, 0.55}) { s.lights.push_back({0.55, y}); s.lights.push_back({-0.55, y}); }
    }
    s.layers.push_back({rect(-0.025, -0.78, 0.025, 0.62), Role::Accent, {}});
    s.layers.push_back({ellipse(0, -0.6, 0.06, 0.11), Role::Canopy, {}});
    for (double y : {-0.3, 0.1, 0.5}) s.panels.push_back(line({-0.15, y}, {0.15, y}));
    for (double y : {-0.2, 0.0, 0.2, 0.4}) { s.lights.push_back({0.1, y}); s.lights.push_back({-0.1, y}); }
    return s;
}

// Variant 0 has a single dagger prow with short side blades. Other variants shorten the central
// hull to -0.80 and add twin forward prongs. Variant 2 spreads the prongs outward and adds a pair
// of mid wings.
Shape vorthan(int v) {
    Shape s;
    s.pal = {QColor(124, 132, 90), QColor(176, 52, 38), QColor(62, 60, 52), QColor(210, 190, 120),
             QColor(255, 120, 90), QColor(255, 135, 55), QColor(255, 90, 60)};
    // Aft wings, swept back with a forward notch.
    both(s, polygon({{0.08, 0.18}, {0.48, 0.52}, {0.58, 0.92}, {0.42, 0.86}, {0.36, 0.72}, {0.08, 0.70}}), Role::Hull2);
    both(s, polygon({{0.48, 0.52}, {0.58, 0.92}, {0.50, 0.90}, {0.45, 0.62}}), Role::Accent);
    if (v == 0) {
        // A single dagger prow with short side blades.
        both(s, polygon({{0.08, -0.30}, {0.30, -0.18}, {0.32, -0.06}, {0.08, -0.10}}), Role::Hull2);
        s.layers.push_back({mirrored({{0, -1.0}, {0.10, -0.70}, {0.11, -0.2}, {0.12, 0.5}, {0.07, 0.95}}), Role::Hull, {}});
        s.layers.push_back({polygon({{0, -1.0}, {0.06, -0.83}, {-0.06, -0.83}}), Role::Accent, {}});
    } else {
        // k scales only the prongs' outer x values and the lights on them; for example 0.34
        // becomes about 0.381 in variant 2. The prongs' inner edge at x 0.08 stays fixed.
        const double k = v == 2 ? 1.12 : 1.0;
        both(s, polygon({{0.08, -0.22}, {0.28 * k, -0.42}, {0.34 * k, -0.74}, {0.27 * k, -1.0}, {0.23 * k, -0.74},
                         {0.19 * k, -0.52}, {0.08, -0.40}}), Role::Hull);
        both(s, polygon({{0.34 * k, -0.74}, {0.27 * k, -1.0}, {0.23 * k, -0.74}, {0.28 * k, -0.78}}), Role::Accent);
        if (v == 2) both(s, polygon({{0.09, -0.06}, {0.46, 0.04}, {0.52, 0.20}, {0.09, 0.12}}), Role::Hull2);
        s.layers.push_back({mirrored({{0, -0.80}, {0.07, -0.72}, {0.10, -0.2}, {0.12, 0.5}, {0.07, 0.95}}), Role::Hull, {}});
        for (double y : {-0.55, -0.75}) { s.lights.push_back({0.29 * k, y}); s.lights.push_back({-0.29 * k, y}); }
    }
    // The dark diamond and the small canopy inside it are shared by every variant and drawn over
    // the hull.
    s.layers.push_back({polygon({{0, -0.66}, {0.06, -0.56}, {0, -0.40}, {-0.06, -0.56}}), Role::Dark, {}});
    s.layers.push_back({ellipse(0, -0.55, 0.025, 0.05), Role::Canopy, {}});
    for (double y : {-0.1, 0.2, 0.45}) s.panels.push_back(line({-0.1, y}, {0.1, y}));
    s.panels.push_back(line({0, -0.35}, {0, 0.85}));
    s.glows = {{{0, 0.97}, 0.14}, {{0.47, 0.92}, 0.08}, {{-0.47, 0.92}, 0.08}};
    for (double y : {0.3, 0.55}) { s.lights.push_back({0.3, y}); s.lights.push_back({-0.3, y}); }
    return s;
}

// Every outline here is curved, through smoothPolygon and the smooth form of mirrored. Variant 1
// and up add rear fins. Variant 2 also adds forward fins and two extra glows.
Shape saurid(int v) {
    Shape s;
    s.pal = {QColor(70, 142, 104), QColor(210, 178, 78), QColor(36, 78, 58), QColor(160, 220, 150),
             QColor(170, 255, 190), QColor(120, 255, 150), QColor(200, 255, 170)};
    both(s, smoothPolygon({{0.20, -0.24}, {0.52, 0.02}, {0.64, 0.40}, {0.42, 0.22}, {0.20, 0.22}}), Role::Accent);
    if (v >= 1) both(s, smoothPolygon({{0.08, 0.62}, {0.28, 0.92}, {0.30, 1.02}, {0.05, 0.90}}), Role::Accent);
    if (v == 2) both(s, smoothPolygon({{0.18, -0.56}, {0.44, -0.52}, {0.50, -0.34}, {0.24, -0.38}}), Role::Accent);
    s.layers.push_back({mirrored({{0, -0.96}, {0.12, -0.86}, {0.24, -0.56}, {0.28, -0.15}, {0.22, 0.36}, {0.12, 0.76}, {0.04, 1.0}}, 0, true), Role::Hull, {}});
    // Scale ridges.
    for (double y : {-0.45, -0.2, 0.05, 0.3, 0.55}) {
        QPainterPath arc;
        arc.moveTo(-0.2, y + 0.05);
        arc.quadTo(0, y - 0.08, 0.2, y + 0.05);
        s.panels.push_back(arc);
    }
    s.layers.push_back({ellipse(0, -0.74, 0.08, 0.08), Role::Canopy, {}});
    s.glows = {{{0, -0.74}, 0.16}, {{0, 0.98}, 0.12}};
    if (v == 2) { s.glows.push_back({{0.30, -0.40}, 0.07}); s.glows.push_back({{-0.30, -0.40}, 0.07}); }
    for (double y : {-0.3, 0.0, 0.3}) { s.lights.push_back({0.14, y}); s.lights.push_back({-0.14, y}); }
    return s;
}

// Two side hulls sit at x = ±sep, joined by a chevron wing and a rear plate. Variant 0 is shorter
// (len 0.9) and narrower (sep 0.26), with only a canopy between the hulls. Other variants add a
// smooth central hull with a stripe, canopy and glow.
Shape quessan(int v) {
    Shape s;
    s.pal = {QColor(226, 222, 238), QColor(150, 88, 212), QColor(108, 98, 132), QColor(200, 180, 240),
             QColor(230, 190, 255), QColor(205, 150, 255), QColor(240, 220, 255)};
    const double sep = v == 0 ? 0.26 : 0.36;
    const double len = v == 0 ? 0.9 : 1.0;
    // A forward-pointing chevron wing and a rear plate join the two hulls.
    s.layers.push_back({mirrored({{0, -0.42 * len}, {sep, -0.04}, {sep, 0.14}, {0, -0.16 * len}}), Role::Hull2, {}});
    s.layers.push_back({rect(-sep, 0.50 * len, sep, 0.58 * len), Role::Hull2, {}});
    for (double side : {1.0, -1.0}) {
        // Each side hull is built around x = 0 and shifted by side * sep through mirrored's dx, so
        // it stays symmetric about its own axis.
        s.layers.push_back({mirrored({{0, -len}, {0.05, -0.8 * len}, {0.075, -0.3 * len}, {0.075, 0.5 * len}, {0.05, 0.86 * len}, {0.02, 0.92 * len}}, side * sep, true), Role::Hull, {}});
        s.layers.push_back({rect(side * sep - 0.02, -0.9 * len, side * sep + 0.02, -0.45 * len), Role::Accent, {}});
        s.glows.push_back({{side * sep, 0.93 * len}, 0.11});
        for (double y : {-0.3, -0.1, 0.1, 0.3}) s.lights.push_back({side * sep, y * len});
    }
    if (v == 0) {
        s.layers.push_back({ellipse(0, -0.28, 0.07, 0.1), Role::Canopy, {}});
    } else {
        s.layers.push_back({mirrored({{0, -0.66}, {0.06, -0.55}, {0.09, -0.15}, {0.08, 0.42}, {0.04, 0.62}}, 0, true), Role::Hull, {}});
        s.layers.push_back({rect(-0.02, -0.3, 0.02, 0.45), Role::Accent, {}});
        s.layers.push_back({ellipse(0, -0.47, 0.045, 0.08), Role::Canopy, {}});
        s.glows.push_back({{0, 0.64}, 0.09});
    }
    s.panels.push_back(line({-sep, 0.05}, {sep, 0.05}));
    return s;
}

// Side modules, cargo hatches and hazard bars appear in every variant. Only variant 1 adds a
// forward pair of modules, so variant 2 draws like variant 0.
Shape tessaly(int v) {
    Shape s;
    s.pal = {QColor(160, 160, 152), QColor(238, 182, 40), QColor(72, 72, 76), QColor(240, 200, 60),
             QColor(170, 220, 255), QColor(255, 205, 130), QColor(255, 230, 170)};
    both(s, rect(0.26, -0.36, 0.44, 0.58, 0.02), Role::Hull2);
    both(s, rect(0.18, -0.05, 0.28, 0.05), Role::Dark);
    both(s, rect(0.18, 0.36, 0.28, 0.46), Role::Dark);
    // Hazard bars at the front of the side modules.
    for (int i = 0; i < 3; ++i) both(s, rect(0.26 + 0.06 * i, -0.36, 0.29 + 0.06 * i, -0.26), Role::Accent);
    if (v == 1) {
        both(s, rect(0.24, -0.78, 0.38, -0.48, 0.02), Role::Hull2);
        both(s, rect(0.18, -0.66, 0.26, -0.58), Role::Dark);
        both(s, rect(0.24, -0.52, 0.38, -0.48), Role::Accent);
    }
    s.layers.push_back({mirrored({{0, -0.96}, {0.13, -0.96}, {0.21, -0.82}, {0.21, 0.78}, {0.17, 0.90}}), Role::Hull, {}});
    s.layers.push_back({rect(-0.08, -0.70, 0.08, -0.55), Role::Canopy, {}});
    s.layers.push_back({rect(-0.21, 0.1, 0.21, 0.16), Role::Accent, {}});
    // Thruster block.
    for (double x : {-0.12, 0.0, 0.12}) s.layers.push_back({rect(x - 0.045, 0.86, x + 0.045, 0.97), Role::Dark, {}});
    for (double x : {-0.12, 0.0, 0.12}) s.glows.push_back({{x, 0.99}, 0.08});
    s.glows.push_back({{0.35, 0.62}, 0.07});
    s.glows.push_back({{-0.35, 0.62}, 0.07});
    for (double y : {-0.4, -0.2, 0.0, 0.3, 0.5}) s.panels.push_back(line({-0.21, y}, {0.21, y}));
    for (double y : {-0.1, 0.05, 0.2, 0.35}) { s.lights.push_back({0.35, y}); s.lights.push_back({-0.35, y}); }
    return s;
}

// Variant 0 is a dark spine carrying eight cargo boxes, four on each side, with a bridge at the
// bow and an engine block at the stern. Any other variant is a hull with two side pods.
Shape merchant(int v) {
    Shape s;
    s.pal = {QColor(152, 124, 96), QColor(202, 104, 58), QColor(80, 72, 66), QColor(210, 190, 150),
             QColor(170, 220, 240), QColor(255, 182, 100), QColor(255, 220, 160)};
    if (v == 0) {
        s.layers.push_back({rect(-0.05, -0.72, 0.05, 0.72), Role::Dark, {}});
        const QColor cargo[] = {QColor(176, 84, 52), QColor(86, 130, 136), QColor(196, 160, 70), QColor(150, 62, 58),
                                QColor(110, 120, 150), QColor(190, 120, 60), QColor(90, 140, 100), QColor(170, 150, 120)};
        // k advances once per box. Four rows of two use all eight cargo colours, so adding rows
        // needs more colours.
        int k = 0;
        for (int i = 0; i < 4; ++i) {
            // Rows start every 0.33 units from -0.64 and are 0.29 tall. The last row spans 0.35 to
            // 0.64, inside the spine that ends at 0.72.
            const double y0 = -0.64 + i * 0.33;
            s.layers.push_back({rect(0.06, y0, 0.27, y0 + 0.29, 0.015), Role::Custom, cargo[k++]});
            s.layers.push_back({rect(-0.27, y0, -0.06, y0 + 0.29, 0.015), Role::Custom, cargo[k++]});
            s.panels.push_back(line({0.165, y0 + 0.02}, {0.165, y0 + 0.27}));
            s.panels.push_back(line({-0.165, y0 + 0.02}, {-0.165, y0 + 0.27}));
        }
        s.layers.push_back({rect(-0.15, -1.0, 0.15, -0.68, 0.08), Role::Hull, {}});
        s.layers.push_back({rect(-0.10, -0.95, 0.10, -0.86, 0.03), Role::Canopy, {}});
        s.layers.push_back({rect(-0.22, 0.70, 0.22, 0.93, 0.04), Role::Hull, {}});
        s.layers.push_back({rect(-0.22, 0.70, 0.22, 0.74), Role::Accent, {}});
        s.glows = {{{0.11, 0.96}, 0.11}, {{-0.11, 0.96}, 0.11}};
    } else {
        both(s, rect(0.19, -0.20, 0.37, 0.86, 0.07), Role::Hull2);
        both(s, rect(0.19, -0.20, 0.37, -0.05, 0.05), Role::Accent);
        s.layers.push_back({mirrored({{0, -0.96}, {0.10, -0.78}, {0.18, -0.2}, {0.20, 0.55}, {0.10, 0.66}}), Role::Hull, {}});
        s.layers.push_back({polygon({{0, -0.62}, {0.07, -0.42}, {-0.07, -0.42}}), Role::Canopy, {}});
        s.layers.push_back({rect(-0.03, -0.3, 0.03, 0.5), Role::Accent, {}});
        s.glows = {{{0.28, 0.90}, 0.15}, {{-0.28, 0.90}, 0.15}};
    }
    for (double y : {-0.5, -0.2, 0.1, 0.4}) s.lights.push_back({0, y});
    return s;
}

// The variant is ignored.
Shape generic(int) {
    Shape s;
    s.pal = {QColor(156, 160, 166), QColor(112, 118, 130), QColor(76, 80, 88), QColor(200, 204, 210),
             QColor(180, 210, 230), QColor(190, 205, 255), QColor(230, 235, 255)};
    both(s, polygon({{0.12, 0.05}, {0.44, 0.62}, {0.42, 0.84}, {0.14, 0.72}}), Role::Hull2);
    s.layers.push_back({mirrored({{0, -1.0}, {0.10, -0.74}, {0.16, -0.2}, {0.17, 0.6}, {0.10, 0.92}}), Role::Hull, {}});
    s.layers.push_back({ellipse(0, -0.55, 0.05, 0.09), Role::Canopy, {}});
    for (double y : {-0.2, 0.2, 0.55}) s.panels.push_back(line({-0.16, y}, {0.16, y}));
    s.glows = {{{0, 0.94}, 0.13}, {{0.40, 0.86}, 0.07}, {{-0.40, 0.86}, 0.07}};
    return s;
}

// Style names must match exactly. Any other name throws std::runtime_error, which all three public
// renderers let through to their callers.
Shape buildShape(const ShipLook& a) {
    if (a.style == "concord") return concord(a.variant);
    if (a.style == "vorthan") return vorthan(a.variant);
    if (a.style == "saurid") return saurid(a.variant);
    if (a.style == "quessan") return quessan(a.variant);
    if (a.style == "tessaly") return tessaly(a.variant);
    if (a.style == "merchant") return merchant(a.variant);
    if (a.style == "generic") return generic(a.variant);
    throw std::runtime_error("unknown ship art style '" + a.style + "'");
}

// The largest distance from the origin of any layer vertex, after toFillPolygons has flattened the
// curves, or of any glow centre plus 0.9 r. Panels and lights are not counted. All three renderers
// divide by this value.
double maxRadius(const Shape& s) {
    double r = 0;
    for (const auto& l : s.layers)
        for (const auto& poly : l.path.toFillPolygons())
            for (const auto& p : poly) r = std::max(r, std::hypot(p.x(), p.y()));
    for (const auto& g : s.glows) r = std::max(r, std::hypot(g.at.x(), g.at.y()) + g.r * 0.9);
    return r;
}

// Hull2 is the hull colour darkened by darker(118), which divides its brightness by 1.18. The
// final return is only reached for values outside the enum.
QColor roleColour(const Palette& p, const Layer& l) {
    switch (l.role) {
        case Role::Hull: return p.hull;
        case Role::Hull2: return p.hull.darker(118);
        case Role::Accent: return p.accent;
        case Role::Dark: return p.dark;
        case Role::Trim: return p.trim;
        case Role::Canopy: return p.canopy;
        case Role::Custom: return l.custom;
    }
    return p.hull;
}

// Paints the shape in ship units (bow towards -y) with the painter already
// placed; `pxPerUnit` is the final picture's pixels per unit, `angleDeg` the
// ship's rotation on screen (for the light).
void paintShape(QPainter& p, const Shape& s, double pxPerUnit, double angleDeg) {
    const double px = 1.0 / pxPerUnit;  // one final pixel in ship units
    const double a = angleDeg * M_PI / 180.0;
    // Light from the upper left of the screen, turned into ship space.
    const double lx = -0.6, ly = -0.8;
    // This rotates the screen vector by -angle, the inverse of the painter's rotation, so the
    // shading stays fixed on screen while the ship turns. At angle 0 the light vector stays (-0.6,
    // -0.8). Its length is 1, which the gradient extent below relies on.
    const QPointF light(std::cos(a) * lx + std::sin(a) * ly, -std::sin(a) * lx + std::cos(a) * ly);

    // The union of all layers is stroked first, two final pixels wide. The layer fills drawn next
    // cover the inner half of that pen, leaving about one pixel of dark border outside the ship.
    // renderSprite leaves room for this pixel.
    QPainterPath silhouette;
    for (const auto& l : s.layers) silhouette = silhouette.united(l.path);
    p.setPen(QPen(s.pal.dark.darker(160), 2.0 * px, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(silhouette);

    for (const auto& l : s.layers) {
        const QColor c = roleColour(s.pal, l);
        const QRectF b = l.path.boundingRect();
        // ext is half the bounding box diagonal plus 0.05. The gradient therefore runs along the
        // light direction from beyond the lit side of the layer to beyond the far side, and every
        // layer shows its whole light-to-dark ramp whatever its size.
        const double ext = 0.5 * std::hypot(b.width(), b.height()) + 0.05;
        QLinearGradient g(b.center() + light * ext, b.center() - light * ext);
        // The canopy uses two stops for a steeper, glassier ramp. Other layers keep their base
        // colour at 45% between the lit and dark ends.
        if (l.role == Role::Canopy) {
            g.setColorAt(0, c.lighter(150));
            g.setColorAt(1, c.darker(160));
        } else {
            g.setColorAt(0, c.lighter(138));
            g.setColorAt(0.45, c);
            g.setColorAt(1, c.darker(175));
        }
        p.setBrush(g);
        p.setPen(QPen(c.darker(190), 0.55 * px, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(l.path);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(s.pal.hull.darker(175), 0.5 * px, Qt::SolidLine, Qt::FlatCap));
    // save and restore limit the clip to the panel lines, so the glows and lights that follow may
    // reach outside the hull.
    p.save();
    p.setClipPath(silhouette);
    for (const auto& path : s.panels) p.drawPath(path);
    p.restore();

    p.setPen(Qt::NoPen);
    // Each glow fades from white at its centre, through the glow colour, to the glow colour at
    // zero alpha at r. It is drawn with no pen, so no rim shows.
    for (const auto& g : s.glows) {
        QRadialGradient rg(g.at, g.r);
        QColor edge = s.pal.glow;
        edge.setAlpha(0);
        rg.setColorAt(0, QColor(255, 255, 255));
        rg.setColorAt(0.25, s.pal.glow.lighter(130));
        rg.setColorAt(0.6, s.pal.glow);
        rg.setColorAt(1, edge);
        p.setBrush(rg);
        p.drawEllipse(g.at, g.r, g.r);
    }
    // Window lights are dots with a radius of 0.55 final pixels, about one pixel across, in the
    // palette's light colour.
    for (const auto& l : s.lights) {
        p.setBrush(s.pal.light);
        p.drawEllipse(l, 0.55 * px, 0.55 * px);
    }
}

// The sprite side in final pixels. Because it is odd, the painter's centre at n / 2 falls in the
// middle of pixel 35.
constexpr int kSprite = 71;
// The supersampling factor: sprites are painted at 284 by 284 pixels and then scaled down.
constexpr int kSuper = 4;
constexpr double kSpriteRadius = 33.0;  // pixels from the centre the largest class may reach, outline included

}  // namespace

// Facings step by 60 degrees and facing 2 keeps the bow-up drawing. For example, facing 0 gives
// -120 and facing 5 gives 180; the painter rotates positive angles clockwise on screen.
double facingAngle(int facing) { return (facing - 2) * 60.0; }

QImage renderSprite(const ShipLook& art, int facing) {
    const Shape s = buildShape(art);
    const int n = kSprite * kSuper;
    QImage big(n, n, QImage::Format_ARGB32_Premultiplied);
    big.fill(Qt::transparent);
    // The shape's farthest point lands art.size * 33 - 1 final pixels from the centre; for
    // example, size 1 and maxRadius 1.0 give 32 pixels per unit. The painter applies kSuper before
    // this scale, so pxPerUnit stays in final pixels, matching the line widths in paintShape.
    const double pxPerUnit = (art.size * kSpriteRadius - 1.0) / maxRadius(s);
    const double angle = facingAngle(facing);
    {
        QPainter p(&big);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(n / 2.0, n / 2.0);
        p.scale(kSuper, kSuper);
        p.rotate(angle);
        p.scale(pxPerUnit, pxPerUnit);
        paintShape(p, s, pxPerUnit, angle);
    }
    // The conversion to non-premultiplied ARGB32 lets the loop below read coverage from alpha and
    // the full-strength colour from the RGB channels.
    const QImage small = big.scaled(kSprite, kSprite, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                             .convertToFormat(QImage::Format_ARGB32);
    // Colour key: weak coverage becomes pure black (transparent on the map);
    // the ship keeps its own colour at full strength and never turns pure black.
    QImage out(kSprite, kSprite, QImage::Format_RGB32);
    for (int y = 0; y < kSprite; ++y) {
        const QRgb* src = reinterpret_cast<const QRgb*>(small.constScanLine(y));
        QRgb* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < kSprite; ++x) {
            const int a = qAlpha(src[x]);
            // Coverage below 96 of 255 becomes key black. For example, an edge pixel at alpha 80
            // is dropped, while one at alpha 120 keeps its unpremultiplied colour with no
            // blending.
            if (a < 96) { dst[x] = qRgb(0, 0, 0); continue; }
            int r = qRed(src[x]), g = qGreen(src[x]), b = qBlue(src[x]);
            // Near-black ship pixels are lifted to (10, 10, 12) so that no pixel of the ship
            // matches the key.
            if (r < 10 && g < 10 && b < 10) { r = 10; g = 10; b = 12; }
            dst[x] = qRgb(r, g, b);
        }
    }
    // A black pixel enclosed by the ship would show the map through it: fill it.
    const QImage keyed = out.copy();
    auto isBlack = [&](int x, int y) { return (keyed.pixel(x, y) & 0xFFFFFF) == 0; };
    for (int y = 1; y < kSprite - 1; ++y)
        for (int x = 1; x < kSprite - 1; ++x) {
            if (!isBlack(x, y) || isBlack(x - 1, y) || isBlack(x + 1, y) || isBlack(x, y - 1) || isBlack(x, y + 1)) continue;
            int r = 0, g = 0, b = 0;
            for (const QRgb c : {keyed.pixel(x - 1, y), keyed.pixel(x + 1, y), keyed.pixel(x, y - 1), keyed.pixel(x, y + 1)}) {
                r += qRed(c); g += qGreen(c); b += qBlue(c);
            }
            out.setPixel(x, y, qRgb(std::max(10, r / 4), std::max(10, g / 4), std::max(12, b / 4)));
        }
    return out;
}

// Keeps premultiplied alpha instead of colour-keying. The farthest point lands art.size * (sizePx
// / 2 - 1) pixels out; for example, size 1 at 256 pixels gives 127.
QImage renderShipLarge(const ShipLook& art, int sizePx, double angleDeg) {
    const Shape s = buildShape(art);
    QImage img(sizePx, sizePx, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    const double pxPerUnit = art.size * (sizePx / 2.0 - 1) / maxRadius(s);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(sizePx / 2.0, sizePx / 2.0);
    p.rotate(angleDeg);
    p.scale(pxPerUnit, pxPerUnit);
    // paintShape receives a third of the real scale, so its one-pixel line unit becomes three
    // picture pixels. The silhouette pen is then six pixels wide and window dots have a radius of
    // about 1.65 pixels. The light still turns with angleDeg.
    paintShape(p, s, pxPerUnit / 3.0, angleDeg);  // finer lines on large pictures
    return img;
}

// Strokes every layer's own outline, so interior edges between layers show too, and then the
// panels at half width, with no fill, glows or lights. The shape is scaled so its farthest point
// sits at radius. Pen widths are divided by pxPerUnit, so penWidth stays in the painter's incoming
// units. save and restore give the caller back its transform, pen and brush.
void paintShipOutline(QPainter& p, const ShipLook& art, QPointF centre, double radius, double angleDeg,
                      const QColor& colour, double penWidth) {
    const Shape s = buildShape(art);
    const double pxPerUnit = radius / maxRadius(s);
    p.save();
    p.translate(centre);
    p.rotate(angleDeg);
    p.scale(pxPerUnit, pxPerUnit);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colour, penWidth / pxPerUnit));
    for (const auto& l : s.layers) p.drawPath(l.path);
    QPen thin(colour, 0.5 * penWidth / pxPerUnit);
    p.setPen(thin);
    for (const auto& path : s.panels) p.drawPath(path);
    p.restore();
}

}  // namespace gen
