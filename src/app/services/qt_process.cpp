#include "app/services/qt_process.h"

#include <cstdlib>

void QtProcess::EndProcess() { std::exit(0); }
