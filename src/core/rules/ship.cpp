#include "rules/ship.h"

#include <cstdio>

#include "shell/game.h"

void shipIndexError(const char* what, long index) {
    throw std::out_of_range(std::string("ShipClass: ") + what + " index " + std::to_string(index) + " out of range");
}

// ---- The ship's log ------------------------------------------------------------

void ShipClass::AddEntryToLog(std::string& StrToWrite) {
    // Entries 0 and 1 stay empty; the first line sits at index 2.
    if (LogEntries.size() < 2) LogEntries.resize(2);
    LogEntries.emplace_back();
    const size_t u = LogEntries.size() - 1;

    char prefix[48];
    std::snprintf(prefix, sizeof prefix, "%02d.%d.%03d  ", g ? g->iTurnNumber : 0, (g ? g->iCurPhase : 0) + 1,
                  static_cast<int>(u - 1));

    // A text that begins with this ship's own name and a colon loses the name,
    // the colon and the character after it.
    const size_t n = ShipName.size();
    if (StrToWrite.size() >= n + 1 && StrToWrite.compare(0, n, ShipName) == 0 && StrToWrite[n] == ':')
        StrToWrite.erase(0, std::min(StrToWrite.size(), n + 2));

    LogEntries[u] = prefix + StrToWrite;
}

std::string ShipClass::GetLogEntryUpperBound() const {
    return std::to_string(static_cast<long>(LogEntries.size()) - 1);
}

std::string ShipClass::GetLogEntry(int16_t i) const {
    if (i < 0 || static_cast<size_t>(i) >= LogEntries.size()) shipIndexError("log entry", i);
    return LogEntries[static_cast<size_t>(i)];
}

void ShipClass::LetLogEntry(int16_t i, const std::string& LogStr) {
    if (i < 0 || static_cast<size_t>(i) >= LogEntries.size()) shipIndexError("log entry", i);
    LogEntries[static_cast<size_t>(i)] = LogStr;
}
