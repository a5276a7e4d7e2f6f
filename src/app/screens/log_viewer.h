#pragma once
// The ship's log viewer (dlgLog): one ship's log, newest entry first, each line
// coloured by its tag and shown without it, under the ship's name, class,
// captain rating and crew efficiency. The bar and the mouse wheel scroll it.
// From the end-of-game screen it opens in a browsing layout whose PREVIOUS and
// NEXT step through every ship and whose VIEW SHIP STATUS opens the status report.
#include <QColor>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <cstdint>
#include <vector>

#include "app/kit/modal_screen.h"
#include "app/kit/mouse_wheel.h"

class Game;
class KeyPreview;
class ShapeBox;

// The log area: lines of text in their colours, cut at the area's edges.
class LogArea : public QWidget {
    Q_OBJECT
public:
    struct Line {
        QString text;
        QColor colour;
    };
    explicit LogArea(QWidget* parent);
    void setLines(std::vector<Line> lines);
    const std::vector<Line>& lines() const { return lines_; }
    // Height of one line.
    int lineHeight() const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    std::vector<Line> lines_;
};

class LogViewerScreen : public ModalScreen, public MouseWheelReceiver {
    Q_OBJECT
public:
    explicit LogViewerScreen(Game& g, QWidget* parent = nullptr);
    ~LogViewerScreen() override;

    // Shows the log of dlgLog_LogShipID modally with DONE alone; returns when it hides.
    void run();
    // The end-of-game layout: VIEW SHIP STATUS, PREVIOUS and NEXT shown and DONE
    // narrowed while it runs; the usual layout again afterwards.
    void runBrowsing();

    // Each time the viewer becomes active: the wheel comes here and the view goes
    // to the newest entry.
    void Activate();
    void Deactivate();

    void MouseWheel(int32_t MouseKeys, int32_t Rotation, int32_t Xpos, int32_t Ypos) override;

    int16_t topEntry() const { return iTopEntry; }
    // The colour of a log line's tag ("[DAMA]" ...); green for any other.
    static QColor tagColour(const QString& tag);
    // A log line as shown: its prefix, two blanks and the text after its tag.
    static QString shownText(const std::string& entry);

    QLabel *Label6, *ShipNameLabel, *ShipClassLabel, *labCaptainAndCrew;
    LogArea* picOutputWindow;
    QScrollBar* VScroll1;
    QPushButton *cmdDone, *cmdViewShipStatus, *cmdPreviousShip, *cmdNextShip;

protected:
    void finishing(int result) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void subDrawLog();
    void setUpBar();
    int16_t newestEntry() const;
    bool previewKey(int keyCode);
    void onDone();
    void onNext();
    void onPrevious();
    void onViewShipStatus();
    void onBar(int value);

    Game& g_;
    int16_t iTopEntry = 0;
    KeyPreview* preview_;
};
