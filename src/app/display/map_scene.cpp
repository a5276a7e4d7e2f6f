/*
 * Draws the tactical map into an off-screen buffer: backdrop, map elements, hex marks, ship
 * pictures, target highlight, labels with status bars, and a turn banner or DONE button. Load must
 * run before rendering, since it sizes the buffer and fills the picture arrays that painting
 * reads. PrepareMapBackbuffer2 draws a whole frame; with the render cache on, byte signatures of
 * its inputs let it reuse a kept frame or base layer. PaintAreaBehindSingleShip keeps a local
 * background for a sliding ship, and PaintShipSquare records the squares it covers so the next
 * call restores only those. Printed text goes to the printed_ log, which the cached paths restore
 * along with their pictures.
 */
#include "app/display/map_scene.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "app/kit/colour.h"
#include "app/kit/image_reuse.h"
#include "app/kit/fonts.h"
#include "app/display/paint_effects.h"
#include "app/display/picture_store.h"
#include "app/display/text_cursor.h"
#include "rules/animations.h"
#include "rules/main_module.h"
#include "rules/numeric.h"
#include "game/game.h"

namespace {

// Holder side in pixels for a ship with no picture, the same 71 as the target highlight picture.
constexpr int kDefaultHolder = 71;

int px(const Game& g, int16_t X) { return modMyGraphics::fnPixelX(g, X); }
int py(const Game& g, int16_t Y) { return modMyGraphics::fnPixelY(g, Y); }

// Length in pixels of a status bar for a percentage p (a full bar is 50).
int barLength(double percent) { return modMainModule::fnZeroFloor(num::roundI16(percent / 2)); }

// Appends a value or a text to a render's signature.
void put(QByteArray& sig, long long v) { sig.append(reinterpret_cast<const char*>(&v), sizeof v); }
// The length goes first so neighbouring texts cannot form the same bytes another way: "ab" then
// "c" differs from "a" then "bc" by the prefixes 2 and 1.
void put(QByteArray& sig, const std::string& t) {
    put(sig, static_cast<long long>(t.size()));
    sig.append(t.data(), static_cast<qsizetype>(t.size()));
}

}  // namespace

// ---- Built-in pictures ------------------------------------------------------------

QImage makeHighlightPicture() {
    // A 71-pixel square to match the default holder, so the highlight centres on a ship the same
    // way its picture does.
    QImage img(71, 71, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    const QColor red(255, 0, 0);
    auto bar = [&](int x, int y, int w, int h) { p.fillRect(x, y, w, h, red); };
    // L is the bracket arm length, T its thickness, E the last pixel index; the top-right arm
    // starts at 70 + 1 - 14 = 57 and covers 57 to 70.
    const int L = 14, T = 2, E = 70;
    // A bracket in each corner.
    bar(0, 0, L, T), bar(0, 0, T, L);
    bar(E + 1 - L, 0, L, T), bar(E + 1 - T, 0, T, L);
    bar(0, E + 1 - T, L, T), bar(0, E + 1 - L, T, L);
    bar(E + 1 - L, E + 1 - T, L, T), bar(E + 1 - T, E + 1 - L, T, L);
    // A short tick at the middle of each edge.
    bar(35, 0, 1, 6), bar(35, E - 5, 1, 6), bar(0, 35, 6, 1), bar(E - 5, 35, 6, 1);
    return img;
}

QImage makeTorpedoPicture(int k) {
    // The kind is clamped to 0..3, so any other value draws the first or last picture. Example:
    // kind 2 is 7 by 5 with centre (3, 2); row 2 alternates red at even x and white at odd x.
    static const QSize sizes[4] = {{5, 5}, {5, 5}, {7, 5}, {5, 7}};
    const QSize s = sizes[std::clamp(k, 0, 3)];
    QImage img(s, QImage::Format_RGB32);
    img.fill(Qt::black);
    const QRgb red = qRgb(255, 40, 40), white = qRgb(255, 255, 255);
    const int cx = s.width() / 2, cy = s.height() / 2;
    switch (std::clamp(k, 0, 3)) {
        case 0:  // a red cross with a white core
            for (int i = 0; i < 5; ++i) img.setPixel(i, cy, red), img.setPixel(cx, i, red);
            img.setPixel(cx, cy, white);
            break;
        case 1:  // a white core with red diagonals
            for (int i = 0; i < 5; ++i) img.setPixel(i, i, red), img.setPixel(4 - i, i, red);
            img.setPixel(cx - 1, cy, white), img.setPixel(cx + 1, cy, white), img.setPixel(cx, cy, white);
            break;
        case 2:  // a streak across
            for (int i = 0; i < 7; ++i) img.setPixel(i, cy, i % 2 ? white : red);
            img.setPixel(cx, cy - 1, red), img.setPixel(cx, cy + 1, red), img.setPixel(cx, cy, white);
            break;
        default:  // a streak down
            for (int i = 0; i < 7; ++i) img.setPixel(cx, i, i % 2 ? white : red);
            img.setPixel(cx - 1, cy, red), img.setPixel(cx + 1, cy, red), img.setPixel(cx, cy, white);
            break;
    }
    return img;
}

QImage makeDonePicture() {
    // A lilac rounded button that PrepareMapBackbuffer2 places in the bottom-right corner during
    // stage 1 of game modes 0 and 1.
    QImage img(133, 26, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 170, 235));
    p.drawRoundedRect(QRectF(0.5, 0.5, 132, 25), 12, 12);
    p.setPen(QColor(1, 1, 1));  // black text that stays opaque
    p.setFont(fonts::font("Microstyle Bold Extended ATT", 12, true));
    p.drawText(QRect(0, 0, 133, 26), Qt::AlignCenter, "DONE");
    return img;
}

