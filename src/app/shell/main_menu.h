#pragma once
// dlgMainSwitchboard: the main menu. It returns when BEGIN GAME has chosen a
// scenario or EXIT ends the program; the builders and the options return to it.
#include <QLabel>
#include <QPushButton>
#include <QStringList>

#include "app/kit/modal_screen.h"
#include "app/shell/shell_env.h"

// The menu's picture: the start-up picture, or a drawn one when there is none.
class StartupPicture : public QWidget {
public:
    using QWidget::QWidget;
    void setPicture(const QPixmap& p) { picture_ = p; update(); }
    const QPixmap& picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QPixmap picture_;
};

class MainMenu : public ModalScreen {
    Q_OBJECT
public:
    enum Result { kBeginGame = 1, kExit = 2 };

    explicit MainMenu(ShellEnv& env, QWidget* parent = nullptr);

    // The start-up pictures offered (File1) and the one chosen.
    QStringList File1;
    QString chosenPicture;

    StartupPicture* imgMain;
    QPushButton *cmdOpenShipBuilder, *cmdOpenScenarioBuilder, *cmdOptions, *cmdExit, *cmdBeginGame;

protected:
    void closeRequested() override;

private:
    void onBeginGame();
    void onExit();

    ShellEnv& env_;
};
