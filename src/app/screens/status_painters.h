#pragma once
// modFormsShared: what the ship-status screens share. The bottom-right placing
// of the small map-phase dialogs, and the painters of the ship-status layout:
// the header (names, ship picture, ratios, weapon-table heads), the crew,
// superstructure and engine meters, the shield values, the five system boxes,
// and the weapon rows, status words and weapon-type legend printed on the
// screen's surface.
//
// A painter reads one ship and writes captions, colours and visibility of the
// controls a screen hands it in StatusControls, or prints on the screen's
// PrintSurface. A control the screen does not offer (null) is left alone.
// Labels given to the painters take their text colour from their palette
// (setForeColour); give them no style sheet with a colour.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QLineF>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/display/text_cursor.h"

class Game;
class PictureStore;
class QPainter;

// A rectangle or rounded box: a frame (border only) or a filled box. It lets
// the mouse through to what lies under it.
class ShapeBox : public QWidget {
    Q_OBJECT
public:
    // `fill` invalid: no fill; `borderWidth` 0: no border.
    ShapeBox(QWidget* parent, const QRect& place, const QColor& fill, const QColor& border = QColor(),
             int borderWidth = 0, int radius = 0);
    QColor fillColour() const { return fill_; }
    void setFillColour(const QColor& c);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QColor fill_, border_;
    int borderWidth_, radius_;
};

// A label whose caption is a run of "|" bars, drawn as evenly spaced bars in
// the label's text colour, `pitch` pixels apart.
class MeterLabel : public QLabel {
    Q_OBJECT
public:
    MeterLabel(QWidget* parent, const QRect& place, double pitch);
    int bars() const { return static_cast<int>(text().count('|')); }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    double pitch_;
};

// A picture that leaves out its black pixels and takes the picture's size.
// It keeps its position to the half pixel, so re-centring never drifts.
class TransPicture : public QWidget {
    Q_OBJECT
public:
    TransPicture(QWidget* parent, double left, double top, int width, int height);
    void setPicture(const QImage& picture);
    const QImage& picture() const { return picture_; }
    double exactLeft() const { return left_; }
    double exactTop() const { return top_; }
    void setExactPos(double left, double top);
    // The centre in the parent's pixels.
    double centreX() const { return left_ + width() / 2.0; }
    double centreY() const { return top_ + height() / 2.0; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QImage picture_;
    double left_, top_;
};

// A screen's drawing surface: lines and printed text, kept as an image the
// screen paints under its controls, and recorded for reading back.
class PrintSurface {
public:
    explicit PrintSurface(int width = 1024, int height = 768);
    PrintSurface(const PrintSurface&) = delete;
    PrintSurface& operator=(const PrintSurface&) = delete;

    // Clears everything drawn and printed; the position goes to (0, 0).
    void Cls();

    QColor ForeColor = QColor(255, 255, 192);
    double CurrentX() const { return cursor_.x; }
    double CurrentY() const { return cursor_.y; }
    void setPos(double x, double y);
    void setFont(const QFont& f) { cursor_.setFont(f); }
    const QFont& font() const { return cursor_.font(); }

    // A line from (x1, y1) to (x2, y2) in the pen colour; the position moves to its end.
    void Line(double x1, double y1, double x2, double y2);
    // Prints at the position in the pen colour; the position moves to the text's end.
    void Print(const QString& text);
    // Prints like Print, fitted into `width` pixels (widgets::fitText): a
    // `whole` text only gets smaller, any other may also be cut at the end.
    // The font stays as it was.
    void PrintFitted(const QString& text, double width, bool whole = false);
    // The whole text of a cut print under `point`; empty when none.
    QString cutTextAt(const QPointF& point) const;
    // A number printed on its own: " 5 ", "-5 ".
    void PrintNumber(long long v) { Print(TextCursor::number(v)); }
    // Ends the line: x = 0, one line of the current font down.
    void NewLine();

    struct DrawnLine {
        QLineF line;
        QColor colour;
    };
    const QImage& image() const { return image_; }
    const std::vector<PrintedText>& printed() const { return printed_; }
    const std::vector<DrawnLine>& lines() const { return lines_; }
    // The printed texts whose top-left lies at (x, y), to the pixel.
    std::vector<PrintedText> printedAt(double x, double y) const;

private:
    QImage image_;
    TextCursor cursor_;
    std::vector<PrintedText> printed_;
    std::vector<DrawnLine> lines_;
};

// The controls of a ship-status screen, by the names the painters use.
struct StatusControls {
    PrintSurface* surface = nullptr;
    const PictureStore* pictures = nullptr;  // the ship sprites; null: read from the picture folder