QImage placeholderFeature() {
    // Stands in for a map element whose named picture does not load, so the element still shows.
    QImage img(41, 41, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(140, 140, 150), 2));
    p.setBrush(QColor(60, 60, 70));
    p.drawEllipse(QRectF(2, 2, 37, 37));
    return img;
}

// ---- Scene ------------------------------------------------------------------------

MapScene::MapScene(Game& g, PictureStore& store) : g_(g), store_(store) {
    // Built-in pictures are made here so the accessors return something before Load, which may
    // replace the torpedo ones from files.
    for (int k = 0; k < 4; ++k) torpedo_[k] = makeTorpedoPicture(k);
    highlight_ = makeHighlightPicture();
    done_ = makeDonePicture();
}

QFont MapScene::bufferFont() { return fonts::font("Square721 BT", 9, true); }

void MapScene::ensureBufferSize() {
    // Each side is at least 1, so an unset screen size still gives a valid picture. On a size
    // change every kept signature is cleared and behindMatches_ drops, since no kept picture fits
    // the new buffer; scene_ is left, but its size check in PrepareMapBackbuffer2 rejects it.
    const int W = std::max<int>(1, g_.iScreenWidthPx), H = std::max<int>(1, g_.iScreenHeightPx);
    if (buffer_.width() != W || buffer_.height() != H) {
        behindMatches_ = false;
        buffer_ = QImage(W, H, QImage::Format_RGB32);
        buffer_.fill(Qt::black);
        // The pictures the renders and a slide work in are made now, their
        // memory touched, rather than in the middle of an animation.
        for (QImage* img : {&spare_, &base_, &behind_}) {
            *img = QImage(W, H, QImage::Format_RGB32);
            img->fill(Qt::black);
        }
        baseSig_.clear();
        baseSeen_.clear();
        behindSig_.clear();
        behindPrinted_.clear();
    }
}

void MapScene::Load() {
    // The map offsets are fixed at 13 and 14, and the buffer font starts bold until the first
    // label clears it.
    g_.iMapOffsetX = 13;
    g_.iMapOffsetY = 14;
    bufferBold_ = true;
    ensureBufferSize();
    LoadBackdrop();
    const auto folder = subFolder(g_.sBmpsPath, "MapElements");
    for (int i = 0; i < kFeatures; ++i) {
        mapElement_[i] = QImage();
        const std::string& name = g_.MapElements[i].FileName;
        if (name.empty()) continue;
        mapElement_[i] = loadPicture(folder, name);
        if (mapElement_[i].isNull()) mapElement_[i] = placeholderFeature();
    }
    // Torpedo blips: the picture folder's own, else the built-in ones.
    for (int k = 0; k < 4; ++k) {
        // Files are named torpedo1.bmp to torpedo4.bmp for kinds 0 to 3.
        const QImage img = loadPicture(g_.sBmpsPath, "torpedo" + std::to_string(k + 1) + ".bmp");
        torpedo_[k] = img.isNull() ? makeTorpedoPicture(k) : img;
    }
    // The facing pictures must be loaded before UpdateShipPic below, which reads them from the
    // store.
    store_.subLoadShipFacingImages(g_);
    // Each holder starts with its ship's picture, before the first render.
    for (int i = 0; i < std::min<int>(g_.byNumShips, kShipSlots); ++i) {
        // Cleared first so a ship whose facing is outside 1..6, or has no stored picture, ends
        // with none and is sized by the 71-pixel default.
        shipPic_[i] = QImage();
        UpdateShipPic(static_cast<uint8_t>(i));
    }
    loaded_ = true;
}

