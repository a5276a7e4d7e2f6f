#include "app/shell/background_window.h"

#include <QPalette>

BackgroundWindow::BackgroundWindow(QWidget* parent) : QWidget(parent) {
    setWindowTitle("Korvan");
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
}
