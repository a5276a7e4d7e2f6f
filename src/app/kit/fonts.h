#pragma once
// The screens' fonts. The program ships freely licensed stand-ins in its Fonts
// folder; each family a screen names maps to the first stand-in present.
// Sizes are given in points of a 96-dpi screen and set in pixels, so the
// layout does not depend on the machine's DPI.
#include <QFont>
#include <QString>

namespace fonts {

inline constexpr const char* kTitle = "Microstyle Bold Extended ATT";
inline constexpr const char* kText = "Square721 BT";
inline constexpr const char* kSansSerif = "MS Sans Serif";

// Registers every .ttf and .otf font in `folder`; returns how many loaded.
int loadShipped(const QString& folder);

// Pixel size of `points` on a 96-dpi screen, rounded.
int pixelsFor(double points);

// The stand-in family for a family named by a screen.
QString family(const QString& named);

// A font of the named family, `points` large (set in pixels), bold or not.
QFont font(const QString& named, double points, bool bold = true);

}  // namespace fonts
