#pragma once
// dlgOptions: the options as check boxes and number fields; APPLY CHANGES
// stores them, CANCEL reloads the stored ones, RESET DEFAULTS restores the
// defaults without storing, CHANGE BACKDROP picks a backdrop picture, EXIT GAME
// ends the program after a confirmation.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/kit/modal_screen.h"
#include "app/shell/shell_env.h"

class OptionsScreen : public ModalScreen {
    Q_OBJECT
public:
    explicit OptionsScreen(ShellEnv& env, QWidget* parent = nullptr);

    void subShowOptions();
    void subApplyOptions();

    QCheckBox *chkStackingAllowed, *chkEnableSkillPhase, *chkProportionalCasualties, *chkThreePhases;
    QLineEdit *txtStandardPause, *txtSlideSpeed;
    QCheckBox *chkBackdropEnabled, *chkPieceSlide, *chkShowHexes, *chkShowShipNames, *chkShowMoves,
        *chkShowWeaponAnimations, *chkShowFireOutput, *chkShowStatus;
    QPushButton* cmdBackdrop;
    QLabel* labBackdropFileName;
    QPushButton *cmdResetDefaults, *cmdDone, *Command1, *cmdExitGame;
    // Never shown.
    QCheckBox *chkAttackerSpeed, *chkDefenderSpeed, *chkVerboseDamage;
    QLineEdit* txtDamageOutputPause;

    // The slide-speed field's check when it loses the focus: 1..5.
    void validateSlideSpeed();
    // The standard-pause field's check when it loses the focus: a text that is
    // not a pause a load would keep gives back the value in force.
    void validateStandardPause();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeRequested() override;

private:
    void onApply();
    void onCancel();
    void onResetDefaults();
    void onChangeBackdrop();
    void onExitGame();

    ShellEnv& env_;
};
