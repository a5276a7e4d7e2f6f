#pragma once
// The full-screen ship-status page (StatusPage) that the status report and the
// sensors report share: names, crew, superstructure and engine meters, the
// five systems, movement, the beam and torpedo tables and the shield diagram,
// all filled by the status painters. The status report (dlgStatusReport2)
// shows byStatusReportShip as its own crew sees it.
#include <QLabel>
#include <QPushButton>
#include <cstdint>

#include "app/kit/modal_screen.h"
#include "app/screens/status_painters.h"

class Game;
class PictureStore;

class StatusPage : public ModalScreen {
    Q_OBJECT
public:
    // `header` and `headerPlace`: the page's title; `note` and `notePlace`: the small
    // caption in the shield panel.
    StatusPage(Game& g, const PictureStore* pictures, const QString& header, const QRect& headerPlace,
               const QString& note, const QRect& notePlace, QWidget* parent = nullptr);

    StatusControls& controls() { return c_; }
    PrintSurface& surface() { return surface_; }

    QLabel* labScreenHeader;
    // The facing numbers 1..6 on the shield diagram.
    std::array<QLabel*, 6> labShieldHexNum{};

    // The shield diagram behind the shield labels (300 x 309).
    static QImage shieldDiagram();

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    // Places the 1024 x 768 page in the middle of the display.
    void centreOnDisplay();
    // The font of the printed tables.
    static QFont screenFont();

    Game& g_;
    StatusControls c_;
    PrintSurface surface_;
};

class StatusReportScreen : public StatusPage {
    Q_OBJECT
public:
    StatusReportScreen(Game& g, const PictureStore* pictures, QWidget* parent = nullptr);

    // Shows the report for byStatusReportShip modally; returns when it hides.
    void run();
    // Fills the page for byStatusReportShip (every time the report becomes active).
    void Activate();

    QPushButton* cmdConfirm;

protected:
    void keyDown(int keyCode, int shiftMask) override;

private:
    void onDone();
};