void MapScene::Unload() {
    loaded_ = false;
    behind_ = QImage();
    behindSig_.clear();
    behindPrinted_.clear();
    behindMatches_ = false;
    buffer_ = QImage();
    spare_ = QImage();
    forgetKeptRenders();
    backdrop_ = QImage();
    for (auto& m : mapElement_) m = QImage();
    for (auto& s : shipPic_) s = QImage();
}

void MapScene::LoadBackdrop() {
    // A null picture here leaves paintBackdrop doing nothing and clearUnderBackdrop filling black.
    backdrop_ = loadPicture(subFolder(g_.sBmpsPath, "Backdrops"), g_.optBackdropFileName);
}

void MapScene::setBackdrop(const QImage& picture) { backdrop_ = PaintEffects::toSurfaceFormat(picture); }

const QImage& MapScene::shipPic(uint8_t id) const {
    static const QImage none;
    // Ids at or past kShipSlots get a shared empty picture, which shipPicSize turns into the
    // default holder.
    return id < kShipSlots ? shipPic_[id] : none;
}

QSize MapScene::shipPicSize(uint8_t id) const {
    const QImage& pic = shipPic(id);
    if (pic.isNull()) return {kDefaultHolder, kDefaultHolder};
    return pic.size();
}

const QImage& MapScene::torpedoPic(int k) const { return torpedo_[std::clamp(k, 0, 3)]; }

const QImage& MapScene::mapElementPic(int i) const {
    static const QImage none;
    return i >= 0 && i < kFeatures ? mapElement_[i] : none;
}

void MapScene::UpdateShipPic(uint8_t id) {
    if (id >= kShipSlots) return;
    const int k = g_.Ships.at(id).Facing;
    // Only facings 1 to 6 have pictures; for any other facing, or a missing stored picture, the
    // previous picture is kept.
    if (k < 1 || k > 6) return;
    const QImage& img = store_.facingImg(k, id);
    if (!img.isNull()) shipPic_[id] = img;
}

void MapScene::paintCentred(const QImage& pic, QSize holder, int16_t X, int16_t Y) {
    if (pic.isNull()) return;
    // Placement is centred on the holder size; the copy then uses the picture's own width and
    // height.
    const int x = modMyGraphics::fnCentredLeft(g_, X, holder.width());
    const int y = modMyGraphics::fnCentredTop(g_, Y, holder.height());
    PaintEffects::PaintTransparentStdPic(buffer_, x, y, pic.width(), pic.height(), pic, 0, 0, 0);
}

QPoint MapScene::backdropCorner() const {
    // Picks the backdrop pixel shown at the screen's top-left so the anchor lands at its scaled
    // map position. Example: a 2000-pixel-wide backdrop, scale 10, anchor X 20, offset 13, origin
    // 0 gives 1000 - 200 - 13 = 787.
    const double w = backdrop_.width(), h = backdrop_.height();
    const int64_t ax = int64_t{g_.byMapScaleX} * g_.BackdropAnchor.Xpos;
    const int64_t ay = int64_t{g_.byMapScaleY} * g_.BackdropAnchor.Ypos;
    return {static_cast<int>(num::roundToInt(w / 2 - ax - g_.iMapOffsetX - g_.iMapOriginX)),
            static_cast<int>(num::roundToInt(h / 2 - ay - g_.iMapOffsetY - g_.iMapOriginY))};
}

void MapScene::paintBackdrop() {
    if (backdrop_.isNull()) return;
    const QPoint src = backdropCorner();
    PaintEffects::PaintNormalStdPic(buffer_, 0, 0, g_.iScreenWidthPx, g_.iScreenHeightPx, backdrop_, src.x(), src.y());
}

