#include <QApplication>

#include "app/shell/background_window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    BackgroundWindow background;
    background.showFullScreen();
    return app.exec();
}
