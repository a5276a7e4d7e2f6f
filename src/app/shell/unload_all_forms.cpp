/*
 * Closes the visible top-level windows one at a time, taking the last listed, and lists them again
 * after each close.
 */
#include "app/shell/unload_all_forms.h"

#include <QApplication>
#include <QWidget>

namespace {
QList<QWidget*> openWindows() {
    QList<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isWindow() && w->isVisible()) out << w;
    return out;
}
}  // namespace

void subUnloadAllForms() {
    QList<QWidget*> open = openWindows();
    while (!open.isEmpty()) {
        const qsizetype n = open.size();
        open.last()->close();
        open = openWindows();
        // Listing again after each close also catches windows that the close opened or removed; a
        // count that did not shrink means no progress.
        if (open.size() >= n) return;  // that window refused to close
    }
}
