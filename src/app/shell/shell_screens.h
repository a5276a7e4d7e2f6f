#pragma once
// The Qt side of the core's screens: the shell's own screens (options,
// controllers, the no-humans-left box, message boxes) and, for every other
// screen, the turn screens given to it.
#include <QPointer>
#include <memory>
#include <vector>

#include "app/shell/shell_env.h"

class BackgroundWindow;
class ModalScreen;
class ChartsScreen;
class LogViewerScreen;
class PictureStore;
class SensorsReportScreen;
class StatusReportScreen;
#include "game/services.h"

class ShellScreens : public IScreens {
public:
    // `turnScreens` answers the turn screens and reports; null leaves the turn screens
    // quiet and shows the shell's own reports.
    ShellScreens(ShellEnv& env, IScreens* turnScreens = nullptr);
    ~ShellScreens() override;
    void setTurnScreens(IScreens* s) { turn_ = s; }
    // The window behind every screen, once the program has one.
    // A close request on it during a battle asks for the options, as Esc does.
    void setBackground(BackgroundWindow* b);
    // The ship sprites the status pages show; without them the pages read the picture folder.
    void setPictures(PictureStore* p) { pictures_ = p; }

    // The reports, made on first use and kept between openings.
    StatusReportScreen& statusReport();
    SensorsReportScreen& sensorsReport();
    LogViewerScreen& logViewer();
    ChartsScreen& charts();

    void MessageBox(const std::string& text) override;
    bool ConfirmOkCancel(const std::string& text, const std::string& title) override;
    void Options() override;
    void ControllerScreen() override;
    NoHumansChoice NoHumansLeft() override;
    void ShowBackground() override;
    void RefreshBackground() override;

    void FireOutput(const FireOutputLabels& labels) override;
    void HumanAnnounceFire() override;
    void BeginTurnCard() override;
    void PowerDistribution() override;
    void MovementInterface() override;
    void ShipLog() override;
    void StatusReport() override;
    void ScannersReport() override;
    void TacticalReport() override;
    void Repair() override;
    void Charts() override;
    void Cheat() override;
    void EndGameLogs() override;
    // The calling dialog is the innermost running screen.
    void HideCaller() override;
    void ShowCallerAgain() override;

private:
    IScreens& t() { return turn_ ? *turn_ : quiet_; }
    ShellEnv& env_;
    IScreens* turn_;
    BackgroundWindow* background_ = nullptr;
    PictureStore* pictures_ = nullptr;
    IScreens quiet_;
    std::vector<QPointer<ModalScreen>> hiddenCallers_;
    std::unique_ptr<StatusReportScreen> statusReport_;
    std::unique_ptr<SensorsReportScreen> sensorsReport_;
    std::unique_ptr<LogViewerScreen> logViewer_;
    std::unique_ptr<ChartsScreen> charts_;
};
