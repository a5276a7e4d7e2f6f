#pragma once
// The off-screen surface behind the tactical map: the map part is drawn into
// it, the tactical report prints over it through its text cursor, and the
// tactical map copies it to its window in one piece. Font size, colour and the
// cursor persist between writes.
#include <QImage>
#include <cstdint>
#include <vector>

#include "app/display/text_cursor.h"

class TacticalBuffer {
public:
    // A surface of width x height, black, white text in "Square721 BT" 9 bold.
    TacticalBuffer(int width, int height);

    QImage& image() { return image_; }
    const QImage& image() const { return image_; }
    TextCursor& cursor() { return cursor_; }

    // Clears the surface to black (and forgets what was printed).
    void clear();
    // Sets the size of the current font, in points.
    void setFontSize(double points);

    // Prints the hit-location rows of damage chart byChart (1..3, A..C) for
    // shield byShieldID (1..6) in red from the cursor's line: the percentage
    // and "%" at iXPos, the system name at iXPos + 39, one row a line. iYPos is
    // not used. A chart or shield out of range prints nothing; the colour is
    // red in any case.
    void subPrintDamageChartAtLocation(uint8_t byChart, uint8_t byShieldID, int16_t iXPos, int16_t iYPos);

    // Everything printed since the last clear, in order.
    const std::vector<PrintedText>& printed() const { return printed_; }

private:
    QImage image_;
    // The last picture handed out, reused once nobody shows it any more.
    QImage spare_;
    TextCursor cursor_;
    std::vector<PrintedText> printed_;
    int16_t iRowX = 0;
};

// The hit-location rows of one chart letter ('A'..'C') and shield 1..6, as
// (percentage, system name); empty for anything else.
struct ChartRow {
    int percent;
    const char* system;
};
std::vector<ChartRow> damageChartRows(char letter, int shield);
