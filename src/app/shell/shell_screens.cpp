/*
 * Implements IScreens for the Qt shell. Each report goes to the turn screens when they are set,
 * and otherwise to the shell's own report screen, made on first use and kept. Power, repair, helm,
 * the begin-turn card and the shell's own boxes are built on the stack for each call and run
 * modally. Message and confirm boxes move the background's loading caption aside while they are
 * up. HideCaller and ShowCallerAgain share a stack of hidden dialogs, so every hide must be
 * matched by one show in reverse order.
 */
#include "app/shell/shell_screens.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>

#include "app/screens/charts_screen.h"
#include "app/kit/widgets.h"
#include "game/game.h"
#include "app/screens/cheat_viewer.h"
#include "app/screens/log_viewer.h"
#include "app/screens/sensors_report.h"
#include "app/screens/status_report.h"
#include "app/shell/background_window.h"
#include "app/shell/controller_screen.h"
#include "app/shell/no_humans_box.h"
#include "app/shell/options_screen.h"
#include "app/services/qt_pacer.h"
#include "app/display/tactical_report.h"
#include "app/screens/begin_turn_card.h"
#include "app/screens/fire_dialogs.h"
#include "app/screens/helm.h"
#include "app/kit/modal_screen.h"
#include "app/screens/power_screen.h"
#include "app/screens/repair_screen.h"

ShellScreens::ShellScreens(ShellEnv& env, IScreens* turnScreens) : env_(env), turn_(turnScreens) {}

ShellScreens::~ShellScreens() = default;

StatusReportScreen& ShellScreens::statusReport() {
    // The report is built once, from pictures_ as it stands at the first call.
    if (!statusReport_) statusReport_ = std::make_unique<StatusReportScreen>(env_.g, pictures_);
    return *statusReport_;
}

SensorsReportScreen& ShellScreens::sensorsReport() {
    if (!sensorsReport_) sensorsReport_ = std::make_unique<SensorsReportScreen>(env_.g, pictures_);
    return *sensorsReport_;
}

LogViewerScreen& ShellScreens::logViewer() {
    if (!logViewer_) logViewer_ = std::make_unique<LogViewerScreen>(env_.g);
    return *logViewer_;
}

ChartsScreen& ShellScreens::charts() {
    if (!charts_) charts_ = std::make_unique<ChartsScreen>(env_.g);
    return *charts_;
}

// The reports: the turn screens given to the shell answer them when there are
// any; else the shell's own.
void ShellScreens::StatusReport() {
    // The forwarding is chosen at each call, so setTurnScreens takes effect on the next report.
    if (turn_) return turn_->StatusReport();
    statusReport().run();
}

void ShellScreens::ScannersReport() {
    if (turn_) return turn_->ScannersReport();
    sensorsReport().run();
}

void ShellScreens::ShipLog() {
    if (turn_) return turn_->ShipLog();
    logViewer().run();
}

void ShellScreens::EndGameLogs() {
    if (turn_) return turn_->EndGameLogs();
    logViewer().runBrowsing();
}

void ShellScreens::Charts() {
    if (turn_) return turn_->Charts();
    charts().run();
}

void ShellScreens::TacticalReport() {
    if (turn_) return turn_->TacticalReport();
    // Without a picture store the tactical report is not opened at all.
    if (!pictures_) return;
    ::TacticalReport report(env_.g, *pictures_);
    report.run();
}

void ShellScreens::Cheat() {
    if (turn_) return turn_->Cheat();
    CheatViewer viewer(env_.g);
    viewer.run();
}

