#pragma once
// The rules-charts card (frmCharts): the firing chart, the moves per phase, the
// bridge hit effects and one of the three damage charts at a time. It keeps the
// chosen damage chart between openings.
#include <QLabel>
#include <QPushButton>
#include <array>

#include "app/kit/modal_screen.h"
#include "app/kit/widgets.h"

class Game;
class KeyPreview;

namespace charts {

// What the card's cells say.
// The firing chart's chance to hit for chart 1..25 (A..Y) at range 1..24: "80%", or "" out of reach.
QString firingChartCell(int chart, int range);
// The moves in phase 1..5 for a speed of 1..15: "1".."3" or "NONE".
QString movesPerPhaseCell(int movesForTurn, int phase);
// The system a hit reaches on damage chart 1..3 (A..C) through shield 1..6 with die roll 1..10.
QString damageChartCell(int chart, int shield, int roll);
// The bridge hit effect of die roll 1..10.
QString bridgeHitCell(int roll);

// The card's pictures.
QImage drawFiringChart(const QSize& size);
QImage drawMovesPerPhase(const QSize& size);
QImage drawBridgeHits(const QSize& size);
QImage drawDamageChart(int chart, const QSize& size);

}  // namespace charts

class ChartsScreen : public ModalScreen {
    Q_OBJECT
public:
    explicit ChartsScreen(Game& g, QWidget* parent = nullptr);

    // Shows the card modally; returns when it hides.
    void run();
    // The damage chart shown: 1 A, 2 B, 3 C.
    int shownDamageChart() const;

    QLabel *Label4, *Label2, *Label3, *labDamageChartHeader;
    QLabel *Picture3, *Picture1, *Picture2;
    std::array<QLabel*, 3> picDamageChart{};  // A, B, C
    std::array<QPushButton*, 3> cmdDamageChart{};
    LabelButton* imgDoneButton;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void showChart(int chart);
    bool previewKey(int keyCode);

    Game& g_;
    KeyPreview* preview_;
};
