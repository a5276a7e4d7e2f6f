#pragma once
// What a player sees of a disabled button's caption, read from the button's
// rendered picture.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPushButton>
#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <tuple>

#include "app/kit/widgets.h"

namespace captiontest {

struct CaptionLook {
    QColor face;              // beside the left edge, away from the caption
    QColor enabled, disabled; // the caption's colour enabled and disabled
    double enabledContrast = 0, disabledContrast = 0;  // each on the face
    int pixels = 0;           // caption pixels read
    std::string describe() const {
        std::ostringstream out;
        out << "face " << face.name().toStdString() << ", enabled caption " << enabled.name().toStdString() << " at "
            << enabledContrast << ":1, disabled caption " << disabled.name().toStdString() << " at "
            << disabledContrast << ":1 (" << pixels << " pixels)";
        return out.str();
    }
};

// Reads a disabled button's caption where its glyphs cover whole pixels: those
// are the pixels of the strongest colour when the button is enabled (it is
// enabled for that one picture and disabled again). Disabled, the same pixels
// show the disabled caption; an etch or shadow drawn under it shows elsewhere.
inline CaptionLook disabledCaptionLook(QPushButton* b) {
    CaptionLook look;
    if (b->isEnabled()) return look;
    const QImage off = b->grab().toImage();
    b->setEnabled(true);
    const QImage on = b->grab().toImage();
    b->setEnabled(false);
    look.face = off.pixelColor(3, off.height() / 2);
    const QRect inside = off.rect().adjusted(3, 3, -3, -3);
    double best = 1;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (const double c = widgets::contrast(on.pixelColor(x, y), look.face); c > best) {
                best = c;
                look.enabled = on.pixelColor(x, y);
            }
    look.enabledContrast = best;
    std::map<std::tuple<int, int, int>, int> shown;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (on.pixelColor(x, y) == look.enabled) {
                const QColor c = off.pixelColor(x, y);
                ++shown[{c.red(), c.green(), c.blue()}];
                ++look.pixels;
            }
    const auto most = std::max_element(shown.begin(), shown.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    if (most != shown.end()) {
        const auto [r, g, bl] = most->first;
        look.disabled = QColor(r, g, bl);
        look.disabledContrast = widgets::contrast(look.disabled, look.face);
    }
    return look;
}

// A disabled status button shows the greyed caption: a grey that still reads
// on its face and stands well below the enabled caption's contrast.
inline ::testing::AssertionResult showsGreyedCaption(QPushButton* b) {
    const std::string what = "\"" + b->text().toStdString() + "\": ";
    if (b->isEnabled()) return ::testing::AssertionFailure() << what << "the button is enabled";
    const CaptionLook look = disabledCaptionLook(b);
    if (look.pixels < 10)
        return ::testing::AssertionFailure() << what << "no caption found on the face; " << look.describe();
    const QColor& c = look.disabled;
    const int spread = std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()});
    if (spread > 3)
        return ::testing::AssertionFailure() << what << "the disabled caption is not a grey; " << look.describe();
    if (look.disabledContrast > 0.75 * look.enabledContrast)
        return ::testing::AssertionFailure()
               << what << "the disabled caption reads as strongly as the enabled one, not greyed; " << look.describe();
    if (look.disabledContrast < 2.9)
        return ::testing::AssertionFailure() << what << "the greyed caption no longer reads; " << look.describe();
    return ::testing::AssertionSuccess();
}

}  // namespace captiontest
