#pragma once
// dlgOptions: the options as check boxes and number fields; APPLY CHANGES
// stores them, CANCEL reloads the stored ones (the settings store keeps a value
// it could not write for the rest of the run), RESET DEFAULTS restores the
// defaults without storing, CHANGE BACKDROP picks a backdrop picture, EXIT GAME
// ends the program after a confirmation.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

#include "app/kit/modal_screen.h"
#include "app/shell/shell_env.h"

class OptionsScreen : public ModalScreen {
    Q_OBJECT
public:
    explicit OptionsScreen(ShellEnv& env, QWidget* parent = nullptr);

    void subShowOptions();
    // Takes the controls into the options; a number field whose text is not a
    // whole number of its range keeps its option, and the returned sentences
    // name each such field with its range.
    QStringList subApplyOptions();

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

    // The slide-speed field's check when it loses the focus: a number below 1
    // becomes 1, above 5 becomes 5; other text stays for APPLY CHANGES to name.
    void validateSlideSpeed();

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
