/*
 * Turns names from files or users into paths under a given folder. checkedRelative refuses empty
 * names, NUL bytes, rooted paths, ".", ".." and empty parts, and it refuses more than one part
 * unless subfolders are allowed. safeJoinExact appends the checked name as it stands. safeJoin
 * walks the name part by part, and where the exact spelling is absent it substitutes an entry that
 * matches ignoring case.
 */
#include "files/paths.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace paths {
namespace {
bool iequals(const std::string& a, const std::string& b) {
    // Each byte goes through unsigned char before tolower, which is undefined for negative char
    // values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}
}  // namespace

std::optional<std::filesystem::path> findCaseInsensitive(const std::filesystem::path& folder, const std::string& name) {
    std::error_code ec;
    // A folder that cannot be listed, or an error partway through, ends the scan with nothing
    // found instead of throwing; among names differing only in case, the first listed wins.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (iequals(it->path().filename().string(), name)) return it->path();
    return std::nullopt;
}

namespace {
// `name` as a relative path of plain parts, or nothing when it could leave its folder.
std::optional<std::filesystem::path> checkedRelative(const std::string& name, bool allowSubfolders) {
    if (name.empty() || name.find('\0') != std::string::npos) return std::nullopt;
    // Names from files may carry Windows separators.
    std::string n = name;
    // The conversion comes before the checks, so "a\..\b" is refused just like "a/../b".
    std::replace(n.begin(), n.end(), '\\', '/');
    const std::filesystem::path rel(n);
    if (rel.is_absolute() || rel.has_root_name() || rel.has_root_directory()) return std::nullopt;
    int parts = 0;
    for (const auto& part : rel) {
        const std::string s = part.string();
        if (s == ".." || s == "." || s.empty()) return std::nullopt;
#ifdef _WIN32
        if (s.find(':') != std::string::npos) return std::nullopt;  // a drive or a stream
#endif
        ++parts;
    }
    if (parts == 0 || (!allowSubfolders && parts > 1)) return std::nullopt;
    return rel;
}
}  // namespace

std::optional<std::filesystem::path> safeJoinExact(const std::filesystem::path& folder, const std::string& name,
                                                   bool allowSubfolders) {
    const auto rel = checkedRelative(name, allowSubfolders);
    if (!rel) return std::nullopt;
    return folder / *rel;
}

std::optional<std::filesystem::path> safeJoin(const std::filesystem::path& folder, const std::string& name,
                                              bool allowSubfolders) {
    const auto rel = checkedRelative(name, allowSubfolders);
    if (!rel) return std::nullopt;
    std::filesystem::path out = folder;
    std::error_code ec;
    for (const auto& part : *rel) {
        std::filesystem::path next = out / part;
        // An error from exists counts as absent; when no case-insensitive match turns up, the
        // exact spelling is kept, so a new file can still be named.
        if (!std::filesystem::exists(next, ec)) {
            if (auto found = findCaseInsensitive(out, part.string())) next = *found;
        }
        out = next;
    }
    return out;
}

}  // namespace paths
