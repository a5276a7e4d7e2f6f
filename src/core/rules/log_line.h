#pragma once
// Splits a ship's log line into its prefix ("TT.P.NNN"), its tag ("[FIRE]") and
// its text. The prefix grows past 10 characters from turn 100 or the 1000th
// entry, so the tag is found after the prefix, never at a fixed column.
#include <string>
#include <string_view>
#include <type_traits>

struct LogLineParts {
    std::string_view prefix;  // without the two blanks
    std::string_view tag;     // e.g. "[DAMA]"; empty when the text has no tag
    std::string_view text;    // the text after the tag
};

inline LogLineParts SplitLogLine(std::string_view line) {
    LogLineParts p;
    const size_t gap = line.find("  ");
    if (gap == std::string_view::npos) {
        p.text = line;
        return p;
    }
    p.prefix = line.substr(0, gap);
    std::string_view rest = line.substr(gap + 2);
    if (rest.size() >= 6 && rest[0] == '[' && rest[5] == ']') {
        p.tag = rest.substr(0, 6);
        rest.remove_prefix(6);
    }
    p.text = rest;
    return p;
}

// The parts view into the line: splitting a temporary would leave them dangling.
template <class T>
    requires std::is_same_v<T, std::string>
LogLineParts SplitLogLine(T&&) = delete;
