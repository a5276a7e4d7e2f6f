#pragma once
// dlgEndGameOutput: names the winner, shows every ship's log, and returns to
// the main menu (bReturnToMenu True) or, closed any other way, ends the program.
#include <QLabel>
#include <QPushButton>

#include "app/kit/modal_screen.h"
#include "app/shell/shell_env.h"

class EndGameScreen : public ModalScreen {
    Q_OBJECT
public:
    explicit EndGameScreen(ShellEnv& env, QWidget* parent = nullptr);

    QLabel* labVictor;
    QPushButton *cmdViewLogs, *cmdMainMenu;

protected:
    void finishing(int result) override;

private:
    void onViewLogs();
    void onMainMenu();

    ShellEnv& env_;
};
