/*
 * Paints the game's non-ship pictures: nebula and star backdrops, planets, ringed planets,
 * asteroid groups, stations, explosion frames, torpedo blips, composed startup scenes and menu
 * screens. Spheres and rocks are drawn into a float colour buffer with a per-pixel coverage, which
 * fromBuffer turns into an RGB image where pure black means empty and covered pixels are lifted
 * off black. Vector art is drawn with alpha and keyed the same way by keyFromAlpha. keyedToAlpha
 * reverses the keying so these pictures and ship renders can be layered into the composed scenes.
 * Fixed seeds and light angles pass through every call.
 */
#include "space_art.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <tuple>

#include "rng.h"
#include "ship_art.h"

namespace gen {
namespace {

// Colour with channels on a 0..255 scale, left unclamped until to8 converts it.
struct RGBf {
    double r = 0, g = 0, b = 0;
    RGBf operator+(const RGBf& o) const { return {r + o.r, g + o.g, b + o.b}; }
    RGBf operator*(double k) const { return {r * k, g * k, b * k}; }
};

// Linear blend: t = 0 gives a, t = 1 gives b. A t outside 0..1 extrapolates.
RGBf mix(const RGBf& a, const RGBf& b, double t) { return a * (1 - t) + b * t; }

// Clamps then rounds: 300 becomes 255, -4 becomes 0, 127.6 becomes 128.
int to8(double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 255.0))); }

QRgb rgbOf(const RGBf& c) { return qRgb(to8(c.r), to8(c.g), to8(c.b)); }

// Keys a picture drawn with alpha: weak coverage turns black, the rest is
// shown unblended and never pure black.
QImage keyFromAlpha(const QImage& src, int alphaThreshold) {
    // Converted to straight ARGB32 so the colour channels can be read without un-premultiplying.
    const QImage a = src.convertToFormat(QImage::Format_ARGB32);
    QImage out(a.size(), QImage::Format_RGB32);
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* s = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        QRgb* d = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if (qAlpha(s[x]) < alphaThreshold) { d[x] = qRgb(0, 0, 0); continue; }
            int r = qRed(s[x]), g = qGreen(s[x]), b = qBlue(s[x]);
            // Near-black shown pixels are lifted to (8, 8, 10) so they are not taken for the black
            // background key.
            if (r < 8 && g < 8 && b < 8) { r = 8; g = 8; b = 10; }
            d[x] = qRgb(r, g, b);
        }
    }
    return out;
}

void drawStar(QPainter& p, Rng& rng, double x, double y, double bright, double size) {
    static const QColor tints[] = {QColor(255, 255, 255), QColor(200, 220, 255), QColor(255, 240, 210),
                                   QColor(255, 210, 170), QColor(180, 200, 255)};
    // Picks one of five tints. This consumes a draw from the caller's generator on every call, so
    // it shapes all later positions in the stream.
    QColor c = tints[rng.below(5)];
    // Stars under 1.2 px become a single pixel whose alpha is the brightness.
    if (size < 1.2) {
        c.setAlphaF(std::clamp(bright, 0.0, 1.0));
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawRect(QRectF(x, y, 1, 1));
        return;
    }
    // Halo radius is 2.2 × size: full brightness at the centre, 35% at a quarter of the radius,
    // transparent at the rim.
    QRadialGradient g(QPointF(x, y), size * 2.2);
    QColor core = c;
    core.setAlphaF(std::clamp(bright, 0.0, 1.0));
    QColor mid = c;
    mid.setAlphaF(std::clamp(bright * 0.35, 0.0, 1.0));
    QColor edge = c;
    edge.setAlpha(0);
    g.setColorAt(0, core);
    g.setColorAt(0.25, mid);
    g.setColorAt(1, edge);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(QPointF(x, y), size * 2.2, size * 2.2);
    // Only stars above 2.2 px get cross spikes, each reaching 5 × size from the centre. At size 3
    // that is 15 px each way.
    if (size > 2.2) {
        QColor spike = c;
        spike.setAlphaF(bright * 0.45);
        p.setPen(QPen(spike, 1.0));
        p.drawLine(QPointF(x - size * 5, y), QPointF(x + size * 5, y));
        p.drawLine(QPointF(x, y - size * 5), QPointF(x, y + size * 5));
    }
}

}  // namespace

QImage starfield(int w, int h, uint32_t seed, double density, double nebula, int palette) {
    // Cloud layer at a quarter of the size, smoothed up.
    const int qw = std::max(8, w / 4), qh = std::max(8, h / 4);
    QImage cloud(qw, qh, QImage::Format_RGB32);
    RGBf a, b, c;
    switch (palette) {
        case 1: a = {120, 20, 60}; b = {200, 70, 40}; c = {60, 20, 110}; break;    // red and violet
        case 2: a = {10, 25, 60}; b = {25, 45, 90}; c = {20, 20, 40}; break;       // deep, faint blue
        case 3: a = {110, 90, 60}; b = {170, 150, 120}; c = {50, 40, 70}; break;   // galactic band
        default: a = {20, 70, 130}; b = {40, 130, 150}; c = {90, 40, 130}; break;  // blue, teal, violet
    }
    // Noise units per cloud pixel. At full size that is 3.2 units across 900 pixels, so the
    // nebula's scale stays the same for any output width.
    const double scale = 3.2 / 900.0 * 4.0;
    for (int y = 0; y < qh; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(cloud.scanLine(y));
        for (int x = 0; x < qw; ++x) {
            const double fx = x * scale, fy = y * scale;
            // Domain warp for wispy shapes.
            const double wx = fbm(fx * 0.7, fy * 0.7, seed + 3, 4) - 0.5;
            const double wy = fbm(fx * 0.7 + 5.2, fy * 0.7 + 1.3, seed + 4, 4) - 0.5;
            const double n1 = fbm(fx + 1.6 * wx, fy + 1.6 * wy, seed, 6);
            const double n2 = fbm(fx * 1.3 + 9.1, fy * 1.3 + 2.7, seed + 1, 5);
            const double dust = fbm(fx * 2.1 + 4.4, fy * 2.1 + 8.8, seed + 2, 5);
            double d = smooth(0.42, 0.82, n1);
            if (palette == 3) {
                // A broad diagonal band of stars and dust.
                const double across = (fx - fy * 0.6) / 4.0 - std::floor((fx - fy * 0.6) / 4.0) - 0.5;
                d = std::max(d * 0.5, std::exp(-across * across * 30) * (0.5 + n1));
            }
            // Dust lanes remove up to 75% of the cloud density.
            d *= 1.0 - 0.75 * smooth(0.52, 0.72, dust);
            // Blends a toward b by n2, then up to 60% toward c where n2 is low, and scales the
            // result by density and the nebula strength.
            RGBf col = mix(mix(a, b, smooth(0.35, 0.7, n2)), c, smooth(0.55, 0.8, 1 - n2) * 0.6) * (d * nebula);
            // Adds a dim blue floor to every pixel, clouds included.
            col = col + RGBf{2, 3, 7};
            line[x] = rgbOf(col);
        }
    }
    // The conversion makes the format RGB32 for the scan-line writes that follow.
    QImage img = cloud.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // A separate generator stream derived from the seed places the stars.
    Rng rng(seed * 7919u + 17u);
    // Star count is one per 1000 pixels times density. For example 960 × 540 at 1.2 gives 622
    // stars.
    const long count = static_cast<long>(static_cast<double>(w) * h / 1000.0 * density);
    for (long i = 0; i < count; ++i) {
        const double x = rng.range(0, w), y = rng.range(0, h);
        // About 90% faint single-pixel stars, 8.5% small haloed ones, and 1.5% bright ones of size
        // 2..3.4. Only the bright ones above 2.2 get spikes.
        const double r = rng.uniform();
        if (r < 0.90) drawStar(p, rng, x, y, 0.15 + 0.45 * rng.uniform(), 1.0);
        else if (r < 0.985) drawStar(p, rng, x, y, 0.5 + 0.4 * rng.uniform(), 1.3 + 0.6 * rng.uniform());
        else drawStar(p, rng, x, y, 0.85 + 0.15 * rng.uniform(), 2.0 + 1.4 * rng.uniform());
    }
    return img;
}

