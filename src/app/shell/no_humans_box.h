#pragma once
// dlgNoHumansLeft: every human ship is gone; END GAME or OBSERVE the rest.
#include <QLabel>

#include "app/kit/modal_screen.h"
#include "app/kit/widgets.h"
#include "app/shell/shell_env.h"
#include "game/services.h"

class NoHumansBox : public ModalScreen {
    Q_OBJECT
public:
    explicit NoHumansBox(ShellEnv& env, QWidget* parent = nullptr);

    NoHumansChoice choice() const { return choice_; }

    QLabel *Label1[2], *labVictor;
    LabelButton *cmdNegative, *cmdAffirm;

protected:
    void finishing(int result) override;
    void closeRequested() override {}  // the player must choose
    void paintBackdrop(QPainter& p) override;
    void paintEvent(QPaintEvent* e) override;

private:
    ShellEnv& env_;
    NoHumansChoice choice_ = NoHumansChoice::EndGame;
    QPixmap buttonPicture_;
};