    QLabel *labCrewMeter = nullptr, *labHullMeter = nullptr, *labEnginesMeter = nullptr;
    QLabel *labCrewMeterBackground = nullptr, *labSuperstructureMeterBackground = nullptr,
           *labEngineMeterBackground = nullptr;
    QLabel *ShipNameLabel = nullptr, *ShipClassLabel = nullptr;
    TransPicture* imgShieldBoxShip = nullptr;
    QLabel *MovementLabel = nullptr, *MoveRatioLabel = nullptr, *labMovementMeter = nullptr,
           *ShieldRatioLabel = nullptr, *labShield_MaxPower = nullptr, *labShield_MaxPoints = nullptr;
    QLabel *labHeader_Torpedoes = nullptr, *labHeader_TorpPwr = nullptr, *labTorpType_Name = nullptr,
           *labTorpType_FC = nullptr, *labTorpType_PR = nullptr, *labTorpType_Damage = nullptr;
    QLabel *labHeader_TorpType = nullptr, *labHeader_TorpArc = nullptr, *labHeader_TorpStatus = nullptr;
    QLabel *labBeamsHeader = nullptr, *labHeader_BeamMax = nullptr, *labBeamType_Name = nullptr,
           *labBeamType_FC = nullptr, *labBeamType_MaxPwr = nullptr, *labBeamType_DamageMods = nullptr;
    QLabel *labHeader_BeamType = nullptr, *labHeader_BeamArc = nullptr, *labHeader_BeamStatus = nullptr;
    ShapeBox *shpBox_Beam = nullptr, *shpBox_Torp = nullptr;
    ShapeBox *shpSensors = nullptr, *shpCommunications = nullptr, *shpSPG = nullptr, *shpWPG = nullptr,
             *shpMPC = nullptr;
    QLabel* CurCrewLabel = nullptr;
    QLabel *CurHullLabel = nullptr, *MaxHullLabel = nullptr, *labHullPercent = nullptr;
    QLabel *CurPwrLabel = nullptr, *MaxPwrLabel = nullptr, *labEnginesPercent = nullptr;
    std::array<QLabel*, 6> ShieldLabel{}, labShieldStatus{};

    // Where the printed texts of the beam and torpedo rows must end, when
    // controls lie in the rows; 0: at the inner edge of the table's frame.
    int beamRowsRight = 0, torpRowsRight = 0;
};

namespace modFormsShared {

// Pixel y of weapon row 0 on the screen being painted; row i lies 20 x i below.
// Every screen sets it before its row painters run.
extern int16_t iWeaponRowTop;
// Size of the ship picture just before the header loads a new one.
extern int16_t iShieldBoxShipWidth, iShieldBoxShipHeight;

// The status colours.
QColor green();       // &HFF00
QColor yellow();      // &HFFFF
QColor orange();      // &H1E8EFF
QColor red();         // &HFF
QColor grey();        // &H808080
QColor paleYellow();  // &HC0FFFF

// Puts a borderless dialog flush into the bottom-right corner of the display.
void subPlaceFormBottomRight(const Game& g, QWidget* screen);

void subSetupStatusHeader(const Game& g, StatusControls& c, uint8_t shipID);
void subPrintMountedWeaponTypes(const Game& g, StatusControls& c, uint8_t shipID);
void subPrintBeamRows(const Game& g, StatusControls& c, uint8_t shipID);
void subPrintBeamStatus(const Game& g, StatusControls& c, uint8_t shipID);
void subPrintTorpRows(const Game& g, StatusControls& c, uint8_t shipID);
void subPrintTorpStatus(const Game& g, StatusControls& c, uint8_t shipID);
// One weapon status word at the surface's position, fitted into `width`
// pixels when `width` is above 0; the pen is pale yellow afterwards.
void subPrintStatusWord(PrintSurface& surface, uint8_t status, double width = 0);
// The fill of a working system by its times-hit counter (&HBBGGRR).
int32_t fnSystemColorByTimesHit(uint8_t byTimesHit);
void subColorSystemShapes(const Game& g, StatusControls& c, uint8_t shipID);
void subUpdateCrewMeter(const Game& g, StatusControls& c, uint8_t shipID);
void subUpdateHullMeter(const Game& g, StatusControls& c, uint8_t shipID);
void subUpdateEnginesMeter(const Game& g, StatusControls& c, uint8_t shipID);
void subUpdateShieldLabels(const Game& g, StatusControls& c, uint8_t shipID);

// ---- Helpers for the screens that offer these controls -------------------------

// The room in pixels of a weapon-table or legend column whose head is
// `column`: up to the next column of its table (less a small gap), or to the
// end of the table's rows. 0 for a control that heads no column.
double columnRoom(const StatusControls& c, const QLabel* column);
// Prints `text` at the left of `column` on pixel row `y`, fitted to the
// column's room; `whole` texts are never cut.
void printInColumn(StatusControls& c, const QLabel* column, int y, const QString& text, bool whole);
// Shows the whole text of a cut print as the tooltip of `screen`; true when
// `e` was a tooltip request and was answered.
bool surfaceToolTip(const PrintSurface& surface, QWidget* screen, QEvent* e);

// n "|" characters (none for n <= 0).
QString bars(int n);
// The arc letters of an arc code: "F", "P", "S", "A" for bits 2, 1, 4, 8.
QString arcLetters(uint8_t arc);
// The upper-case letter of a firing chart (1 "A" .. 26 "Z"); "?" for any other number.
QString chartLetter(int chart);
// A label's text colour (its palette's window text).
void setForeColour(QLabel* l, const QColor& c);
QColor foreColour(const QLabel* l);
// A label at `place` in `colour` and `font`; transparent, or on black when
// `onBlack`. A one-line text is drawn fitted to the label's width (FitLabel).
QLabel* makeLabel(QWidget* parent, const QString& text, const QRect& place, const QColor& colour, const QFont& font,
                  Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop, bool onBlack = false);
// The ship's sprite for facing 2 (bow up): from the store, else from the picture
// folder (the ship's own, then the generic one), else a drawn stand-in.
QImage shipSprite(const Game& g, const PictureStore* store, uint8_t shipID);
// The full-screen pages' backdrop: black with a rounded steel frame along the edges.
void paintScreenFrame(QPainter& p, const QRect& area);

}  // namespace modFormsShared
