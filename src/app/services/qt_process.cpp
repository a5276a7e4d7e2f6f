/*
 * Hides each visible top-level window in turn, then ends the process through std::exit with status
 * zero.
 */
#include "app/services/qt_process.h"

#include <QApplication>
#include <QWidget>
#include <cstdlib>

void QtProcess::WithdrawWindows() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isWindow() && w->isVisible()) w->hide();
}

void QtProcess::EndProcess() {
    WithdrawWindows();
    std::exit(0);
}
