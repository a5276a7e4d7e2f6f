#pragma once
// dlgPrepareToAllocate, the BEGIN TURN card shown before a human ship's power
// allocation (byAllocShip): the captain and the ship, and OK. Esc opens the
// options screen while the card itself has the focus. The caller plays the
// closing click.
#include <QLabel>

#include "app/kit/modal_screen.h"

class Game;
class QPushButton;

class BeginTurnCard : public ModalScreen {
    Q_OBJECT
public:
    explicit BeginTurnCard(Game& g, QWidget* parent = nullptr);

    QLabel *labTitle, *labCaptName, *labShipName, *labPrompt;
    QPushButton* cmdOk;

protected:
    void keyDown(int keyCode, int shiftMask) override;
    void paintBackdrop(QPainter& p) override;
    void paintEvent(QPaintEvent* e) override;

private:
    Game& g_;
};
