/*
 * Wraps the generic record reader and writer for scenario records so that each map-element slot's
 * ID equals its slot index on both paths. Reads fill a fresh record and hand it on only when the
 * status is Ok, so an unreadable or damaged file leaves the caller's record untouched. Writes
 * number a copy, so the caller's const record is never changed.
 */
#include "files/scenario_file.h"

namespace {
void numberMapElements(ScenarioRecord& rec) {
    // Indices 0..9 always fit the one-byte ID.
    for (int i = 0; i < 10; ++i) rec.MapElementSlots[i].ID = static_cast<uint8_t>(i);
}
ScenarioRecord numbered(const ScenarioRecord& rec) {
    ScenarioRecord out = rec;
    numberMapElements(out);
    return out;
}
// Hands on a record the reader took, its map-element slots numbered.
recio::ReadStatus take(const recio::ReadStatus& st, ScenarioRecord& read, ScenarioRecord& rec) {
    // Unreadable or Damaged: the status is passed back and `rec` keeps its old contents.
    if (!st) return st;
    numberMapElements(read);
    rec = std::move(read);
    return st;
}
}  // namespace

recio::ReadStatus readScenarioFile(const std::filesystem::path& p, ScenarioRecord& rec) {
    ScenarioRecord read;
    return take(recio::readRecordFile(p, read), read, rec);
}

recio::ReadStatus readScenarioBytes(const uint8_t* data, size_t size, ScenarioRecord& rec) {
    ScenarioRecord read;
    return take(recio::readRecordBytes(data, size, read), read, rec);
}

bool writeScenarioFile(const std::filesystem::path& p, const ScenarioRecord& rec, std::string* error) {
    return recio::writeRecordFile(p, numbered(rec), error);
}

bool writeScenarioBytes(std::vector<uint8_t>& file, const ScenarioRecord& rec, std::string* error) {
    return recio::writeRecordBytes(file, numbered(rec), error);
}
