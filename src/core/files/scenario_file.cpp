#include "files/scenario_file.h"

namespace {
void numberMapElements(ScenarioRecord& rec) {
    for (int i = 0; i < 10; ++i) rec.MapElementSlots[i].ID = static_cast<uint8_t>(i);
}
}  // namespace

recio::ReadStatus readScenarioFile(const std::filesystem::path& p, ScenarioRecord& rec) {
    ScenarioRecord read;
    const recio::ReadStatus st = recio::readRecordFile(p, read);
    if (!st) return st;
    numberMapElements(read);
    rec = std::move(read);
    return st;
}

bool writeScenarioFile(const std::filesystem::path& p, const ScenarioRecord& rec, std::string* error) {
    ScenarioRecord out = rec;
    numberMapElements(out);
    return recio::writeRecordFile(p, out, error);
}
