#include <QApplication>
#include <filesystem>
#include <memory>

#include "app/shell/app_services.h"
#include "app/shell/background_window.h"
#include "shell/game.h"
#include "shell/options.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    AppServices services;
    auto game = std::make_unique<Game>();
    services.install(*game);
    game->SetProgramFolder(std::filesystem::path(QCoreApplication::applicationDirPath().toStdU16String()));
    modOptions::subLoadOptions(*game);
    BackgroundWindow background;
    background.showFullScreen();
    return app.exec();
}