void MapScene::takeFreshBuffer() {
    // A full render starts a new picture rather than copy the old one only to
    // paint over it.
    imagereuse::takeFresh(buffer_, spare_);
}

void MapScene::startFrom(const QImage& kept) {
    takeFreshBuffer();
    // Copies the kept picture byte for byte, so it must have the buffer's size and format; callers
    // compare sizes before calling.
    std::memcpy(buffer_.bits(), kept.constBits(), static_cast<size_t>(kept.sizeInBytes()));
}

void MapScene::clearUnderBackdrop() {
    takeFreshBuffer();
    // Where the backdrop is drawn and reaches every pixel, clearing first would
    // only be painted over.
    if (g_.optBackdropEnabled && !backdrop_.isNull()) {
        // Example: on a 1024 by 768 buffer with corner (787, 100), a 2000 by 1500 backdrop covers
        // the whole screen, so the fill is skipped; a negative corner falls through to black.
        const QPoint src = backdropCorner();
        const QRect screen(src, QSize(buffer_.width(), buffer_.height()));
        if (backdrop_.rect().contains(screen)) return;
    }
    buffer_.fill(Qt::black);
}

void MapScene::paintMapElement(int i) {
    const MapElementClass& m = g_.MapElements[i];
    if (m.FileName.empty() || !m.Visible) return;
    const QImage& pic = mapElement_[i];
    paintCentred(pic, pic.size(), m.Xpos, m.Ypos);
}

void MapScene::paintHexMark(int x, int y) {
    // The hex colour is stored blue-green-red; each of the five plus-sign pixels is written only
    // if inside the buffer.
    const QRgb c = rgbFromBgr(g_.optHexColor);
    const int W = buffer_.width(), H = buffer_.height();
    auto set = [&](int a, int b) {
        if (a >= 0 && a < W && b >= 0 && b < H) reinterpret_cast<QRgb*>(buffer_.scanLine(b))[a] = c;
    };
    set(x, y), set(x - 1, y), set(x + 1, y), set(x, y - 1), set(x, y + 1);
}

QColor MapScene::sideColour(uint8_t ship) const {
    const uint8_t side = g_.Ships.at(ship).Side;
    // Only sides 0 to 3 have scenario colours; any higher side draws white.
    if (side > 3) return Qt::white;
    return colourFromBgr(g_.ScenarioData.SideColor[side]);
}

void MapScene::setRenderCacheEnabled(bool on) {
    renderCacheEnabled_ = on;
    // Dropping the kept renders on either switch means no picture from before a toggle is reused
    // after it.
    forgetKeptRenders();
}

void MapScene::forgetKeptRenders() {
    base_ = QImage();
    baseSig_.clear();
    baseSeen_.clear();
    scene_ = QImage();
    sceneSig_.clear();
    scenePrinted_.clear();
}

QByteArray MapScene::baseSignature() const {
    // Lists every input of the base layer; any change gives different bytes, so a plain byte
    // compare decides reuse. A picture's cacheKey changes when its content changes, which covers
    // reloaded backdrops and elements.
    QByteArray sig;
    sig.reserve(512);
    put(sig, buffer_.width()), put(sig, buffer_.height()), put(sig, g_.iScreenWidthPx), put(sig, g_.iScreenHeightPx);
    put(sig, g_.iMapOffsetX), put(sig, g_.iMapOffsetY), put(sig, g_.iMapOriginX), put(sig, g_.iMapOriginY);
    put(sig, g_.byMapScaleX), put(sig, g_.byMapScaleY);
    put(sig, g_.optBackdropEnabled), put(sig, backdrop_.cacheKey());
    put(sig, g_.BackdropAnchor.Xpos), put(sig, g_.BackdropAnchor.Ypos);
    put(sig, g_.ShowHexesOnMapFlag), put(sig, g_.optHexColor);
    for (int i = 0; i < kFeatures; ++i) {
        const MapElementClass& m = g_.MapElements[i];
        put(sig, m.FileName);
        put(sig, m.Visible), put(sig, m.Xpos), put(sig, m.Ypos), put(sig, mapElement_[i].cacheKey());
    }
    return sig;
}

