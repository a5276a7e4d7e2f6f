#include "app/kit/fonts.h"

#include <QDir>
#include <QFontDatabase>
#include <QStringList>
#include <cmath>

namespace fonts {
namespace {

// The stand-ins tried for each family the screens name, best first.
QStringList candidates(const QString& named) {
    if (named == kTitle || named == "Vanguard BdEx BT" || named == "Protege")
        return {"Play", "Jura", "DejaVu Sans"};
    if (named == kText) return {"Jura", "Play", "DejaVu Sans"};
    if (named == "Abadi MT Condensed Light" || named == "Arial Narrow")
        return {"Liberation Sans Narrow", "DejaVu Sans Condensed", "DejaVu Sans"};
    if (named == "Lucida Console") return {"DejaVu Sans Mono", "Liberation Mono"};
    return {"DejaVu Sans", "Liberation Sans"};
}

}  // namespace

int loadShipped(const QString& folder) {
    int loaded = 0;
    const QDir dir(folder);
    for (const QString& f : dir.entryList({"*.ttf", "*.otf", "*.TTF", "*.OTF"}, QDir::Files))
        if (QFontDatabase::addApplicationFont(dir.filePath(f)) >= 0) ++loaded;
    return loaded;
}

int pixelsFor(double points) { return std::max(1, static_cast<int>(std::lround(points * 96.0 / 72.0))); }

QString family(const QString& named) {
    const QStringList present = QFontDatabase::families();
    for (const QString& c : candidates(named))
        for (const QString& p : present)
            if (p.compare(c, Qt::CaseInsensitive) == 0) return p;
    return QString();
}

QFont font(const QString& named, double points, bool bold) {
    QFont f;
    const QString fam = family(named);
    if (!fam.isEmpty()) f.setFamily(fam);
    // Play's ligatures ("fi", "fl", "ft", ...) name glyphs the font does not
    // hold: its texts (all Latin) are set letter by letter, without shaping.
    if (fam.compare("Play", Qt::CaseInsensitive) == 0) f.setStyleStrategy(QFont::PreferNoShaping);
    f.setPixelSize(pixelsFor(points));
    f.setBold(bold);
    return f;
}

}  // namespace fonts
