/*
 * Keeps the off-screen RGB32 image the tactical display is composed in, the text cursor that
 * prints into it and the record of what was printed. It also holds the damage-chart hit-location
 * tables and prints them. The constructor binds cursor_ to image_. clear() hands image_ to
 * imagereuse::takeFresh with spare_, paints it black and empties the record. setFontSize changes
 * the cursor's font before a block of text. damageChartRows is a pure lookup that
 * subPrintDamageChartAtLocation turns into two columns of red text.
 */
#include "app/display/tactical_buffer.h"

#include <QChar>

#include "app/kit/image_reuse.h"
#include "app/kit/fonts.h"

TacticalBuffer::TacticalBuffer(int width, int height)
    : image_(std::max(1, width), std::max(1, height), QImage::Format_RGB32), cursor_(image_) {
    image_.fill(Qt::black);
    // spare_ matches image_ in size and format, ready for takeFresh in clear().
    spare_ = QImage(image_.size(), image_.format());
    spare_.fill(Qt::black);
    cursor_.setFont(fonts::font("Square721 BT", 9, true));
    cursor_.colour = Qt::white;
    // The cursor's output record goes to printed_, which clear() empties together with the image.
    cursor_.log = &printed_;
}

void TacticalBuffer::clear() {
    // The window may still show the last picture: start a new one rather than
    // copy the old one only to paint it black.
    imagereuse::takeFresh(image_, spare_);
    image_.fill(Qt::black);
    printed_.clear();
}

void TacticalBuffer::setFontSize(double points) {
    QFont f = cursor_.font();
    // Only the pixel size changes; the family and weight of the current font are kept.
    f.setPixelSize(fonts::pixelsFor(points));
    cursor_.setFont(f);
}

std::vector<ChartRow> damageChartRows(char letter, int shield) {
    const bool ab = letter == 'A' || letter == 'B';
    const bool bc = letter == 'B' || letter == 'C';
    // Any letter other than A, B or C gives no rows.
    if (letter != 'A' && !bc) return {};
    // Every returned table adds up to 100 percent. Shields 1 and 3 share their tables, as do 4 and
    // 6. Under 1/3, A and B share a table; under 2 and 4/6, B and C share one; shield 5 has a
    // table of its own for each letter.
    switch (shield) {
        case 1:
        case 3:
            if (ab)
                return {{10, "Shield Generator"}, {10, "Beam Weapon"}, {30, "Warp Engine"},
                        {10, "Warp Engine / Superstructure"}, {20, "Superstructure"}, {10, "Sensors"}, {10, "Bridge"}};
            return {{10, "Shield Generator"}, {10, "Beam Weapon"}, {20, "Warp Engine"},
                    {10, "Warp Engine / Superstructure"}, {30, "Superstructure"}, {10, "Sensors"}, {10, "Bridge"}};
        case 2:
            if (letter == 'A')
                return {{10, "Shield Generator"}, {10, "Beam Weapon"}, {10, "Missile Weapon"}, {40, "Warp Engine"},
                        {10, "Superstructure"}, {10, "Sensors"}, {10, "Bridge"}};
            return {{10, "Shield Generator"}, {10, "Beam Weapon"}, {10, "Missile Weapon"}, {40, "Superstructure"},
                    {10, "Warp Engine"}, {10, "Sensors"}, {10, "Bridge"}};
        case 4:
        case 6:
            if (letter == 'A')
                return {{10, "Shield Generator"}, {10, "Beam Weapon"}, {20, "Warp Engine"},
                        {10, "Warp Engine / Superstructure"}, {40, "Superstructure"}, {10, "Impulse Engine"}};
            return {{10, "Shield Generator"}, {10, "Beam Weapon"}, {30, "Warp Engine"},
                    {10, "Warp Engine / Superstructure"}, {30, "Superstructure"}, {10, "Impulse Engine"}};
        case 5:
            if (letter == 'A')
                return {{10, "Shield Generator"}, {10, "Beam Weapon"}, {10, "Missile Weapon"}, {40, "Superstructure"},
                        {10, "Impulse Engine"}, {10, "Warp Engine"}, {10, "Engineering"}};
            if (letter == 'B')
                return {{10, "Shield Generator"}, {10, "Beam Weapon"}, {10, "Missile Weapon"}, {30, "Superstructure"},
                        {10, "Impulse Engine"}, {20, "Warp Engine"}, {10, "Engineering"}};
            return {{10, "Shield Generator"}, {10, "Beam Weapon"}, {10, "Missile Weapon"}, {30, "Warp Engine"},
                    {10, "Impulse Engine"}, {20, "Superstructure"}, {10, "Engineering"}};
        // Shield 0 or any shield above 6 gives no rows.
        default: return {};
    }
}

void TacticalBuffer::subPrintDamageChartAtLocation(uint8_t byChart, uint8_t byShieldID, int16_t iXPos,
                                                   int16_t /*iYPos*/) {
    iRowX = iXPos;
    cursor_.colour = QColor(255, 0, 0);
    // Chart 1 gives character 97, which upper-cases to 'A', and chart 3 gives 'C'. Chart 0, or 4
    // and up, gives a character that damageChartRows rejects.
    const char letter = QChar(byChart + 96).toUpper().toLatin1();
    for (const ChartRow& row : damageChartRows(letter, byShieldID)) {
        // Each row resets x to the stored column, whatever the previous print left there; the name
        // column sits 39 pixels to the right.
        cursor_.x = iRowX;
        cursor_.print(QString::number(row.percent) + "%");
        cursor_.x = iRowX + 39;
        cursor_.print(QString::fromLatin1(row.system));
        cursor_.newLine();
    }
}