void MapScene::putShips(QByteArray& sig) const {
    // Covers what the ship layer reads: positions, status, side, picture and holder, name, bars
    // and the moves of each phase up to byLastPhase, at most 32 phases.
    put(sig, g_.byNumShips), put(sig, g_.byLastPhase);
    put(sig, g_.ShowStatusBarsFlag), put(sig, g_.ShowShipNamesFlag), put(sig, g_.ShowMovesFlag);
    for (int32_t c : g_.ScenarioData.SideColor) put(sig, c);
    const int n = std::min<int>(g_.byNumShips, kShipSlots);
    for (int j = 0; j < n; ++j) {
        const ShipClass& s = g_.Ships[j];
        const QSize holder = shipPicSize(static_cast<uint8_t>(j));
        put(sig, s.Xpos), put(sig, s.Ypos), put(sig, s.Status), put(sig, s.Side), put(sig, shipPic_[j].cacheKey());
        put(sig, holder.width()), put(sig, holder.height());
        put(sig, s.ShipName);
        put(sig, s.Casualties), put(sig, s.CurHull), put(sig, s.MaxHull), put(sig, s.CurPower), put(sig, s.MaxPower);
        for (int p = 0; p <= g_.byLastPhase && p < 32; ++p) put(sig, s.GetMovesForPhase(static_cast<int16_t>(p)));
        put(sig, g_.ScenarioData.hasEscape(j)), put(sig, g_.ScenarioData.isPrimary(j)),
            put(sig, g_.ScenarioData.isUnique(j));
    }
}

void MapScene::paintBase() {
    clearUnderBackdrop();
    if (g_.optBackdropEnabled) paintBackdrop();

    for (int i = 0; i < kFeatures; ++i) paintMapElement(i);

    if (g_.ShowHexesOnMapFlag) {
        // Two interleaved grids: X 0, 4, ..., 52 with even Y from 0 to 66, and X 2, 6, ..., 50
        // with odd Y from 1 to 65. Marks whose pixel falls off screen are skipped.
        const int W = g_.iScreenWidthPx, H = g_.iScreenHeightPx;
        auto mark = [&](int16_t X, int16_t Y) {
            const int x = px(g_, X), y = py(g_, Y);
            if (x >= 0 && x <= W - 1 && y >= 0 && y <= H - 1) paintHexMark(x, y);
        };
        for (int16_t X = 0; X <= 52; X += 4)
            for (int16_t Y = 0; Y <= 66; Y += 2) mark(X, Y);
        for (int16_t X = 2; X <= 50; X += 4)
            for (int16_t Y = 1; Y <= 65; Y += 2) mark(X, Y);
    }
}

QByteArray MapScene::sceneSignature() const {
    // Adds everything the ship layer, highlight and banner read; bufferBold_ is included because
    // the banner's weight follows it.
    QByteArray sig = baseSignature();
    put(sig, bufferBold_), put(sig, static_cast<long long>(g_.Ships.size()));
    put(sig, g_.bShowTargetHighlight), put(sig, g_.byFiringShip), put(sig, g_.byMovingShip);
    if (g_.byFiringShip < g_.Ships.size()) put(sig, g_.Ships[g_.byFiringShip].WeaponTargetID);
    put(sig, g_.byGameMode), put(sig, g_.byGameStage), put(sig, g_.iTurnNumber), put(sig, g_.iCurPhase);
    put(sig, highlight_.cacheKey()), put(sig, done_.cacheKey());
    putShips(sig);
    // The banner names the moving or the firing ship, which may lie past the labelled ones.
    for (uint8_t id : {g_.byMovingShip, g_.byFiringShip})
        if (id < g_.Ships.size()) put(sig, g_.Ships[id].ShipName), put(sig, g_.Ships[id].Side);
    return sig;
}

