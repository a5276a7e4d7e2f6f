#include "support/test_support.h"

#include <atomic>
#include <random>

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
