#include "app/display/picture_store.h"

#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <algorithm>
#include <cmath>
#include <system_error>

#include "app/display/paint_effects.h"
#include "files/paths.h"
#include "game/game.h"

namespace {

// "<base>_<k>.bmp" (appended piece by piece: GCC 12 misreads the chained + here).
std::string spriteName(const std::string& base, int k) {
    std::string name = base;
    name += '_';
    // k is a single digit 1..6 here, so '0' + k is its character; base "X" with k 3 gives
    // "X_3.bmp".
    name += static_cast<char>('0' + k);
    name += ".bmp";
    return name;
}

}  // namespace

std::filesystem::path subFolder(const std::filesystem::path& base, const std::string& sub) {
    // When the join yields no path, the plain concatenation is used, so a folder path is returned
    // in either case.
    if (auto p = paths::safeJoin(base, sub)) return *p;
    return base / sub;
}

QImage loadPicture(const std::filesystem::path& folder, const std::string& name) {
    const auto p = paths::safeJoin(folder, name);
    if (!p) return {};
    std::error_code ec;
    // The error_code overload keeps a missing or unreadable path from throwing; both cases yield a
    // null image.
    if (!std::filesystem::is_regular_file(*p, ec)) return {};
    QImage img(QString::fromStdString(p->string()));
    return PaintEffects::toSurfaceFormat(img);
}

QImage placeholderSprite(int facing) {
    QImage img(71, 71, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.translate(35.5, 35.5);
    // Facing 1 points up-left, then clockwise in steps of 60 degrees.
    p.rotate(-60.0 + 60.0 * (std::clamp(facing, 1, 6) - 1));
    QPainterPath hull;
    hull.moveTo(0, -26);
    hull.lineTo(14, 20);
    hull.lineTo(0, 12);
    hull.lineTo(-14, 20);
    hull.closeSubpath();
    p.fillPath(hull, QColor(150, 150, 160));
    p.setPen(QColor(220, 220, 230));
    p.drawPath(hull);
    return img;
}

QImage placeholderExplosion(int frame) {
    const int n = PictureStore::kExplosionSize;
    QImage img(n, n, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    // t runs from 1/14 at frame 0 to 1 at frame 13, so r grows from about 21.3 to 142 pixels. At
    // 142 the disc still fits the 296-pixel square centred at 148.
    const double t = (std::clamp(frame, 0, 13) + 1) / 14.0;
    const double r = 12 + t * 130;
    // A flash that grows and darkens from white-yellow to deep red.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, static_cast<int>(220 * (1 - t)) + 30, static_cast<int>(120 * (1 - t)) + 1));
    p.drawEllipse(QPointF(n / 2.0, n / 2.0), r, r);
    p.setBrush(QColor(255, 255, static_cast<int>(200 * (1 - t)) + 40));
    // The inner core shrinks with 1 - t to a radius of 1 at the last frame, while the outer disc's
    // green falls to 30 and its blue to 1.
    p.drawEllipse(QPointF(n / 2.0, n / 2.0), r * 0.45 * (1 - t) + 1, r * 0.45 * (1 - t) + 1);
    return img;
}

const QImage& PictureStore::facingImg(int facing, int ship) const {
    static const QImage none;
    // The static null image gives callers a valid reference even for a bad index. A valid index
    // returns a reference into facing_.
    if (facing < 1 || facing > 6 || ship < 0 || ship >= kSlots) return none;
    return facing_[facing - 1][ship];
}

void PictureStore::setFacingImg(int facing, int ship, const QImage& img) {
    if (facing < 1 || facing > 6 || ship < 0 || ship >= kSlots) return;
    facing_[facing - 1][ship] = PaintEffects::toSurfaceFormat(img);
}

void PictureStore::subLoadShipFacingImages(const Game& g) {
    const std::filesystem::path folder = subFolder(g.sBmpsPath, "ShipBmps");
    // One test decides for the whole battle: ship 0's facing-2 picture.
    bool own = false;
    // With no ships there is nothing to test: own stays false, and the loop below runs zero times.
    if (g.byNumShips > 0) {
        const auto test = paths::safeJoin(folder, spriteName(g.Ships[0].IconName, 2));
        std::error_code ec;
        own = test && std::filesystem::is_regular_file(*test, ec);
    }
    // Ships past slot kSlots - 1 get no pictures.
    const int n = std::min<int>(g.byNumShips, kSlots);
    for (int i = 0; i < n; ++i) {
        for (int k = 1; k <= 6; ++k) {
            QImage img;
            if (own) img = loadPicture(folder, spriteName(g.Ships[i].IconName, k));
            // Also tried when own is true but that ship's own file is missing or unreadable.
            if (img.isNull()) img = loadPicture(folder, spriteName("generic", k));
            if (img.isNull()) img = placeholderSprite(k);
            facing_[k - 1][i] = img;
        }
    }
}

void PictureStore::loadExplosionFrames(const Game& g) {
    for (int i = 0; i < kFrames; ++i) {
        // Frames are read from the picture folder itself, not from ShipBmps; index i reads
        // explosion<i+1>.bmp.
        QImage img = loadPicture(g.sBmpsPath, "explosion" + std::to_string(i + 1) + ".bmp");
        explosion_[i] = img.isNull() ? placeholderExplosion(i) : img;
    }
}

const QImage& PictureStore::picExplosion(int frame) const {
    static const QImage none;
    if (frame < 0 || frame >= kFrames) return none;
    return explosion_[frame];
}