namespace {

struct PlanetLook {
    // Limb glow colour, scaled by rimStrength; strength 0 gives no atmosphere.
    RGBf rim;  // atmosphere
    double rimStrength;
};

// Texture colour of a planet at longitude u, latitude v (radians).
RGBf planetSurface(int kind, double u, double v, uint32_t seed, double& emissive) {
    // Reset first, so only the volcanic case leaves a non-zero emission.
    emissive = 0;
    const double fx = u * 1.6, fy = v * 1.6;
    switch (kind) {
        case 0: {  // temperate world: oceans, land, ice caps, clouds
            const double h = fbm(fx * 1.5 + 3, fy * 1.5 + 7, seed, 6);
            // Heights under 0.52 are ocean. The land blend only starts at 0.55, so low land just
            // above the shore keeps its green.
            RGBf c = h < 0.52 ? mix(RGBf{12, 40, 110}, RGBf{30, 90, 160}, smooth(0.3, 0.52, h))
                              : mix(RGBf{70, 120, 55}, RGBf{150, 130, 90}, smooth(0.55, 0.72, h));
            // Ice grows toward the poles by absolute latitude in radians, with noise making the
            // cap edge ragged.
            const double ice = smooth(1.05, 1.3, std::abs(v) + 0.15 * fbm(fx * 3, fy * 3, seed + 5, 3));
            c = mix(c, RGBf{235, 240, 245}, ice);
            // Cloud noise is stretched more in latitude than longitude, so clouds run in streaks
            // along the parallels.
            const double cl = smooth(0.55, 0.75, fbm(fx * 2.2 + 11, fy * 4.0 + 3, seed + 9, 5));
            return mix(c, RGBf{245, 245, 250}, cl * 0.85);
        }
        case 1: {  // desert world
            const double h = fbm(fx * 2 + 1, fy * 2 + 1, seed, 6);
            const double band = 0.5 + 0.5 * std::sin(v * 9 + 3 * h);
            return mix(mix(RGBf{150, 90, 45}, RGBf{215, 165, 100}, h), RGBf{120, 70, 40}, band * 0.25);
        }
        case 2: {  // ice world
            const double h = fbm(fx * 2.5, fy * 2.5, seed, 6);
            // The edges are given high-to-low, so the weight rises as the noise nears 0.5, tracing
            // thin lines. The volcanic rifts below use the same construction.
            const double crack = smooth(0.02, 0.0, std::abs(fbm(fx * 4 + 2, fy * 4, seed + 3, 4) - 0.5));
            return mix(mix(RGBf{150, 185, 215}, RGBf{235, 245, 255}, h), RGBf{70, 120, 170}, crack * 0.8);
        }
        case 3:    // gas giant, ochre
        case 6: {  // gas giant, violet
            const double warp = fbm(fx * 2.5, fy * 6, seed + 2, 5) - 0.5;
            // By precedence this is 0.5 + 0.4·sin(...) + 0.2·sin(...). It can span -0.1..1.1,
            // which is why it is clamped before mixing.
            const double bands = 0.5 + 0.5 * std::sin(v * 14 + warp * 5) * 0.8 + 0.2 * std::sin(v * 37 + warp * 3);
            const RGBf a = kind == 3 ? RGBf{190, 150, 100} : RGBf{120, 90, 170};
            const RGBf b = kind == 3 ? RGBf{240, 220, 180} : RGBf{210, 190, 240};
            const RGBf d = kind == 3 ? RGBf{140, 80, 50} : RGBf{70, 50, 120};
            RGBf c = mix(a, b, clamp01(bands));
            c = mix(c, d, smooth(0.6, 0.85, fbm(fx * 3 + 7, fy * 9, seed + 4, 4)) * 0.6);
            return c;
        }
        case 4: {  // volcanic world: dark crust, glowing rifts
            const double h = fbm(fx * 2.2, fy * 2.2, seed, 6);
            const double rift = smooth(0.035, 0.0, std::abs(fbm(fx * 3 + 5, fy * 3 + 1, seed + 7, 5) - 0.5));
            // Handed back through the reference. paintSphere adds an orange glow in proportion to
            // it.
            emissive = rift;
            return mix(RGBf{60, 45, 40}, RGBf{110, 90, 75}, h);
        }
        default: {  // grey moon with craters
            const double h = fbm(fx * 3, fy * 3, seed, 6);
            double crater = 0;
            // Three noise layers at frequencies 4, 8 and 12. Mid-high values brighten and the
            // highest values darken, giving rims and pits.
            for (int i = 0; i < 3; ++i) {
                const double n = valueNoise(fx * (4 + 4 * i), fy * (4 + 4 * i), seed + 20 + i);
                crater += smooth(0.72, 0.8, n) * 0.3 - smooth(0.8, 0.9, n) * 0.2;
            }
            return mix(RGBf{95, 95, 100}, RGBf{185, 185, 180}, clamp01(h + crater));
        }
    }
}

PlanetLook planetLook(int kind) {
    switch (kind) {
        case 0: return {{90, 150, 255}, 1.0};
        case 1: return {{255, 170, 110}, 0.5};
        case 2: return {{170, 220, 255}, 0.7};
        case 3: return {{255, 220, 170}, 0.5};
        case 6: return {{200, 160, 255}, 0.6};
        case 4: return {{255, 90, 40}, 0.4};
        // Kind 5 and any unlisted kind get no atmosphere.
        default: return {{0, 0, 0}, 0.0};
    }
}

// Draws a lit sphere of radius R centred at (cx, cy) into a float buffer.
void paintSphere(std::vector<RGBf>& buf, std::vector<double>& cover, int w, int h, double cx, double cy, double R,
                 int kind, uint32_t seed, double lightAngleDeg) {
    const double la = lightAngleDeg * M_PI / 180.0;
    // lz is a fixed tilt toward the viewer; the vector is then normalised. At 225°, lx and ly are
    // both negative, so up-left-facing surfaces are lit, since image y grows downward.
    double lx = std::cos(la) * 0.75, ly = std::sin(la) * 0.75, lz = 0.55;
    const double ln = std::sqrt(lx * lx + ly * ly + lz * lz);
    lx /= ln; ly /= ln; lz /= ln;
    const PlanetLook look = planetLook(kind);
    // Bounding box padded by 2 px and clipped to the buffer.
    const int x0 = std::max(0, static_cast<int>(cx - R - 2)), x1 = std::min(w - 1, static_cast<int>(cx + R + 2));
    const int y0 = std::max(0, static_cast<int>(cy - R - 2)), y1 = std::min(h - 1, static_cast<int>(cy + R + 2));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const double dx = (x + 0.5 - cx) / R, dy = (y + 0.5 - cy) / R;
            const double d2 = dx * dx + dy * dy;
            const double dist = std::sqrt(d2) * R;
            // One-pixel antialiased edge: with R = 50, a pixel centre at distance 50 gets coverage
            // 0.5 and one at 50.5 gets 0.
            const double cov = clamp01(R - dist + 0.5);
            if (cov <= 0) continue;
            // d2 is capped at 1 so edge pixels just outside the disc get nz = 0 instead of a NaN.
            const double nz = std::sqrt(std::max(0.0, 1 - std::min(1.0, d2)));
            // Longitude is offset by 0.4 rad. Latitude comes from dy, so positive v is the lower
            // half of the picture.
            const double u = std::atan2(dx, nz) + 0.4, v = std::asin(std::clamp(dy, -1.0, 1.0));
            double emissive = 0;
            const RGBf surf = planetSurface(kind, u, v, seed, emissive);
            const double diff = std::max(0.0, dx * lx + dy * ly + nz * lz);
            // A 5% ambient floor. The 0.85 power softens the day-night boundary.
            const double lit = 0.05 + 0.95 * std::pow(diff, 0.85);
            RGBf c = surf * lit;
            // The glow is stronger on the dark side, 0.6..1.0 of the emission, so rifts show best
            // at night.
            if (emissive > 0) c = c + RGBf{255, 120, 30} * (emissive * (0.6 + 0.4 * (1 - diff)));
            const double rim = std::pow(1 - nz, 2.5) * look.rimStrength;
            // Rim light grows sharply toward the limb and drops to 15% of its strength on the
            // unlit side.
            c = c + look.rim * (rim * (0.15 + 0.85 * clamp01(diff * 1.6 + 0.1)));
            // Never pure black on the night side.
            c = c + RGBf{5, 5, 7};
            const size_t i = static_cast<size_t>(y) * w + x;
            // Blends over whatever the buffer already holds by coverage, so the edge softens
            // against earlier layers such as rings. Coverage keeps the maximum seen.
            buf[i] = mix(buf[i], c, cov);
            cover[i] = std::max(cover[i], cov);
        }
}