void MapScene::PrepareMapBackbuffer2() {
    ensureBufferSize();
    behindMatches_ = false;
    printed_.clear();
    // A render that nothing has changed since draws the same picture: the kept
    // one is shared (the first drawing into the buffer copies it).
    QByteArray sceneSig;
    if (renderCacheEnabled_) {
        const int n = std::min<int>(g_.byNumShips, kShipSlots);
        // Facing pictures are refreshed before the signature is built, so the cacheKeys in it
        // reflect the current facings.
        for (int i = 0; i < n; ++i)
            if (g_.Ships[i].Status != 8) UpdateShipPic(static_cast<uint8_t>(i));
        sceneSig = sceneSignature();
        // On a match, printed_ and bufferBold_ are restored to their state after that render, as a
        // fresh render would leave them.
        if (!scene_.isNull() && sceneSig == sceneSig_ && scene_.size() == buffer_.size()) {
            buffer_ = scene_;
            printed_ = scenePrinted_;
            bufferBold_ = sceneBoldAfter_;
            return;
        }
    }
    if (!renderCacheEnabled_) {
        paintBase();
    } else {
        const QByteArray sig = baseSignature();
        // Example: render 1 with signature A paints and records A as seen; render 2 with A paints
        // again and keeps the layer; render 3 with A copies it instead of painting.
        if (!base_.isNull() && sig == baseSig_ && base_.size() == buffer_.size() && base_.format() == buffer_.format()) {
            startFrom(base_);
        } else {
            paintBase();
            // Kept once it is drawn the same twice in a row: while the map
            // scrolls, keeping every layer would only cost a copy each time.
            if (sig == baseSeen_) {
                imagereuse::copyInto(base_, buffer_);
                baseSig_ = sig;
            }
            baseSeen_ = sig;
        }
    }

    const int n = std::min<int>(g_.byNumShips, kShipSlots);
    const ShipClass* firing = g_.byFiringShip < g_.Ships.size() ? &g_.Ships[g_.byFiringShip] : nullptr;
    for (int i = 0; i < n; ++i) {
        const ShipClass& s = g_.Ships[i];
        // Status 8 ships are not drawn here, in the labels, or in a slide's background.
        if (s.Status == 8) continue;
        UpdateShipPic(static_cast<uint8_t>(i));
        paintCentred(shipPic_[i], shipPicSize(static_cast<uint8_t>(i)), s.Xpos, s.Ypos);
        // The highlight goes on the firing ship's target, except when the ship targets itself.
        if (g_.bShowTargetHighlight && firing && i == firing->WeaponTargetID &&
            firing->WeaponTargetID != g_.byFiringShip)
            paintCentred(highlight_, QSize(71, 71), s.Xpos, s.Ypos);
    }

    subPrintShipLabels();

    // Only game modes 0 and 1 show stage overlays: the DONE button in stage 1, a movement banner
    // in stage 2 and a fire banner in stage 3.
    if (g_.byGameMode == 0 || g_.byGameMode == 1) {
        switch (g_.byGameStage) {
            case 1:
                PaintEffects::PaintTransparentStdPic(buffer_, g_.iScreenWidthPx - done_.width(),
                                                     g_.iScreenHeightPx - done_.height(), done_.width(),
                                                     done_.height(), done_, 0, 0, 0);
                break;
            case 2: subPrintPhaseBanner("Movement", g_.byMovingShip); break;
            case 3: subPrintPhaseBanner("Announce Fire", g_.byFiringShip); break;
            default: break;
        }
    }
    if (renderCacheEnabled_) {
        scene_ = buffer_;
        sceneSig_ = sceneSig;
        scenePrinted_ = printed_;
        sceneBoldAfter_ = bufferBold_;
    }
}

void MapScene::PaintSingleShipToBuffer(uint8_t id) {
    if (id >= kShipSlots || buffer_.isNull()) return;
    // Painting over the buffer without recording a dirty square makes it differ from the kept
    // background, so the next slide frame copies that whole.
    behindMatches_ = false;
    const ShipClass& s = g_.Ships.at(id);
    paintCentred(shipPic_[id], shipPicSize(id), s.Xpos, s.Ypos);
}

void MapScene::PaintShipSquare(uint8_t id, int x, int y) {
    // x and y are pixel corners, not map coordinates, and the square's side is the holder width;
    // the rectangle joins behindDirty_ so the next PaintAreaBehindSingleShip puts back only those
    // pixels.
    if (id >= kShipSlots || buffer_.isNull()) return;
    const QImage& pic = shipPic_[id];
    const int w = shipPicSize(id).width();
    PaintEffects::PaintTransparentStdPic(buffer_, x, y, w, w, pic, 0, 0, 0);
    behindDirty_ |= QRect(x, y, w, w);
}

