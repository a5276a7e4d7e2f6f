#pragma once
// The sensors report (dlgScannersReport): the ship-status page of one ship as
// the viewer (byScannerShip) knows it through its sensors. Each group of values
// shows only where the viewer's knowledge covers it, else the last value it
// learnt or "UNKNOWN". PREVIOUS and NEXT page through the other ships in play;
// SET AS SENSOR TARGET makes the shown ship the viewer's sensor target.
#include <QPushButton>
#include <cstdint>
#include <memory>

#include "app/screens/status_report.h"
#include "app/kit/widgets.h"

class KeyPreview;

class SensorsReportScreen : public StatusPage {
    Q_OBJECT
public:
    SensorsReportScreen(Game& g, const PictureStore* pictures, QWidget* parent = nullptr);

    // Shows the report for byScannerShip modally; returns when it hides.
    void run();
    // The shown ship becomes the viewer's sensor target again and the page is filled.
    void Activate();
    // Fills the whole page for the shown ship as the viewer sees it.
    void SetupScreen();

    uint8_t shownShip() const { return byScannerTargetShip; }
    // The face colour of the target button.
    QColor targetIndicatorColour() const;

    WrapButton* cmdTargetIndicator;
    QPushButton *cmdPrevious, *cmdNext, *cmdDone;

private:
    uint8_t viewer() const;
    void onSetTarget();
    void step(int direction);
    void onDone();
    bool previewKey(int keyCode);
    void setIndicator(const QString& caption, const QColor& face, bool enabled);

    uint8_t byScannerTargetShip = 0;
    KeyPreview* preview_;
};
