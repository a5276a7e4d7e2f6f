#include "files/scenario_file.h"

namespace {
void numberMapElements(ScenarioRecord& rec) {
    for (int i = 0; i < 10; ++i) rec.MapElementSlots[i].ID = static_cast<uint8_t>(i);
}
}  // namespace

bool readScenarioFile(const std::filesystem::path& p, ScenarioRecord& rec) {
    ScenarioRecord read;
    if (!recio::readRecordFile(p, read)) return false;
    numberMapElements(read);
    rec = std::move(read);
    return true;
}

bool writeScenarioFile(const std::filesystem::path& p, const ScenarioRecord& rec, std::string* error) {
    ScenarioRecord out = rec;
    numberMapElements(out);
    return recio::writeRecordFile(p, out, error);
}