QByteArray MapScene::behindSignature(uint8_t id) const {
    // Includes the id, stage and phase with the base and ship inputs, so a different sliding ship
    // or phase rebuilds the background.
    QByteArray sig = baseSignature();
    put(sig, id), put(sig, g_.byGameStage), put(sig, g_.iCurPhase);
    putShips(sig);
    return sig;
}

void MapScene::PaintAreaBehindSingleShip(uint8_t id) {
    ensureBufferSize();
    if (id >= kShipSlots) return;
    // A slide asks for the same picture frame after frame: it is drawn once and
    // kept while nothing it is drawn from changes.
    const QByteArray sig = behindSignature(id);
    // On a match, behindMatches_ tells whether the buffer still equals the kept background apart
    // from the dirty squares; if not, the whole picture is copied in.
    if (!behind_.isNull() && sig == behindSig_ && behind_.size() == buffer_.size()) {
        if (behindMatches_) {
            // Only the squares painted since differ: put those back.
            const QRect r = behindDirty_.intersected(buffer_.rect());
            if (!r.isEmpty()) PaintEffects::PaintNormalStdPic(buffer_, r.x(), r.y(), r.width(), r.height(), behind_, r.x(), r.y());
        } else {
            startFrom(behind_);
        }
        behindMatches_ = true;
        behindDirty_ = QRect();
        printed_ = behindPrinted_;
        return;
    }
    const ShipClass& ship = g_.Ships.at(id);
    printed_.clear();
    clearUnderBackdrop();
    if (g_.optBackdropEnabled) paintBackdrop();
    for (int i = 0; i < kFeatures; ++i) {
        const MapElementClass& m = g_.MapElements[i];
        // Map elements within 6 on both axes are drawn and a hex mark only at the ship's own
        // position, so the picture holds just the area around the ship.
        if (std::abs(m.Xpos - ship.Xpos) < 7 && std::abs(m.Ypos - ship.Ypos) < 7) paintMapElement(i);
    }
    if (g_.ShowHexesOnMapFlag) paintHexMark(px(g_, ship.Xpos), py(g_, ship.Ypos));

    // Nearby ships; the labels go over all of them (drawn once, the same picture
    // as drawing them after every ship).
    bool any = false;
    const int n = std::min<int>(g_.byNumShips, kShipSlots);
    for (int j = 0; j < n; ++j) {
        const ShipClass& s = g_.Ships[j];
        // Ships within 2 on both axes are drawn, the sliding ship itself among them at distance 0
        // unless its status is 8.
        if (s.Status == 8 || std::abs(s.Xpos - ship.Xpos) > 2 || std::abs(s.Ypos - ship.Ypos) > 2) continue;
        paintCentred(shipPic_[j], shipPicSize(static_cast<uint8_t>(j)), s.Xpos, s.Ypos);
        any = true;
    }
    if (any) subPrintShipLabels();
    // The buffer is kept as the background with no dirty squares, so the next frame with the same
    // signature restores only what PaintShipSquare paints.
    imagereuse::copyInto(behind_, buffer_);
    behindSig_ = sig;
    behindPrinted_ = printed_;
    behindMatches_ = true;
    behindDirty_ = QRect();
}

