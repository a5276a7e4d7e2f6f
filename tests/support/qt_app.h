#pragma once
// The one QApplication of a Qt test program, made on first use (tests run
// under the offscreen platform).
#include <QApplication>
#include <cstdio>

// The offscreen platform has no window manager to give size hints to, and
// says so each time a window's minimum or maximum changes: that one line is
// left out of the test log.
inline QtMessageHandler qtAppPreviousHandler = nullptr;
inline void quietSizeHintsNotice(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text == QLatin1String("This plugin does not support propagateSizeHints()")) return;
    if (qtAppPreviousHandler) qtAppPreviousHandler(type, context, text);
    else fprintf(stderr, "%s\n", qPrintable(text));
}

// How long a correct program may take, on the slowest run the tests must hold
// on (a sanitizer build on a machine busy with other work, many times slower
// than a quiet one), to show an expected window or screen, and to be done with
// the modal screen in front. Only a hang reaches them; both stay well below
// the per-test limit of tests/CMakeLists.txt.
inline constexpr int kScreenShownLimitMs = 60000;
inline constexpr int kModalWatchdogMs = 90000;

inline QApplication& ensureQtApp() {
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "app_tests";
        static char* argv[] = {name, nullptr};
        qtAppPreviousHandler = qInstallMessageHandler(quietSizeHintsNotice);
        static QApplication* app = new QApplication(argc, argv);
        (void)app;
    }
    return *static_cast<QApplication*>(QCoreApplication::instance());
}
