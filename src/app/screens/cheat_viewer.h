#pragma once
// The debug ship viewer (dlgCheat): one ship's raw state as lines of text,
// one ship per page; Prev and Next step through the used slots without
// wrapping. Each opening starts at ship 0.
#include <QColor>
#include <QPushButton>
#include <QString>
#include <cstdint>
#include <vector>

#include "app/kit/modal_screen.h"

class Game;

class CheatViewer : public ModalScreen {
    Q_OBJECT
public:
    explicit CheatViewer(Game& g, QWidget* parent = nullptr);

    // Shows the viewer modally; returns when it closes.
    void run();

    // One line: its text and, when set, a second text at the next print column
    // (columns every 14 character widths).
    struct Line {
        QString text;
        QColor colour;
        QString nextColumn;
    };
    const std::vector<Line>& lines() const { return lines_; }
    uint8_t cheatShip() const { return byCheatShip; }

    QPushButton *cmdPrev, *cmdNext, *cmdDone;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    // Writes the page of the ship on show.
    void subDraw();

    Game& g_;
    uint8_t byCheatShip = 0;
    std::vector<Line> lines_;
    QColor textColour_ = Qt::white;  // what the last page left
};
