#pragma once
// Data folders under the program folder, and the one safe join every name from
// a file or a user goes through.
#include <filesystem>
#include <optional>
#include <string>

namespace paths {

// Joins `name` under `folder` when it names a plain entry inside that folder
// (no absolute path, no "..", no separator when `allowSubfolders` is false).
// Looks the name up case-insensitively when the exact spelling does not exist,
// so names from files written on another system still match.
std::optional<std::filesystem::path> safeJoin(const std::filesystem::path& folder, const std::string& name,
                                              bool allowSubfolders = false);

// The same check without the lookup: the name is used exactly as given. For
// names a user chooses, above all for writing.
std::optional<std::filesystem::path> safeJoinExact(const std::filesystem::path& folder, const std::string& name,
                                                   bool allowSubfolders = false);

// The directory entry in `folder` whose name equals `name` ignoring ASCII case.
std::optional<std::filesystem::path> findCaseInsensitive(const std::filesystem::path& folder, const std::string& name);

}  // namespace paths