QImage fromBuffer(const std::vector<RGBf>& buf, const std::vector<double>& cover, int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(y) * w + x;
            // Under half coverage becomes the pure black key. Everything else keeps its colour
            // with a (6, 6, 8) floor, so no drawn pixel is pure black.
            if (cover[i] < 0.5) { line[x] = qRgb(0, 0, 0); continue; }
            RGBf c = buf[i];
            if (c.r < 6 && c.g < 6 && c.b < 6) c = {6, 6, 8};
            line[x] = rgbOf(c);
        }
    }
    return img;
}

}  // namespace

QImage planetImage(int diameter, uint32_t seed, int kind, double lightAngleDeg) {
    // 2 px margin on each side: a 150 px planet gives a 154 × 154 image.
    const int w = diameter + 4, h = diameter + 4;
    std::vector<RGBf> buf(static_cast<size_t>(w) * h);
    std::vector<double> cover(buf.size(), 0.0);
    paintSphere(buf, cover, w, h, w / 2.0, h / 2.0, diameter / 2.0, kind, seed, lightAngleDeg);
    return fromBuffer(buf, cover, w, h);
}

namespace {

// A ringed gas giant: rings behind the planet, the planet, rings in front.
QImage ringedPlanet(int diameter, uint32_t seed, int kind, double lightAngleDeg) {
    const double R = diameter / 2.0;
    // The ring's outer edge is 2R, against a half-width of 2.1R. The height is 1.15 diameters
    // because the tilted ring is squashed vertically. Diameter 130 gives 273 × 149.
    const int w = static_cast<int>(diameter * 2.1), h = static_cast<int>(diameter * 1.15);
    const double cx = w / 2.0, cy = h / 2.0;
    std::vector<RGBf> buf(static_cast<size_t>(w) * h);
    std::vector<double> cover(buf.size(), 0.0);
    const double tilt = 0.28, rot = -0.22;
    auto ring = [&](bool front) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
                // Rotates into the ring's own frame, turned -0.22 rad.
                const double rx = dx * std::cos(rot) + dy * std::sin(rot);
                const double ry = -dx * std::sin(rot) + dy * std::cos(rot);
                // Pixels with ry ≥ 0 belong to the near half, drawn after the sphere. The far half
                // is drawn before it.
                if ((ry >= 0) != front) continue;
                // Dividing ry by the 0.28 tilt turns the flat ellipse into circles, so r is an
                // orbital radius in planet radii.
                const double r = std::hypot(rx, ry / tilt) / R;
                if (r < 1.25 || r > 2.0) continue;
                const double bands = valueNoise(r * 40, 0.5, seed + 50) * 0.6 + valueNoise(r * 9, 0.5, seed + 51) * 0.6;
                // A narrow dark gap near 1.6–1.66 radii.
                const double gap = smooth(1.58, 1.6, r) * (1 - smooth(1.64, 1.66, r));
                double dens = clamp01(bands) * (1 - gap) * smooth(1.25, 1.32, r) * (1 - smooth(1.9, 2.0, r));
                // Thin parts are skipped, leaving holes through which the background shows.
                if (dens < 0.18) continue;
                const RGBf c = mix(RGBf{120, 105, 85}, RGBf{225, 210, 180}, dens);
                const size_t i = static_cast<size_t>(y) * w + x;
                // Ring pixels overwrite the buffer and set full coverage without blending. Only
                // the sphere's edge is antialiased against them.
                buf[i] = c * (0.55 + 0.45 * dens);
                cover[i] = 1;
            }
    };
    ring(false);
    // Drawing order gives the occlusion: far ring, then sphere, then near ring.
    paintSphere(buf, cover, w, h, cx, cy, R, kind, seed, lightAngleDeg);
    ring(true);
    return fromBuffer(buf, cover, w, h);
}

QImage asteroidImage(int w, int h, uint32_t seed, int count, double minR, double maxR, double lightAngleDeg) {
    std::vector<RGBf> buf(static_cast<size_t>(w) * h);
    std::vector<double> cover(buf.size(), 0.0);
    Rng rng(seed);
    struct Rock { double x, y, r; uint32_t s; };
    std::vector<Rock> rocks;
    for (int i = 0; i < count; ++i) {
        // The first rock always has the maximum radius. The others range from minR to 80% of it.
        const double r = i == 0 ? maxR : rng.range(minR, maxR * 0.8);
        double x = 0, y = 0;
        // Up to 40 attempts to find a spot overlapping no earlier rock by more than 10% of their
        // combined radii. After 40 failures the last spot is kept anyway.
        for (int tries = 0; tries < 40; ++tries) {
            const double a = rng.range(0, 2 * M_PI), d = rng.range(0, 1) * (std::min(w, h) / 2.0 - r - 2);
            // The offset is stretched by the aspect ratio so rocks spread over an ellipse filling
            // a non-square image.
            x = w / 2.0 + std::cos(a) * d * (static_cast<double>(w) / std::min(w, h));
            y = h / 2.0 + std::sin(a) * d * (static_cast<double>(h) / std::min(w, h));
            bool clear = true;
            for (const auto& o : rocks) if (std::hypot(o.x - x, o.y - y) < (o.r + r) * 0.9) clear = false;
            if (clear) break;
        }
        rocks.push_back({x, y, r, seed + 100u * static_cast<uint32_t>(i)});
    }
    // Sorted by size so larger rocks are drawn last and lie over smaller ones.
    std::sort(rocks.begin(), rocks.end(), [](const Rock& a, const Rock& b) { return a.r < b.r; });
    const double la = lightAngleDeg * M_PI / 180.0;
    const double lx = std::cos(la) * 0.7, ly = std::sin(la) * 0.7, lz = 0.7;
    for (const auto& rk : rocks) {
        const int x0 = std::max(0, static_cast<int>(rk.x - rk.r * 1.4)), x1 = std::min(w - 1, static_cast<int>(rk.x + rk.r * 1.4));
        const int y0 = std::max(0, static_cast<int>(rk.y - rk.r * 1.4)), y1 = std::min(h - 1, static_cast<int>(rk.y + rk.r * 1.4));
        // A per-rock tint offset of up to 0.4, so rocks in one group differ in shade.
        const double tone = valueNoise(rk.r, rk.x, rk.s) * 0.4;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const double dx = x + 0.5 - rk.x, dy = y + 0.5 - rk.y;
                const double a = std::atan2(dy, dx);
                // The outline radius varies with the angle, making each rock lumpy rather than
                // round.
                const double edge = rk.r * (0.78 + 0.4 * fbm(std::cos(a) * 1.5 + 5, std::sin(a) * 1.5 + 5, rk.s, 4));
                const double d = std::hypot(dx, dy);
                const double cov = clamp01(edge - d + 0.5);
                if (cov <= 0) continue;
                const double t = std::min(1.0, d / edge);
                const double bump = fbm(dx / rk.r * 3 + 10, dy / rk.r * 3 + 10, rk.s + 1, 5);
                // Depth is flattened to 0.2..1.0, so the rock shades less like a perfect sphere.
                const double nz = std::sqrt(std::max(0.0, 1 - t * t)) * 0.8 + 0.2;
                // Surface noise tilts the normal, which gives the rock a lumpy surface.
                const double nx = dx / edge + (bump - 0.5) * 0.8, ny = dy / edge + (bump - 0.5) * 0.8;
                const double diff = std::max(0.0, (nx * lx + ny * ly + nz * lz) / std::sqrt(nx * nx + ny * ny + nz * nz));
                const RGBf base = mix(RGBf{105, 95, 85}, RGBf{150, 130, 110}, clamp01(bump + tone));
                RGBf c = base * (0.08 + 1.0 * diff) + RGBf{6, 6, 7};
                const size_t i = static_cast<size_t>(y) * w + x;
                buf[i] = mix(buf[i], c, cov);
                cover[i] = std::max(cover[i], cov);
            }
    }
    return fromBuffer(buf, cover, w, h);
}

