#include "support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <random>
#include <sstream>

// fnRandom(n) is the integer part of (n + 1) * r with r from 0 to 1 - 2^-24.
double farthestDraw(double n) { return std::trunc((n + 1.0) * (16777215.0 / 16777216.0)); }

double checkedScriptedDraw(double n, double value, size_t index, const char* script) {
    const double far = farthestDraw(n);
    const double lo = std::min(0.0, far), hi = std::max(0.0, far);
    if (value >= lo && value <= hi && value == std::trunc(value)) return value;
    std::ostringstream what;
    what << script << ": value " << index << " of the script is " << value << ", but the draw fnRandom(" << n
         << ") gives a whole number from " << lo << " to " << hi;
    ADD_FAILURE() << what.str();
    return std::isnan(value) ? lo : std::clamp(std::trunc(value), lo, hi);
}

TempDataFolder::TempDataFolder() {
    static std::atomic<int> counter{0};
    std::random_device rd;
    root_ = std::filesystem::temp_directory_path() /
            ("korvan-test-" + std::to_string(rd()) + "-" + std::to_string(counter++));
    for (const char* sub : {"Ships", "Sounds", "Bmps", "Bmps/ShipBmps", "Bmps/Backdrops", "Bmps/MapElements",
                            "Bmps/Startup", "Scenarios", "Strategies", "System"})
        std::filesystem::create_directories(root_ / sub);
}

TempDataFolder::~TempDataFolder() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
}
