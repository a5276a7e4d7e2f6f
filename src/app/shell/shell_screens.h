#pragma once
// The Qt side of the core's screens: the shell's own screens (options,
// controllers, the no-humans-left box, message boxes) and, for every other
// screen, the turn screens given to it.
#include <QPointer>
#include <vector>

#include "app/shell/shell_env.h"

class BackgroundWindow;
class ModalScreen;
#include "shell/services.h"

class ShellScreens : public IScreens {
public:
    // `turnScreens` answers the turn screens and reports; null leaves them quiet.
    ShellScreens(ShellEnv& env, IScreens* turnScreens = nullptr) : env_(env), turn_(turnScreens) {}
    void setTurnScreens(IScreens* s) { turn_ = s; }
    // The window behind every screen, once the program has one.
    void setBackground(BackgroundWindow* b) { background_ = b; }

    void MessageBox(const std::string& text, const std::string& title = "") override;
    bool ConfirmOkCancel(const std::string& text, const std::string& title) override;
    void Options() override;
    void ControllerScreen() override;
    NoHumansChoice NoHumansLeft() override;
    void ShowBackground() override;
    void RefreshBackground() override;

    void FireOutput(const FireOutputLabels& labels) override;
    void HumanAnnounceFire() override;
    void BeginTurnCard() override;
    void PowerDistribution() override { t().PowerDistribution(); }
    void MovementInterface() override;
    void ShipLog() override { t().ShipLog(); }
    void StatusReport() override { t().StatusReport(); }
    void ScannersReport() override { t().ScannersReport(); }
    void TacticalReport() override { t().TacticalReport(); }
    void Repair() override { t().Repair(); }
    void Charts() override { t().Charts(); }
    void Cheat() override { t().Cheat(); }
    void EndGameLogs() override { t().EndGameLogs(); }
    // The calling dialog is the innermost running screen.
    void HideCaller() override;
    void ShowCallerAgain() override;

private:
    IScreens& t() { return turn_ ? *turn_ : quiet_; }
    ShellEnv& env_;
    IScreens* turn_;
    BackgroundWindow* background_ = nullptr;
    IScreens quiet_;
    std::vector<QPointer<ModalScreen>> hiddenCallers_;
};
