#include "app/shell/shell_screens.h"

#include <QCoreApplication>

#include "app/shell/background_window.h"
#include "app/shell/controller_screen.h"
#include "app/shell/no_humans_box.h"
#include "app/shell/options_screen.h"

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