QImage stationImage(int size, int variant) {
    // Drawn at 4× size and scaled down at the end to antialias the thin details.
    const int S = 4, n = size * S;
    QImage big(n, n, QImage::Format_ARGB32_Premultiplied);
    big.fill(Qt::transparent);
    QPainter p(&big);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(n / 2.0, n / 2.0);
    p.scale(n / 2.0, n / 2.0);  // units: -1..1
    // One output pixel in drawing units, so pens stay a fixed width in the final image. Size 110
    // gives 0.018.
    const double px = 2.0 / size;
    QLinearGradient metal(QPointF(-0.8, -0.8), QPointF(0.8, 0.8));
    metal.setColorAt(0, QColor(215, 220, 228));
    metal.setColorAt(0.5, QColor(150, 155, 165));
    metal.setColorAt(1, QColor(70, 74, 84));
    const QPen edge(QColor(40, 42, 50), 1.2 * px);
    if (variant == 0) {
        // Solar wings.
        for (int k = 0; k < 2; ++k) {
            p.save();
            // Two wing booms at 45° and 135°, each with a panel on both sides: four panels in all.
            p.rotate(45 + 90 * k);
            for (double s : {-1.0, 1.0}) {
                QRectF panel(s > 0 ? 0.62 : -0.98, -0.13, 0.36, 0.26);
                p.setPen(QPen(QColor(30, 40, 70), 0.8 * px));
                QLinearGradient pg(panel.topLeft(), panel.bottomRight());
                pg.setColorAt(0, QColor(70, 110, 190));
                pg.setColorAt(1, QColor(25, 45, 110));
                p.setBrush(pg);
                p.drawRect(panel);
                p.setPen(QPen(QColor(120, 160, 230), 0.5 * px));
                for (int i = 1; i < 4; ++i) p.drawLine(QPointF(panel.left() + panel.width() * i / 4, panel.top()),
                                                      QPointF(panel.left() + panel.width() * i / 4, panel.bottom()));
                p.drawLine(QPointF(panel.left(), 0), QPointF(panel.right(), 0));
            }
            p.restore();
        }
        // Ring with spokes.
        QPainterPath ring;
        // Two concentric ellipses in one path. Under the path's default odd-even fill the centre
        // stays empty, leaving a 0.50–0.62 annulus.
        ring.addEllipse(QPointF(0, 0), 0.62, 0.62);
        ring.addEllipse(QPointF(0, 0), 0.50, 0.50);
        p.setPen(edge);
        p.setBrush(metal);
        // The spokes are drawn before the ring so the ring covers their outer ends.
        for (int k = 0; k < 4; ++k) {
            p.save();
            p.rotate(90 * k);
            p.drawRect(QRectF(-0.035, 0.16, 0.07, 0.36));
            p.restore();
        }
        p.drawPath(ring);
        p.setPen(QPen(QColor(90, 95, 110), 0.6 * px));
        // 24 ticks, one every 15°, across the ring's width.
        for (int k = 0; k < 24; ++k) {
            const double a = k * M_PI / 12;
            p.drawLine(QPointF(std::cos(a) * 0.5, std::sin(a) * 0.5), QPointF(std::cos(a) * 0.62, std::sin(a) * 0.62));
        }
        // Hub.
        p.setPen(edge);
        p.setBrush(metal);
        p.drawEllipse(QPointF(0, 0), 0.2, 0.2);
        p.setBrush(QColor(200, 120, 60));
        p.drawEllipse(QPointF(0, 0), 0.08, 0.08);
        // Docking arm.
        p.setBrush(metal);
        // Negative height: the arm runs from y = -0.2 up to -0.4, above the hub.
        p.drawRect(QRectF(-0.04, -0.2, 0.08, -0.2));
        // Lights.
        p.setPen(Qt::NoPen);
        for (int k = 0; k < 12; ++k) {
            const double a = k * M_PI / 6 + 0.13;
            // Lights every 30°, offset by 0.13 rad; every third one is red.
            p.setBrush(k % 3 == 0 ? QColor(255, 90, 80) : QColor(255, 240, 190));
            p.drawEllipse(QPointF(std::cos(a) * 0.56, std::sin(a) * 0.56), 0.9 * px, 0.9 * px);
        }
    } else {
        // A small armed platform: a hexagonal core with four gun blisters.
        QPainterPath hex;
        for (int k = 0; k < 6; ++k) {
            // Hexagon of radius 0.55 with corners starting at 30°.
            const QPointF pt(std::cos(k * M_PI / 3 + M_PI / 6) * 0.55, std::sin(k * M_PI / 3 + M_PI / 6) * 0.55);
            if (k == 0) hex.moveTo(pt); else hex.lineTo(pt);
        }
        hex.closeSubpath();
        p.setPen(edge);
        p.setBrush(metal);
        // Three arms at 120° steps, drawn before the hexagon so the hexagon covers their inner
        // ends, each with a red blister at the tip.
        for (int k = 0; k < 3; ++k) {
            p.save();
            p.rotate(120 * k);
            p.drawRect(QRectF(-0.08, -0.95, 0.16, 0.45));
            p.setBrush(QColor(176, 52, 38));
            p.drawEllipse(QPointF(0, -0.9), 0.1, 0.1);
            p.setBrush(metal);
            p.restore();
        }
        p.drawPath(hex);
        p.setBrush(QColor(90, 95, 105));
        p.drawEllipse(QPointF(0, 0), 0.25, 0.25);
        p.setBrush(QColor(255, 200, 120));
        p.drawEllipse(QPointF(0, 0), 0.08, 0.08);
        p.setPen(Qt::NoPen);
        for (int k = 0; k < 6; ++k) {
            p.setBrush(QColor(255, 240, 190));
            p.drawEllipse(QPointF(std::cos(k * M_PI / 3) * 0.4, std::sin(k * M_PI / 3) * 0.4), 0.9 * px, 0.9 * px);
        }
    }
    p.end();
    // Pixels under alpha 100 out of 255 after scaling down become the black key.
    return keyFromAlpha(big.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), 100);
}

}  // namespace