namespace {
// A box opened while a game is set up would stand over the "LOADING..."
// caption and leave a cut strip of it: the caption steps aside while the box
// is up and comes back after it.
class CaptionAside {
public:
    // shown_ is true only when there is a background and its caption is visible; otherwise the
    // guard does nothing, now or on destruction.
    explicit CaptionAside(BackgroundWindow* b) : b_(b), shown_(b && b->labLoading->isVisible()) {
        if (!shown_) return;
        b_->setLoadingVisible(false);
        b_->repaint();  // gone from the screen before the box opens
    }
    ~CaptionAside() {
        // b_ is a QPointer, so if the background is destroyed while the box is up, the caption is
        // not touched.
        if (shown_ && b_) b_->setLoadingVisible(true);
    }
    CaptionAside(const CaptionAside&) = delete;
    CaptionAside& operator=(const CaptionAside&) = delete;

private:
    QPointer<BackgroundWindow> b_;
    bool shown_;
};
}  // namespace

void ShellScreens::MessageBox(const std::string& text) {
    // The guard lives until the return, so the caption comes back only after the box has closed.
    CaptionAside aside(background_);
    env_.dialogs.message(QString::fromStdString(text), kAppTitle);
}

bool ShellScreens::ConfirmOkCancel(const std::string& text, const std::string& title) {
    CaptionAside aside(background_);
    return env_.dialogs.confirmOkCancel(QString::fromStdString(text), QString::fromStdString(title));
}

void ShellScreens::setBackground(BackgroundWindow* b) {
    background_ = b;
    if (!b) return;
    // The lambda holds this, and its result is whatever takeCloseAsLeave decides for the game.
    b->closeRequest = [this] { return QtPacer::takeCloseAsLeave(env_.g); };
}

void ShellScreens::Options() {
    OptionsScreen screen(env_);
    screen.exec();
    // A request to leave made before or while the screen was up is answered.
    QtPacer::clearLeaveRequest();
}

void ShellScreens::ControllerScreen() {
    ::ControllerScreen screen(env_);
    screen.exec();
}

NoHumansChoice ShellScreens::NoHumansLeft() {
    NoHumansBox box(env_);
    box.exec();
    return box.choice();
}

void ShellScreens::ShowBackground() {
    // A background that is already visible is left alone, so repeated calls do not show it again.
    if (background_ && !background_->isVisible()) background_->showFullScreen();
}

void ShellScreens::RefreshBackground() {
    if (!background_) return;
    background_->repaint();
    // Pending events are handled, but clicks and keys wait, so the redraw reaches the screen while
    // setup or play runs on.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ShellScreens::FireOutput(const FireOutputLabels& labels) { fireDialogs::runFireOutput(env_.g, labels); }

void ShellScreens::HumanAnnounceFire() { fireDialogs::runHumanAnnounceFire(env_.g); }

void ShellScreens::BeginTurnCard() {
    ::BeginTurnCard card(env_.g);
    card.exec();
}

void ShellScreens::PowerDistribution() {
    PowerScreen screen(env_.g, pictures_);
    screen.exec();
}

void ShellScreens::Repair() {
    RepairScreen screen(env_.g);
    screen.exec();
}

void ShellScreens::MovementInterface() {
    Helm helm(env_.g);
    helm.exec();
}

void ShellScreens::HideCaller() {
    const auto running = ModalScreen::running();
    // The innermost running screen is the last entry of ModalScreen::running().
    ModalScreen* caller = running.isEmpty() ? nullptr : running.last();
    // A null is pushed as well when no screen is running, so each HideCaller still pairs with one
    // ShowCallerAgain.
    hiddenCallers_.emplace_back(caller);
    if (caller) caller->hide();
}

void ShellScreens::ShowCallerAgain() {
    if (hiddenCallers_.empty()) return;
    QPointer<ModalScreen> caller = hiddenCallers_.back();
    hiddenCallers_.pop_back();
    // A caller deleted (the QPointer is null) or no longer running meanwhile is not shown again.
    if (!caller || !caller->isRunning()) return;
    caller->show();
    // Raising is skipped on the offscreen platform.
    if (QGuiApplication::platformName() != "offscreen") caller->raise();
    caller->activateWindow();
}
