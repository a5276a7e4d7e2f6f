#pragma once
// Top-down ship pictures drawn from vector shapes: one hull family per origin
// race, lit from a fixed direction on the screen whatever the ship's facing.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPointF>

#include "defs.h"

namespace gen {

// The 71 x 71 map picture of a class for facing 1..6: pure black background,
// no pure-black pixel on the ship.
QImage renderSprite(const ShipLook& art, int facing);

// The ship on a transparent image of side `sizePx`, turned `angleDeg`
// clockwise from bow-up, for composed pictures.
QImage renderShipLarge(const ShipLook& art, int sizePx, double angleDeg);

// Draws the ship's outline only, in `colour`, centred on `centre` with the
// given radius; used for blueprint-like backgrounds.
void paintShipOutline(QPainter& p, const ShipLook& art, QPointF centre, double radius, double angleDeg,
                      const QColor& colour, double penWidth);

// Clockwise screen rotation of facing 1..6 (facing 2 is bow-up).
double facingAngle(int facing);

}  // namespace gen