// Every feature is lit from 225° so shading agrees across the map. The kind numbers select the
// planetSurface and planetLook cases.
std::vector<NamedImage> mapFeatures() {
    return {
        {"Planet-Terran.bmp", planetImage(150, 101, 0, 225)},
        {"Planet-Desert.bmp", planetImage(120, 102, 1, 225)},
        {"Planet-Ice.bmp", planetImage(104, 103, 2, 225)},
        {"Planet-Volcanic.bmp", planetImage(96, 104, 4, 225)},
        {"Planet-GasGiant.bmp", planetImage(190, 105, 3, 225)},
        {"Planet-Ringed.bmp", ringedPlanet(130, 106, 6, 225)},
        {"Moon-Grey.bmp", planetImage(62, 107, 5, 225)},
        {"Asteroids-Field.bmp", asteroidImage(120, 110, 108, 11, 6, 20, 225)},
        {"Asteroids-Cluster.bmp", asteroidImage(90, 84, 109, 6, 7, 24, 225)},
        {"Asteroid-Large.bmp", asteroidImage(76, 70, 110, 1, 30, 33, 225)},
        {"Station-Orbital.bmp", stationImage(110, 0)},
        {"Station-Platform.bmp", stationImage(72, 1)},
    };
}

namespace {

// Darkens the picture towards its edges, reaching black on the outermost
// pixels, over `band` pixels.
QImage fadeEdges(QImage img, int band) {
    // The factor is the product of a horizontal and a vertical ramp on the distance to the nearest
    // edge, so corners fade in both directions.
    const int w = img.width(), h = img.height();
    for (int y = 0; y < h; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        const double fy = smooth(0, band, std::min(y, h - 1 - y));
        for (int x = 0; x < w; ++x) {
            const double k = fy * smooth(0, band, std::min(x, w - 1 - x));
            // Pixels at full strength are left as they are.
            if (k >= 1) continue;
            const QRgb c = line[x];
            line[x] = qRgb(to8(qRed(c) * k), to8(qGreen(c) * k), to8(qBlue(c) * k));
        }
    }
    return img;
}

}  // namespace

// The map at the starting zoom (46 x 50 pixels per map unit) spans about
// 2500 x 3300 pixels around the anchor hex, where the backdrop's centre lies:
// each backdrop covers it, with room to fade into black beyond its edges.
std::vector<NamedImage> backdrops() {
    // All four share one size and a 320 px fade, leaving an unfaded interior of 2432 × 3200. Each
    // uses its own seed, star density, nebula strength and palette.
    constexpr int kWidth = 3072, kHeight = 3840, kFade = 320;
    return {
        {"Backdrop-Default.bmp", fadeEdges(starfield(kWidth, kHeight, 7, 1.0, 0.55, 0), kFade)},
        {"Backdrop-Crimson.bmp", fadeEdges(starfield(kWidth, kHeight, 8, 0.9, 0.7, 1), kFade)},
        {"Backdrop-Deep.bmp", fadeEdges(starfield(kWidth, kHeight, 9, 0.6, 0.7, 2), kFade)},
        {"Backdrop-Galaxy.bmp", fadeEdges(starfield(kWidth, kHeight, 10, 1.4, 0.32, 3), kFade)},
    };
}

std::vector<NamedImage> explosionFrames() {
    const int N = 296;
    const double C = N / 2.0;
    std::vector<NamedImage> out;
    Rng rng(4242);
    struct Spark { double a, v, len, heat; };
    std::vector<Spark> sparks;
    // Sparks and chunks are drawn once from a fixed seed, so each travels the same ray in every
    // frame.
    for (int i = 0; i < 70; ++i) sparks.push_back({rng.range(0, 2 * M_PI), rng.range(0.45, 1.0), rng.range(4, 12), rng.range(0.6, 1.0)});
    struct Chunk { double a, v, r; };
    std::vector<Chunk> chunks;
    for (int i = 0; i < 14; ++i) chunks.push_back({rng.range(0, 2 * M_PI), rng.range(0.3, 0.75), rng.range(1.5, 3.5)});
    // 14 frames with t running from 0 to 1 in steps of 1/13.
    for (int f = 0; f < 14; ++f) {
        const double t = f / 13.0;
        // Each layer gives a colour and a coverage; the picture is keyed where
        // the coverage is weak, so soft edges never turn into dark fringes.
        QImage img(N, N, QImage::Format_ARGB32);
        // The fireball eases out to 116 px at t = 2/3 and holds there. At t = 0.5 it is 16 + 100 ×
        // (1 - 0.25²) ≈ 109.8.
        const double fireR = 16 + 100 * (1 - std::pow(1 - std::min(1.0, t * 1.5), 2));
        // Full heat until t = 0.12, then linear cooling to zero at t = 0.92.
        const double heat = t < 0.12 ? 1.0 : std::max(0.0, 1.0 - (t - 0.12) / 0.8);
        const double flash = std::exp(-t * 8);
        const double ringR = 24 + 124 * std::pow(t, 0.7);
        // The shock ring is absent in the first frame and fades out near t = 0.87, while its
        // radius grows from 24 to 148 px.
        const double ringA = t < 0.08 ? 0 : std::max(0.0, 1 - t * 1.15);
        // Grows with t, so more of the smoke is punched out in later frames.
        const double dissolve = smooth(0.45, 1.1, t);
        for (int y = 0; y < N; ++y) {
            QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < N; ++x) {
                const double dx = x + 0.5 - C, dy = y + 0.5 - C;
                const double d = std::hypot(dx, dy);
                const double a = std::atan2(dy, dx);
                RGBf col;
                double cov = 0;
                // Layers one colour over the running result by opacity k, accumulating
                // premultiplied colour and total coverage.
                auto over = [&](const RGBf& c, double k) {
                    k = clamp01(k);
                    col = c * k + col * (1 - k);
                    cov = k + cov * (1 - k);
                };
                // Turbulent fireball with lobes, cooling into smoke that breaks up.
                const double lobes = fbm(std::cos(a) * 1.8 + 4, std::sin(a) * 1.8 + 4 + t, 78, 4);
                const double turb = fbm(dx / 24.0 + 3 + t * 1.5, dy / 24.0 + 7 - t * 1.2, 77, 5);
                // The fire edge varies with angle and turbulence, giving uneven lobes instead of a
                // disc.
                const double edge = fireR * (0.55 + 0.7 * lobes) * (0.85 + 0.3 * turb);
                if (d < edge) {
                    const double k = 1 - d / edge;
                    const double density = std::pow(k, 0.5) * (0.5 + turb);
                    const double temp = clamp01(density * (0.35 + heat * 1.25));
                    // Three temperature ranges: dark red to orange below 0.4, orange to yellow up
                    // to 0.75, then yellow to near white.
                    RGBf fire = temp > 0.75 ? mix(RGBf{255, 200, 90}, RGBf{255, 250, 230}, (temp - 0.75) / 0.25)
                               : temp > 0.4 ? mix(RGBf{225, 85, 25}, RGBf{255, 200, 90}, (temp - 0.4) / 0.35)
                                            : mix(RGBf{150, 60, 35}, RGBf{225, 85, 25}, temp / 0.4);
                    const RGBf smoke = mix(RGBf{92, 70, 62}, RGBf{140, 104, 84}, turb);
                    // The colour turns to smoke as heat drops, less so where the local temperature
                    // is still high.
                    fire = mix(fire, smoke, clamp01((1 - heat) * 1.2 - temp * 0.5));
                    const double hole = fbm(dx / 14.0 + 11, dy / 14.0 + 5, 79, 4);
                    // The hole test is all-or-nothing. Where the noise falls below the rising
                    // dissolve level the fire is cut away completely.
                    over(fire, (density * 2.2) * (hole > dissolve * 0.95 ? 1.0 : 0.0));
                }
                // Shock ring.
                const double rd = (d - ringR) / (2.5 + 5 * t);
                over(RGBf{170, 205, 255}, ringA * std::exp(-rd * rd) * (0.55 + 0.6 * valueNoise(a * 9, t * 3, 91)));
                // Central flash.
                over(RGBf{255, 252, 240}, flash * 1.6 * std::exp(-d * d / (2 * 24.0 * 24.0)));
                // Weak coverage is left fully transparent so it keys to black.
                if (cov < 0.45) { line[x] = 0; continue; }
                // Dividing by coverage undoes the premultiplication. The extra factor darkens thin
                // areas to at most 25% less.
                const RGBf c = col * (1.0 / cov) * (0.75 + 0.25 * cov);
                line[x] = qRgba(to8(c.r), to8(c.g), to8(c.b), 255);
            }
        }
        {
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            for (const auto& s : sparks) {
                const double r = 20 + s.v * 150 * std::pow(t, 0.65);
                // Sparks that would reach within 4 px of the edge are dropped rather than clipped.
                if (r > C - 4) continue;
                // Each spark fades on its own schedule set by its heat, and turns from
                // yellow-white to red as its life falls.
                const double life = clamp01(1.15 - t / s.heat);
                if (life <= 0.15) continue;
                const QPointF head(C + std::cos(s.a) * r, C + std::sin(s.a) * r);
                const QPointF tail(C + std::cos(s.a) * (r - s.len), C + std::sin(s.a) * (r - s.len));
                p.setPen(QPen(QColor::fromRgbF(1.0, 0.7 + 0.3 * life, 0.3 + 0.4 * life), 1.5, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(tail, head);
            }
            for (const auto& ch : chunks) {
                const double r = 12 + ch.v * 140 * std::pow(t, 0.8);
                // Chunks appear only from t = 0.1 on, which is the third frame. Their red channel
                // falls from 240 to 160 over the animation.
                if (r > C - 6 || t < 0.1) continue;
                const QPointF at(C + std::cos(ch.a) * r, C + std::sin(ch.a) * r);
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(160 + static_cast<int>(80 * (1 - t)), 100, 70));
                p.drawEllipse(at, ch.r, ch.r * 0.7);
            }
        }
        // Antialiased spark and chunk edges bring partial alpha, so the keying threshold here is
        // 128.
        QImage rgb = keyFromAlpha(img, 128);
        out.push_back({"explosion" + std::to_string(f + 1) + ".bmp", rgb});
    }
    return out;
}

