/*
 * Runs the beforeExit hook when one is set, then exits with status 0.
 */
#include "app/shell/qt_process.h"

#include <cstdlib>

void QtProcess::EndProcess() {
    if (beforeExit) beforeExit();
    std::exit(0);
}
