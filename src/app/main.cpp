/*
 * Sets up the Qt application, the game and its services, the dialogs and the shell screens, points
 * the game's service slots at these local objects, then hands control to the start form, run from
 * the program's own folder.
 */
#include <QApplication>

#include "app/builders/builder_hooks.h"
#include "app/display/map_window.h"
#include "app/kit/common_dialog.h"
#include "app/services/app_services.h"
#include "app/services/qt_process.h"
#include "app/shell/shell_screens.h"
#include "app/shell/start_form.h"
#include "game/game.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(kAppTitle);
    AppServices services;
    Game g;
    services.install(g);
    QtCommonDialog dialogs;
    ShellEnv env{g, dialogs, builders::menuHooks(g, dialogs)};
    ShellScreens screens(env);
    QtProcess process;
    g.svc.screens = &screens;
    g.svc.process = &process;

    StartForm start(env, StartForm::standardSequence());
    screens.setBackground(&start.background());
    screens.setPictures(&start.pictures());
    // The map is made after the start form because it uses the form's pictures.
    MapWindow map(g, start.pictures());
    g.svc.map = &map;
    start.Run(QCoreApplication::applicationDirPath());
    return 0;
}
