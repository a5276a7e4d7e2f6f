/*
 * Turns point sizes into pixel sizes at 96 per inch and builds fonts whose family list is the
 * requested family followed by fallback families chosen by that name's prefix or exact spelling.
 */
#include "app/common/fonts.h"

#include <QStringList>
#include <cmath>

namespace fonts {

// Example: 9 points gives 9 × 96 / 72 = 12 pixels; 16 points gives 21.33, which rounds to 21.
int pixelsForPoints(double points) { return static_cast<int>(std::nearbyint(points * 96.0 / 72.0)); }

namespace {

// Stand-ins in order of preference for each named family.
QStringList standIns(const QString& family) {
    if (family.startsWith("Microstyle") || family.startsWith("Vanguard")) return {"Play", "Jura", "DejaVu Sans"};
    if (family.startsWith("Square721") || family.startsWith("Protege")) return {"DejaVu Sans", "Liberation Sans"};
    if (family.startsWith("Abadi") || family == "Arial Narrow") return {"Liberation Sans Narrow", "DejaVu Sans Condensed"};
    if (family == "Lucida Console") return {"DejaVu Sans Mono", "Liberation Mono"};
    return {"DejaVu Sans", "Liberation Sans"};
}

}  // namespace

QFont displayFont(const QString& family, double points, bool bold) {
    QFont f;
    QStringList families{family};
    families.append(standIns(family));
    f.setFamilies(families);
    f.setPixelSize(pixelsForPoints(points));
    f.setBold(bold);
    return f;
}

}  // namespace fonts
