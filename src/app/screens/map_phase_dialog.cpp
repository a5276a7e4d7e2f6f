/*
 * Gives the map-phase dialogs a repeating timer that scrolls the shared map offsets in Game while
 * the cursor sits on a screen edge and centres the map on the dialog's ship while the middle
 * button is held, plus placement and re-showing helpers. The actionui functions build the dialogs'
 * buttons and frames: makeButton and makeStatusButton share one builder that sets geometry, font
 * and face, and setFace applies a face sheet whose colour faceOf reads back.
 */
#include "app/screens/map_phase_dialog.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include "app/kit/colour.h"
#include "app/kit/fonts.h"
#include "app/screens/status_painters.h"
#include "app/kit/widgets.h"
#include "app/services/qt_pacer.h"
#include "rules/numeric.h"
#include "game/game.h"

MapPhaseDialog::MapPhaseDialog(Game& g, QWidget* parent) : ModalScreen(parent), g_(g) {
    setEndsOnlyThroughControls();
    // Defaults read the real cursor and buttons; both are plain std::function members, so tick()
    // only ever reaches the mouse through them.
    cursorPos = [] { return QCursor::pos(); };
    middleButtonDown = [] { return (QGuiApplication::mouseButtons() & Qt::MiddleButton) != 0; };
    timer_ = new QTimer(this);
    timer_->setInterval(kTickMs);
    // The timer is owned by the dialog and starts at once, so it ticks from construction on;
    // tick() itself checks visibility.
    connect(timer_, &QTimer::timeout, this, [this] { tick(); });
    timer_->start();
}

void MapPhaseDialog::tick() {
    if (!isVisible() || QtPacer::isWaiting()) return;
    const auto running = ModalScreen::running();
    // A dialog that is not on the modal stack at all still scrolls; only one covered by a later
    // modal screen stops.
    if (running.contains(this) && running.last() != this) return;
    const QPoint p = cursorPos();
    // Every change to the offsets is followed by a redraw of the map, so the map never shows stale
    // offsets.
    auto refresh = [this] { g_.map().CustomRefresh(); };
    // Each edge moves the offset by 10 per tick in 16-bit wrapping arithmetic; in a corner two
    // tests fire and the map moves diagonally, redrawing twice.
    if (p.x() == 0) {
        g_.iMapOffsetX = num::wrapI16(g_.iMapOffsetX + 10);
        refresh();
    }
    if (p.x() == g_.iScreenWidthPx - 1) {
        g_.iMapOffsetX = num::wrapI16(g_.iMapOffsetX - 10);
        refresh();
    }
    if (p.y() == 0) {
        g_.iMapOffsetY = num::wrapI16(g_.iMapOffsetY + 10);
        refresh();
    }
    if (p.y() == g_.iScreenHeightPx - 1) {
        g_.iMapOffsetY = num::wrapI16(g_.iMapOffsetY - 10);
        refresh();
    }
    if (middleButtonDown()) {
        // A ship index past the end of Ships centres nothing, but the map is still redrawn.
        const uint8_t ship = scrollShip();
        if (ship < g_.Ships.size()) g_.Ships[ship].CenterMapOnThisShip();
        refresh();
    }
}

void MapPhaseDialog::paintBackdrop(QPainter& p) { p.fillRect(rect(), Qt::black); }

void MapPhaseDialog::placeBottomRight() { modFormsShared::subPlaceFormBottomRight(g_, this); }

void MapPhaseDialog::showAgain() {
    show();
    // Raising is skipped on the offscreen platform, where there is no window stacking.
    if (QGuiApplication::platformName() != "offscreen") raise();
    activateWindow();
}

namespace actionui {

QColor buttonFace() { return colourFromBgr(0xECC0BD); }
QColor chosenFace() { return colourFromBgr(0xC0FFFF); }
QColor commandFace() { return colourFromBgr(0x47A0D6); }
QColor infoText() { return colourFromBgr(0x3EB8F2); }
QColor frameGrey() { return colourFromBgr(0x808080); }

void setFace(QPushButton* b, const QColor& face) {
    widgets::setFaceSheet(b, face, {.edgeDarker = 170, .hoverLighter = 108, .pressedDarker = 118, .dottedFocus = true});
}

// Reads the colour kept in the button's "faceColour" property; with no such property the result is
// an invalid QColor.
QColor faceOf(const QPushButton* b) { return b->property("faceColour").value<QColor>(); }

namespace {
QPushButton* newButton(QWidget* parent, const QString& caption, int x, int y, int w, int h, const QColor& face,
                       double points, bool status) {
    auto* b = new FitButton(caption, parent);
    b->setGeometry(x, y, w, h);
    b->setFont(fonts::font(fonts::kTitle, points, true));
    // Keeps focus from turning the button into the default button that Enter would press.
    b->setAutoDefault(false);
    // The status mark goes on before setFace builds the face sheet.
    if (status) widgets::markStatusFace(b);
    setFace(b, face);
    return b;
}
}  // namespace

QPushButton* makeButton(QWidget* parent, const QString& caption, int x, int y, int w, int h, const QColor& face,
                        double points) {
    return newButton(parent, caption, x, y, w, h, face, points, false);
}

QPushButton* makeStatusButton(QWidget* parent, int x, int y, int w, int h, const QColor& face, double points) {
    return newButton(parent, QString(), x, y, w, h, face, points, true);
}

void paintFrame(QPainter& p, const QRect& r, int width) {
    // save and restore leave the caller's pen and brush as they were.
    p.save();
    // A square cap and mitre join keep the frame's corners sharp; the pen is centred on the
    // rectangle, so half its width falls outside r.
    p.setPen(QPen(frameGrey(), width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
    p.restore();
}

}  // namespace actionui