void MapScene::subPrintShipLabels() {
    TextCursor cur(buffer_);
    cur.log = &printed_;
    QFont font = bufferFont();
    const QColor bars(90, 90, 90), crew(255, 200, 0), hull(0, 200, 255), power(255, 100, 255);
    // One painter for every label and bar.
    TextCursor::Session session(cur);
    QPainter& p = session.painter();
    const int n = std::min<int>(g_.byNumShips, kShipSlots);
    for (int i = 0; i < n; ++i) {
        const ShipClass& s = g_.Ships[i];
        if (s.Status == 8) continue;
        cur.colour = sideColour(static_cast<uint8_t>(i));
        const int x = px(g_, s.Xpos), y = py(g_, s.Ypos);
        const int h = shipPicSize(static_cast<uint8_t>(i)).height();
        // Example: ship pixel y 300 and holder height 70 give y0 = 335. With bars, rows y0 to y0+7
        // hold crew, hull and power in pairs over grey; the name goes to y0+11 and moves to y0+22,
        // else y0 and y0+16.
        const int y0 = num::roundI16(y + h / 2.0);

        double nameRow = y0, movesRow = y0 + 16;
        if (g_.ShowStatusBarsFlag) {
            auto line = [&](int row, int length, const QColor& c) {
                if (length > 0) p.fillRect(x - 25, row, length, 1, c);
            };
            for (int r : {0, 3, 6, 1, 4, 7}) line(y0 + r, 50, bars);
            // Bars are half the percentage in pixels: casualties 20 give 80 % and 40 pixels; hull
            // 30 of 50 gives 60 % and 30 pixels.
            const int lc = barLength(100.0 - s.Casualties);
            // A ship with no superstructure or power rating shows an empty bar.
            const int lh = s.MaxHull > 0 ? barLength(static_cast<double>(s.CurHull) / s.MaxHull * 100) : 0;
            const int lp = s.MaxPower > 0 ? barLength(static_cast<double>(s.CurPower) / s.MaxPower * 100) : 0;
            line(y0, lc, crew), line(y0 + 1, lc, crew);
            line(y0 + 3, lh, hull), line(y0 + 4, lh, hull);
            line(y0 + 6, lp, power), line(y0 + 7, lp, power);
            nameRow = y0 + 11;
            movesRow = y0 + 22;
        }

        if (g_.ShowShipNamesFlag) {
            QString name = QString::fromStdString(s.ShipName);
            if (g_.ScenarioData.hasEscape(i)) name += " <E>";
            if (g_.ScenarioData.isPrimary(i)) name += " <P>";
            if (g_.ScenarioData.isUnique(i)) name += " <U>";
            font.setBold(true);
            cur.setFont(font);
            cur.y = nameRow;
            cur.x = x - cur.textWidth(name) / 2 + 1;
            cur.print(name);
            font.setBold(false);
            // Once any name is printed, bufferBold_ records the font as not bold, which the turn
            // banner then uses.
            bufferBold_ = false;
        }

        if (g_.ShowMovesFlag) {
            QString moves = "Moves: ";
            // Example with byLastPhase 3, iCurPhase 1 and moves 2, 2, 1, 1: stage 2 gives "Moves:
            // X211"; other stages also hide the current phase, giving "Moves: XX11".
            for (int ph = 0; ph <= g_.byLastPhase; ++ph) {
                if (ph < g_.iCurPhase) moves += "X";
                else if (g_.byGameStage == 2) moves += QString::number(s.GetMovesForPhase(static_cast<int16_t>(ph)));
                else if (ph == g_.iCurPhase) moves += "X";
                else moves += QString::number(s.GetMovesForPhase(static_cast<int16_t>(ph)));
            }
            font.setBold(false);
            bufferBold_ = false;
            cur.setFont(font);
            cur.y = g_.ShowShipNamesFlag ? movesRow : nameRow;
            cur.x = x - cur.textWidth(moves) / 2 + 2;
            cur.print(moves);
        }
    }
}

void MapScene::subPrintPhaseBanner(const QString& text, uint8_t ship) {
    TextCursor cur(buffer_);
    cur.log = &printed_;
    // The banner changes the buffer's font name and size, not its weight: bold
    // until the first ship label has switched bold off.
    cur.setFont(fonts::font("Microstyle Bold Extended ATT", 16, bufferBold_));
    cur.colour = Qt::white;
    cur.x = 0;
    cur.y = 0;
    cur.print("TURN " + QString::number(g_.iTurnNumber) + "   ");

    QPainter p(&buffer_);
    p.setBrush(Qt::NoBrush);
    // One circle per phase, 13 pixels apart after the turn text: white up to the current phase,
    // grey after, with an inner ring on the current one.
    for (int ph = 0; ph <= g_.byLastPhase; ++ph) {
        p.setPen(ph <= g_.iCurPhase ? QColor(Qt::white) : QColor(0x80, 0x80, 0x80));
        const QPointF c(std::nearbyint(cur.x), 12);
        p.drawEllipse(c, 6, 6);
        if (ph == g_.iCurPhase) p.drawEllipse(c, 3, 3);
        cur.x += 13;
    }
    p.end();

    cur.colour = Qt::white;
    cur.y = 0;
    cur.x += 13;
    cur.print(text);
    cur.newLine();
    // The second line names the ship in capitals and its side colour; an id past the ship list
    // leaves it out.
    if (ship < g_.Ships.size()) {
        cur.colour = sideColour(ship);
        cur.x = 0;
        cur.print(QString::fromStdString(g_.Ships[ship].ShipName).toUpper());
    }
}