std::vector<NamedImage> torpedoBlips() {
    // Red-and-white sparks: '#' white, 'r' red, 'o' orange, '.' transparent.
    const std::vector<std::vector<std::string>> art = {
        {".r.r.", "rooor", ".o#o.", "rooor", ".r.r."},
        {"..r..", ".ror.", "ro#or", ".ror.", "..r.."},
        {"..r.r..", ".rooor.", "ro###or", ".rooor.", "..r.r.."},
        {".r.r.", ".ror.", "ro#or", "ro#or", ".ror.", ".ror.", ".r.r."},
    };
    std::vector<NamedImage> out;
    for (size_t k = 0; k < art.size(); ++k) {
        const auto& rows = art[k];
        // Each character is one pixel. Width comes from the first row, so all rows of a blip must
        // be the same length. The blips are 5 × 5, 5 × 5, 7 × 5 and 5 × 7.
        QImage img(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), QImage::Format_RGB32);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const char c = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
                // '.' and any other unlisted character become pure black, the transparent key.
                img.setPixel(x, y, c == '#' ? qRgb(255, 255, 255) : c == 'o' ? qRgb(255, 170, 110) : c == 'r' ? qRgb(230, 30, 20) : qRgb(0, 0, 0));
            }
        out.push_back({"torpedo" + std::to_string(k + 1) + ".bmp", img});
    }
    return out;
}

namespace {

const ShipDef* findShip(const std::vector<ShipDef>& ships, const std::string& file) {
    // Linear search by file name. The returned pointer stays valid only while the vector is not
    // changed.
    for (const auto& d : ships) if (d.file == file) return &d;
    return nullptr;
}

QImage keyedToAlpha(const QImage& keyed) {
    QImage a = keyed.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < a.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(a.scanLine(y));
        // Pure-black pixels (alpha byte ignored) become fully transparent. All other pixels keep
        // the alpha of 255 from the conversion, which is why drawn pixels are kept off black.
        for (int x = 0; x < a.width(); ++x) if ((line[x] & 0xFFFFFF) == 0) line[x] = 0;
    }
    return a;
}

void placeShip(QPainter& p, const std::vector<ShipDef>& ships, const std::string& file, QPointF at, int size, double angle) {
    const ShipDef* d = findShip(ships, file);
    // A ship missing from the list is skipped, so the picture is made without it.
    if (!d) return;
    // The ship is drawn centred on `at`.
    const QImage img = renderShipLarge(d->art, size, angle);
    p.drawImage(QPointF(at.x() - size / 2.0, at.y() - size / 2.0), img);
}

void glowLine(QPainter& p, QPointF a, QPointF b, QColor c, double width) {
    p.save();
    // Additive blending, so overlapping glows brighten toward white instead of covering what lies
    // beneath.
    p.setCompositionMode(QPainter::CompositionMode_Plus);
    for (int i = 4; i >= 1; --i) {
        QColor k = c;
        // Outer passes get wider and fainter: width 4w at alpha 0.03, 3w at 0.06, 2w at 0.09. For
        // the last pass the pen is a fixed white core of width 0.35w at alpha 200.
        k.setAlphaF(0.12 * (5 - i) / 4.0 + (i == 1 ? 0.5 : 0));
        p.setPen(QPen(i == 1 ? QColor(255, 255, 255, 200) : k, width * i * (i == 1 ? 0.35 : 1), Qt::SolidLine, Qt::RoundCap));
        p.drawLine(a, b);
    }
    p.restore();
}

void glowBall(QPainter& p, QPointF at, double r, QColor c) {
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_Plus);
    QRadialGradient g(at, r);
    QColor e = c;
    e.setAlpha(0);
    g.setColorAt(0, QColor(255, 255, 255));
    // White centre, the given colour at 20% of the radius, transparent at the rim, all added to
    // the picture.
    g.setColorAt(0.2, c);
    g.setColorAt(1, e);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(at, r, r);
    p.restore();
}

void drawKeyedAt(QPainter& p, const QImage& keyed, QPointF centre, double scale = 1.0) {
    const QImage a = keyedToAlpha(keyed);
    const QSizeF s(a.width() * scale, a.height() * scale);
    p.drawImage(QRectF(centre - QPointF(s.width() / 2, s.height() / 2), s), a);
}

void vignette(QPainter& p, int w, int h, double strength) {
    // The radius is half the diagonal, so the corners get the full darkening. With strength 0.6,
    // alpha reaches 36 at 60% of the radius and 138 in the corners.
    QRadialGradient g(QPointF(w / 2.0, h / 2.0), std::hypot(w, h) / 2.0);
    g.setColorAt(0, QColor(0, 0, 0, 0));
    g.setColorAt(0.6, QColor(0, 0, 0, static_cast<int>(60 * strength)));
    g.setColorAt(1, QColor(0, 0, 0, static_cast<int>(230 * strength)));
    p.fillRect(0, 0, w, h, g);
}

// Converts a keyed planet to alpha so it can be laid over a starfield.
QImage bigPlanet(int diameter, uint32_t seed, int kind, double light) { return keyedToAlpha(planetImage(diameter, seed, kind, light)); }

}  // namespace

