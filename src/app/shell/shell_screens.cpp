#include "app/shell/shell_screens.h"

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
