#include "app/shell/shell_screens.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include "app/shell/background_window.h"
#include "app/shell/controller_screen.h"
#include "app/shell/no_humans_box.h"
#include "app/shell/options_screen.h"
#include "app/screens/begin_turn_card.h"
#include "app/screens/fire_dialogs.h"
#include "app/screens/helm.h"
#include "app/screens/modal_screen.h"

void ShellScreens::MessageBox(const std::string& text, const std::string& title) {
    env_.dialogs.message(QString::fromStdString(text), QString::fromStdString(title));
}

bool ShellScreens::ConfirmOkCancel(const std::string& text, const std::string& title) {
    return env_.dialogs.confirmOkCancel(QString::fromStdString(text), QString::fromStdString(title));
}

void ShellScreens::Options() {
    OptionsScreen screen(env_);
    screen.exec();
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
    if (background_ && !background_->isVisible()) background_->showFullScreen();
}

void ShellScreens::RefreshBackground() {
    if (!background_) return;
    background_->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ShellScreens::FireOutput(const FireOutputLabels& labels) { fireDialogs::runFireOutput(env_.g, labels); }

void ShellScreens::HumanAnnounceFire() { fireDialogs::runHumanAnnounceFire(env_.g); }

void ShellScreens::BeginTurnCard() {
    ::BeginTurnCard card(env_.g);
    card.exec();
}

void ShellScreens::MovementInterface() {
    Helm helm(env_.g);
    helm.exec();
}

void ShellScreens::HideCaller() {
    const auto running = ModalScreen::running();
    ModalScreen* caller = running.isEmpty() ? nullptr : running.last();
    hiddenCallers_.emplace_back(caller);
    if (caller) caller->hide();
}

void ShellScreens::ShowCallerAgain() {
    if (hiddenCallers_.empty()) return;
    QPointer<ModalScreen> caller = hiddenCallers_.back();
    hiddenCallers_.pop_back();
    if (!caller || !caller->isRunning()) return;
    caller->show();
    if (QGuiApplication::platformName() != "offscreen") caller->raise();
    caller->activateWindow();
}
