#pragma once
// frmSetControllers: one row per ship of a PLAY game to give the ship to a
// human or to the computer and to edit the ship's and captain's names.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <vector>

#include "app/kit/modal_screen.h"
#include "app/shell/shell_env.h"

class ControllerScreen : public ModalScreen {
    Q_OBJECT
public:
    explicit ControllerScreen(ShellEnv& env, QWidget* parent = nullptr);

    static const QColor kChosen;    // &HC0FFFF
    static const QColor kUnchosen;  // &H39828C

    std::vector<QLabel*> labNumber, labClassName;
    std::vector<QPushButton*> cmdComputer, cmdHuman;
    std::vector<QLineEdit*> tbShipName, tbCaptName;
    QPushButton* cmdConfirm;

protected:
    void keyDown(int keyCode, int shiftMask) override;
    void finishing(int result) override;

private:
    void setController(int ship, uint8_t controller);
    void onDone();

    ShellEnv& env_;
};