// Each scene follows the same order: starfield, large bodies, ships sharing one heading, light
// effects, then a vignette last so it darkens everything beneath. Ships missing from `ships` are
// left out.
std::vector<NamedImage> startupPictures(const std::vector<ShipDef>& ships) {
    const int W = 960, H = 540;
    std::vector<NamedImage> out;
    {   // A Concord patrol over a temperate world.
        QImage img = starfield(W, H, 201, 1.2, 0.7, 0);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // Draws a 764 px planet image at (470, 250), extending past the canvas so only part of the
        // disc shows.
        p.drawImage(QPointF(470, 250), bigPlanet(760, 301, 0, 200));
        placeShip(p, ships, "Concord Lancer", {250, 330}, 110, 58);
        placeShip(p, ships, "Concord Lancer", {330, 420}, 110, 58);
        placeShip(p, ships, "Concord Sovereign", {420, 210}, 300, 58);
        vignette(p, W, H, 0.6);
        out.push_back({"Startup-Patrol.jpg", img});
    }
    {   // A Hegemony squadron against a crimson nebula.
        QImage img = starfield(W, H, 202, 1.0, 1.0, 1);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.drawImage(QPointF(40, 40), bigPlanet(150, 302, 4, 330));
        placeShip(p, ships, "Vorthan Talon", {640, 140}, 170, -62);
        placeShip(p, ships, "Vorthan Talon", {690, 400}, 170, -62);
        placeShip(p, ships, "Vorthan Dominator", {480, 280}, 300, -62);
        placeShip(p, ships, "Vorthan Fang", {820, 270}, 100, -62);
        vignette(p, W, H, 0.6);
        out.push_back({"Startup-Hegemony.jpg", img});
    }
    {   // An engagement in an asteroid field.
        QImage img = starfield(W, H, 203, 0.9, 0.6, 2);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        const QImage rocks = asteroidImage(300, 260, 303, 16, 8, 30, 200);
        drawKeyedAt(p, rocks, {470, 120}, 1.0);
        drawKeyedAt(p, asteroidImage(200, 180, 304, 9, 6, 22, 200), {130, 460}, 1.0);
        placeShip(p, ships, "Saurid Broodmother", {230, 300}, 300, 75);
        placeShip(p, ships, "Tessaly Foreclosure", {740, 250}, 280, -100);
        // Additive beams and glows go on after the ships so they light up over the hulls.
        glowLine(p, {640, 262}, {372, 292}, QColor(255, 200, 40), 4);
        glowLine(p, {650, 214}, {366, 262}, QColor(255, 200, 40), 4);
        glowBall(p, {372, 280}, 48, QColor(110, 170, 255));
        glowBall(p, {520, 250}, 30, QColor(120, 255, 140));
        glowBall(p, {470, 258}, 12, QColor(120, 255, 140));
        vignette(p, W, H, 0.6);
        out.push_back({"Startup-Engagement.jpg", img});
    }
    {   // Twin-hulled cruisers leaving a ringed giant.
        QImage img = starfield(W, H, 204, 1.1, 0.9, 0);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QImage ringed = keyedToAlpha(ringedPlanet(360, 305, 6, 160));
        // A negative x places most of the ringed planet off the left edge.
        p.drawImage(QPointF(-160, 230), ringed);
        placeShip(p, ships, "Quessan Mirrorblade", {700, 190}, 290, 30);
        placeShip(p, ships, "Quessan Wisp", {810, 380}, 110, 30);
        placeShip(p, ships, "Quessan Wisp", {500, 420}, 110, 30);
        vignette(p, W, H, 0.6);
        out.push_back({"Startup-TwinRealm.jpg", img});
    }
    {   // A convoy at a trading station.
        QImage img = starfield(W, H, 205, 1.0, 0.8, 3);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // Negative y leaves the top of the planet cut off by the canvas.
        p.drawImage(QPointF(620, -180), bigPlanet(520, 306, 1, 230));
        drawKeyedAt(p, stationImage(200, 0), {250, 170}, 1.0);
        placeShip(p, ships, "Merchant Hauler", {480, 300}, 200, 110);
        placeShip(p, ships, "Merchant Hauler", {380, 420}, 200, 110);
        placeShip(p, ships, "Merchant Runner", {700, 440}, 120, 110);
        placeShip(p, ships, "Tessaly Auditor", {650, 330}, 150, 110);
        vignette(p, W, H, 0.6);
        out.push_back({"Startup-Convoy.jpg", img});
    }
    return out;
}

namespace {

QImage darkSpace(int w, int h, uint32_t seed, double dim, int palette) {
    QImage img = starfield(w, h, seed, 0.7, 0.6, palette);
    QPainter p(&img);
    // A black overlay of alpha 255 × dim darkens the field evenly: dim 0.45 gives alpha 114.
    p.fillRect(0, 0, w, h, QColor(0, 0, 0, static_cast<int>(255 * dim)));
    return img;
}

void frame(QPainter& p, int w, int h, QColor c) {
    p.setPen(QPen(c, 2));
    p.setBrush(Qt::NoBrush);
    // 2 px border set 3 px in from the edge.
    p.drawRect(QRectF(3, 3, w - 6, h - 6));
    const double k = 26;
    p.setPen(QPen(c.lighter(150), 3));
    for (const QPointF corner : {QPointF(3, 3), QPointF(w - 3, 3), QPointF(3, h - 3), QPointF(w - 3, h - 3)}) {
        // The signs point each 26 px bracket from its corner toward the centre.
        const double sx = corner.x() < w / 2 ? 1 : -1, sy = corner.y() < h / 2 ? 1 : -1;
        p.drawLine(corner, corner + QPointF(sx * k, 0));
        p.drawLine(corner, corner + QPointF(0, sy * k));
    }
}

void hexGrid(QPainter& p, int w, int h, double r, QColor c) {
    p.setPen(QPen(c, 1));
    p.setBrush(Qt::NoBrush);
    // Flat-topped hexagons, with a corner at angle 0. Columns are 1.5r apart, rows r√3 apart.
    const double dx = r * 1.5, dy = r * std::sqrt(3.0);
    // Starting at -1 covers the left and top edges. In C++, -1 % 2 is -1, which is true, so column
    // -1 gets the same half-row shift as other odd columns.
    for (int col = -1; col * dx < w + r; ++col)
        for (int row = -1; row * dy < h + r; ++row) {
            const QPointF ctr(col * dx, row * dy + (col % 2 ? dy / 2 : 0));
            QPolygonF hex;
            for (int k = 0; k < 6; ++k) hex << ctr + QPointF(std::cos(k * M_PI / 3) * r, std::sin(k * M_PI / 3) * r);
            p.drawPolygon(hex);
        }
}

}  // namespace

