#pragma once
// The one QApplication of a Qt test program, made on first use (tests run
// under the offscreen platform).
#include <QApplication>

inline QApplication& ensureQtApp() {
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "app_tests";
        static char* argv[] = {name, nullptr};
        static QApplication* app = new QApplication(argc, argv);
        (void)app;
    }
    return *static_cast<QApplication*>(QCoreApplication::instance());
}
