#pragma once
// The display fonts the screens name, mapped onto the freely licensed
// stand-ins that ship with the program. Sizes are given in points as the
// screens name them and set in pixels (96 pixels to the inch), so a layout
// does not depend on the machine's DPI.
#include <QFont>
#include <QString>

namespace fonts {

// Pixel size of a point size at 96 pixels to the inch, rounded.
int pixelsForPoints(double points);

// A font for a family the screens name ("Square721 BT", "Microstyle Bold
// Extended ATT", ...): the stand-in family when the named one is missing.
QFont displayFont(const QString& family, double points, bool bold);

}  // namespace fonts