std::vector<NamedImage> screenBackgrounds(const std::vector<ShipDef>& ships) {
    std::vector<NamedImage> out;
    {   // Ship Builder: a dark blueprint.
        QImage img(1024, 768, QImage::Format_RGB32);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(0, 0, 0, 768);
        g.setColorAt(0, QColor(6, 14, 30));
        g.setColorAt(1, QColor(2, 6, 16));
        p.fillRect(img.rect(), g);
        p.setPen(QPen(QColor(14, 32, 54), 1));
        // Minor lines every 16 px, then brighter major lines every 64 px drawn over them.
        for (int x = 0; x < 1024; x += 16) p.drawLine(x, 0, x, 768);
        for (int y = 0; y < 768; y += 16) p.drawLine(0, y, 1024, y);
        p.setPen(QPen(QColor(20, 48, 78), 1));
        for (int x = 0; x < 1024; x += 64) p.drawLine(x, 0, x, 768);
        for (int y = 0; y < 768; y += 64) p.drawLine(0, y, 1024, y);
        // The blueprint outline is optional: without that ship only the grid and frame are drawn.
        if (const ShipDef* d = findShip(ships, "Concord Sovereign"))
            paintShipOutline(p, d->art, {640, 400}, 360, 90, QColor(28, 66, 104), 1.6);
        frame(p, 1024, 768, QColor(40, 80, 120));
        out.push_back({"ShipBuilder.jpg", img});
    }
    {   // Scenario Builder: faint hexes over dark space.
        QImage img = darkSpace(1020, 768, 401, 0.45, 2);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        hexGrid(p, 1020, 768, 22, QColor(22, 36, 60));
        frame(p, 1020, 768, QColor(40, 70, 110));
        out.push_back({"ScenarioBuilder.jpg", img});
    }
    {   // Scenario chooser: space with a distant world.
        QImage img = darkSpace(1024, 768, 402, 0.2, 0);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.drawImage(QPointF(620, 480), bigPlanet(900, 403, 2, 225));
        // The planet is drawn first and the whole picture darkened afterwards, keeping it dim
        // behind menus.
        p.fillRect(img.rect(), QColor(0, 0, 0, 150));
        vignette(p, 1024, 768, 0.7);
        out.push_back({"ScenarioChooser.jpg", img});
    }
    {   // Options: a dim planet limb.
        QImage img = darkSpace(1024, 768, 404, 0.25, 2);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.drawImage(QPointF(560, 380), bigPlanet(1000, 405, 3, 220));
        p.fillRect(img.rect(), QColor(0, 0, 0, 130));
        vignette(p, 1024, 768, 0.7);
        out.push_back({"Options.jpg", img});
    }
    {   // Controller screen: dark space with a console header band.
        QImage img = darkSpace(1024, 768, 406, 0.5, 0);
        QPainter p(&img);
        QLinearGradient band(0, 0, 0, 70);
        band.setColorAt(0, QColor(20, 36, 70));
        band.setColorAt(1, QColor(4, 8, 18, 0));
        p.fillRect(0, 0, 1024, 70, band);
        p.setPen(QPen(QColor(40, 70, 120), 1));
        p.drawLine(0, 68, 1024, 68);
        vignette(p, 1024, 768, 0.6);
        out.push_back({"Controllers.jpg", img});
    }
    {   // End of game: the last ship of a battle breaking apart.
        QImage img = darkSpace(800, 600, 407, 0.3, 1);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QPointF blastAt(400, 100);
        glowBall(p, blastAt, 300, QColor(120, 50, 20));
        if (const ShipDef* d = findShip(ships, "Vorthan Dominator")) {
            const int n = 220;
            const QImage hull = renderShipLarge(d->art, n, 0);
            // Two halves drifting apart from a jagged break across the hull.
            QPainterPath bow;
            // The top piece has a jagged lower edge. The bottom piece is the rest of the square,
            // so the two fit together exactly.
            bow.moveTo(0, 0); bow.lineTo(n, 0); bow.lineTo(n, 104); bow.lineTo(150, 116); bow.lineTo(118, 100);
            bow.lineTo(90, 122); bow.lineTo(52, 106); bow.lineTo(0, 118); bow.closeSubpath();
            QPainterPath all;
            all.addRect(0, 0, n, n);
            const QPainterPath stern = all.subtracted(bow);
            // Each half is clipped out of one render, tinted, then turned and placed on its own.
            for (const auto& [part, at, turn] : {std::tuple{bow, QPointF(245, 135), -38.0}, std::tuple{stern, QPointF(575, 25), 24.0}}) {
                QImage piece(n, n, QImage::Format_ARGB32_Premultiplied);
                piece.fill(Qt::transparent);
                QPainter q(&piece);
                q.setClipPath(part);
                q.drawImage(0, 0, hull);
                // SourceAtop tints only pixels the hull already covers, leaving the transparent
                // surround untouched.
                q.setCompositionMode(QPainter::CompositionMode_SourceAtop);
                q.fillRect(piece.rect(), QColor(30, 12, 4, 90));
                q.end();
                p.save();
                p.translate(at);
                p.rotate(turn);
                // Offsetting by half the size turns each piece about its own centre.
                p.drawImage(QPointF(-n / 2.0, -n / 2.0), piece);
                p.restore();
            }
        }
        // All 14 frames are computed to use the fifth one.
        const auto frames = explosionFrames();
        p.save();
        p.setCompositionMode(QPainter::CompositionMode_Plus);
        const double bs = 250;
        // The frame is converted to alpha so its keyed black adds nothing under Plus, then added
        // on top at 250 px.
        p.drawImage(QRectF(blastAt.x() - bs / 2, blastAt.y() - bs / 2, bs, bs), keyedToAlpha(frames[4].img));
        p.restore();
        glowBall(p, blastAt, 150, QColor(255, 140, 60));
        Rng rng(408);
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 80; ++i) {
            const double a = rng.range(0, 2 * M_PI), r = rng.range(90, 390);
            p.setBrush(QColor(110 + rng.below(90), 80, 60));
            // 80 specks between 90 and 390 px from the blast, squashed to 0.7 vertically.
            p.drawEllipse(blastAt + QPointF(std::cos(a) * r, std::sin(a) * r * 0.7), rng.range(0.8, 2.8), rng.range(0.6, 2.0));
        }
        // Darkens a horizontal band from y = 180 to 430, strongest across its middle.
        QLinearGradient shade(0, 180, 0, 430);
        shade.setColorAt(0, QColor(0, 0, 0, 0));
        shade.setColorAt(0.3, QColor(0, 0, 0, 170));
        shade.setColorAt(0.7, QColor(0, 0, 0, 170));
        shade.setColorAt(1, QColor(0, 0, 0, 0));
        p.fillRect(0, 180, 800, 250, shade);
        frame(p, 800, 600, QColor(110, 80, 50));
        out.push_back({"EndGame.jpg", img});
    }
    {   // No-humans-left box: a red alert panel.
        QImage img(472, 280, QImage::Format_RGB32);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(0, 0, 0, 280);
        g.setColorAt(0, QColor(50, 8, 8));
        g.setColorAt(1, QColor(12, 2, 4));
        p.fillRect(img.rect(), g);
        // Stripes start at x = -40 so the slanted bars also cover the left edge. The same row is
        // repeated 268 px lower to sit on the bottom edge.
        for (int x = -40; x < 472; x += 24) {
            QPolygonF bar;
            bar << QPointF(x, 0) << QPointF(x + 12, 0) << QPointF(x + 24, 12) << QPointF(x + 12, 12);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(150, 110, 20));
            p.drawPolygon(bar);
            p.drawPolygon(bar.translated(0, 268));
        }
        // The warning triangle is drawn at 12% opacity, and opacity is restored before the frame.
        p.setOpacity(0.12);
        QPolygonF tri;
        tri << QPointF(236, 40) << QPointF(330, 210) << QPointF(142, 210);
        p.setPen(QPen(QColor(255, 120, 60), 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolygon(tri);
        p.setOpacity(1);
        frame(p, 472, 280, QColor(150, 50, 40));
        out.push_back({"NoHumansLeft.jpg", img});
    }
    {   // The box's button face: black captions stand on it.
        QImage img(220, 40, QImage::Format_RGB32);
        // Filled black first so the corners outside the rounded rectangle stay black.
        img.fill(Qt::black);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(0, 0, 0, 40);
        g.setColorAt(0, QColor(244, 200, 120));
        g.setColorAt(0.5, QColor(214, 160, 71));
        g.setColorAt(1, QColor(150, 100, 40));
        p.setPen(QPen(QColor(90, 60, 20), 1.5));
        p.setBrush(g);
        p.drawRoundedRect(QRectF(1, 1, 218, 38), 10, 10);
        p.setPen(QPen(QColor(255, 235, 190, 160), 1));
        p.drawLine(QPointF(12, 4), QPointF(208, 4));
        out.push_back({"NoHumansButton.bmp", img});
    }
    return out;
}

}  // namespace gen
