/*
 * Supplies the byte-level pieces of the record files. Text is converted between the files'
 * Windows-1252 bytes and the program's UTF-8 strings, and strings are stored with a two-byte
 * length. Other helpers write messages for damaged or unreadable files, read files within a bound
 * and replace a file's start. writeOverFile follows links to the real target and writes the new
 * image, plus the old file's bytes beyond it, into a fresh temporary in the same folder. It copies
 * the mode and where possible the owner, syncs the temporary and renames it over the target.
 * Leftover temporaries of processes that have ended are removed first.
 */
#include "files/record_io.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fstream>
#include <system_error>

namespace recio {
namespace {

// Windows-1252 code points for bytes 0x80..0x9F (0 = undefined, kept as the C1 control).
constexpr char32_t kHigh[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

char32_t cp1252ToCode(uint8_t b) {
    // An entry of 0 keeps the byte as its own code point; every byte outside 0x80..0x9F is already
    // its own code point, so no byte value is lost.
    if (b >= 0x80 && b <= 0x9F) return kHigh[b - 0x80] ? kHigh[b - 0x80] : b;
    return b;
}

void appendUtf8(std::string& out, char32_t c) {
    // Lengths follow the UTF-8 ranges: below 0x80 one byte, below 0x800 two, below 0x10000 three,
    // else four; U+00E9 becomes 0xC3 0xA9.
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

uint8_t codeToCp1252(char32_t c) {
    // The loop inverts the table, including the C1 codes the reader kept for undefined entries, so
    // reading and then writing gives back the same bytes; any other code point becomes '?'.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<uint8_t>(c);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c || (kHigh[i] == 0 && c == char32_t(0x80 + i))) return static_cast<uint8_t>(0x80 + i);
    return '?';
}

}  // namespace

std::string cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (unsigned char b : bytes) appendUtf8(out, cp1252ToCode(b));
    return out;
}

std::string utf8ToCp1252(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        char32_t c;
        int len;
        // The lead byte fixes the sequence length and supplies the top payload bits; each
        // continuation byte then adds six more.
        if (b < 0x80) { c = b; len = 1; }
        else if ((b & 0xE0) == 0xC0) { c = b & 0x1F; len = 2; }
        else if ((b & 0xF0) == 0xE0) { c = b & 0x0F; len = 3; }
        else if ((b & 0xF8) == 0xF0) { c = b & 0x07; len = 4; }
        else { out.push_back('?'); ++i; continue; }  // stray continuation byte
        // A sequence cut off by the end of the text gives one '?' and ends the conversion.
        if (i + len > s.size()) { out.push_back('?'); break; }
        bool good = true;
        for (int k = 1; k < len; ++k) {
            const unsigned char cb = static_cast<unsigned char>(s[i + k]);
            if ((cb & 0xC0) != 0x80) { good = false; break; }
            c = (c << 6) | (cb & 0x3F);
        }
        // After a bad continuation byte only the lead byte is dropped, so the following bytes are
        // decoded afresh.
        if (!good) { out.push_back('?'); ++i; continue; }
        out.push_back(static_cast<char>(codeToCp1252(c)));
        i += len;
    }
    return out;
}

void RecordReader::str(std::string& s) {
    uint16_t count = static_cast<uint16_t>(le(2));
    s.clear();
    // When the count runs past the data, only the bytes actually present are converted.
    if (pos_ < n_) {
        const size_t avail = n_ - pos_;
        const size_t take = count < avail ? count : avail;
        s = cp1252ToUtf8(std::string_view(reinterpret_cast<const char*>(p_ + pos_), take));
    }
    advance(count);
}

void RecordWriter::str(const std::string& s) {
    const std::string bytes = utf8ToCp1252(s);
    // A text that is too long is stored as an empty string so the fields after it keep their
    // places; only the first such error is kept.
    if (bytes.size() > 65535) {
        if (error_.empty()) error_ = "A text of " + std::to_string(bytes.size()) + " characters is too long for a record (at most 65535).";
        le(0, 2);
        return;
    }
    le(bytes.size(), 2);
    out_.insert(out_.end(), bytes.begin(), bytes.end());
}

std::string damageMessage(const std::string& what, const std::string& name, const ReadStatus& s) {
    auto bytes = [](size_t n) { return std::to_string(n) + (n == 1 ? " byte" : " bytes"); };
    std::string why;
    // A status with have 0 and record 120 gives "it is empty; its record has 120 bytes"; have 1
    // and record 0 gives "it is 1 byte long and ends before its record does".
    if (s.have == 0)
        why = s.record ? "it is empty; its record has " + bytes(s.record) : "it is empty";
    else
        why = "it is " + bytes(s.have) + " long and ends before its record" +
              (s.record ? " of " + bytes(s.record) : std::string()) + " does";
    return "the " + what + " \"" + name + "\" is damaged: " + why + ".";
}

std::string unreadableMessage(const std::string& what, const std::string& name) {
    return "the " + what + " \"" + name + "\" cannot be read.";
}

bool readFileBytes(const std::filesystem::path& p, std::vector<uint8_t>& out, size_t maxBytes) {
    std::error_code ec;
    // A missing path, a folder or a device gives false and leaves `out` untouched.
    if (!std::filesystem::is_regular_file(p, ec)) return false;
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    out.clear();
    std::vector<char> chunk(64 * 1024);
    // A file larger than maxBytes yields its first maxBytes bytes and still returns true; only a
    // badbit stream error fails.
    while (out.size() < maxBytes && in) {
        const size_t want = std::min(chunk.size(), maxBytes - out.size());
        in.read(chunk.data(), static_cast<std::streamsize>(want));
        const auto got = static_cast<size_t>(in.gcount());
        out.insert(out.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got));
        // A short read means the end of the file.
        if (got < want) break;
    }
    return !in.bad();
}

void overwriteStart(std::vector<uint8_t>& file, const std::vector<uint8_t>& image) {
    // A shorter file grows to the image's size; bytes past the image stay.
    if (file.size() < image.size()) file.resize(image.size());
    std::copy(image.begin(), image.end(), file.begin());
}

namespace {

std::string reason(int err) { return std::generic_category().message(err); }

// Short writes are resumed and EINTR is retried; any other error leaves errno for the caller.
bool writeAll(int fd, const uint8_t* data, size_t n) {
    while (n > 0) {
        const ssize_t k = ::write(fd, data, n);
        if (k < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += k;
        n -= static_cast<size_t>(k);
    }
    return true;
}

// The file a chain of links leads to (the path itself when it is no link).
bool followLinks(std::filesystem::path& p, int& err) {
    std::error_code ec;
    // Each link is resolved against its own folder. A dangling link ends the loop at its missing
    // target, which is then created.
    for (int hops = 0; std::filesystem::is_symlink(p, ec); ++hops) {
        if (hops == 40) {
            err = ELOOP;
            return false;
        }
        const std::filesystem::path link = std::filesystem::read_symlink(p, ec);
        if (ec) {
            err = ec.value();
            return false;
        }
        p = link.is_absolute() ? link : p.parent_path() / link;
    }
    return true;
}

// Temporary files: ".korvan.<pid>.<n>.tmp", short whatever the target's name.
constexpr std::string_view kTmpPrefix = ".korvan.";
constexpr std::string_view kTmpSuffix = ".tmp";

std::string temporaryName(unsigned n) {
    return std::string(kTmpPrefix) + std::to_string(::getpid()) + "." + std::to_string(n) + std::string(kTmpSuffix);
}

// The process id in a name of the temporary pattern, or 0 when the name is not one.
pid_t temporaryOwner(const std::string& name) {
    // A valid name is the prefix, a pid of 1 to 9 digits, a dot, a counter of 1 to 10 digits and
    // the suffix; "1234.7" between them gives 1234, and an empty or non-digit part gives 0. Nine
    // digits keep stol in range.
    if (name.size() <= kTmpPrefix.size() + kTmpSuffix.size() || name.compare(0, kTmpPrefix.size(), kTmpPrefix) != 0 ||
        name.compare(name.size() - kTmpSuffix.size(), kTmpSuffix.size(), kTmpSuffix) != 0)
        return 0;
    const std::string mid = name.substr(kTmpPrefix.size(), name.size() - kTmpPrefix.size() - kTmpSuffix.size());
    const size_t dot = mid.find('.');
    if (dot == std::string::npos || dot == 0 || dot > 9 || dot + 1 == mid.size()) return 0;
    auto digits = [](const std::string& t) {
        return std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    const std::string pid = mid.substr(0, dot), n = mid.substr(dot + 1);
    if (!digits(pid) || !digits(n) || n.size() > 10) return 0;
    return static_cast<pid_t>(std::stol(pid));
}

// Closes a descriptor once.
struct Fd {
    // release hands the descriptor on without closing it, and reset closes it; both leave -1, so
    // the destructor never closes twice.
    int fd = -1;
    ~Fd() { reset(); }
    int release() { const int f = fd; fd = -1; return f; }
    void reset() { if (fd >= 0) ::close(fd); fd = -1; }
};

}  // namespace

int removeStaleTemporaries(const std::filesystem::path& folder) {
    // An empty folder means the current directory.
    const std::filesystem::path dir = folder.empty() ? std::filesystem::path(".") : folder;
    std::error_code ec;
    std::vector<std::filesystem::path> stale;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const pid_t owner = temporaryOwner(it->path().filename().string());
        if (owner <= 0 || owner == ::getpid()) continue;
        // Only a process that is gone: a running one (ours or another's) may still be writing it.
        if (::kill(owner, 0) == 0 || errno != ESRCH) continue;
        std::error_code sec;
        // Only plain files are collected; links and folders with a matching name are left.
        if (it->symlink_status(sec).type() == std::filesystem::file_type::regular) stale.push_back(it->path());
    }
    int removed = 0;
    // Files are removed after the listing ends, so the folder is not changed during iteration; a
    // failed removal is simply not counted.
    for (const auto& p : stale) removed += std::filesystem::remove(p, ec) ? 1 : 0;
    return removed;
}

bool writeOverFile(const std::filesystem::path& p, const std::vector<uint8_t>& image, std::string* error) {
    const std::string name = p.string();
    auto fail = [&](const std::string& what, int err) {
        if (error) *error = what + ": " + reason(err) + ".";
        return false;
    };

    std::filesystem::path target = p;
    int err = 0;
    // Following the links means the link stays and the file it leads to is replaced.
    if (!followLinks(target, err)) return fail("Cannot write the file " + name, err);

    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    // ENOENT is the only stat failure that means the file is new.
    if (!exists && errno != ENOENT) return fail("Cannot write the file " + name, errno);
    Fd oldFd;
    if (exists) {
        if (!S_ISREG(old.st_mode)) return fail("Cannot write the file " + name, S_ISDIR(old.st_mode) ? EISDIR : EINVAL);
        // A file the user may not write is left alone, even where its folder would allow replacing it.
        Fd probe;
        probe.fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
        if (probe.fd < 0) return fail("Cannot write the file " + name, errno);
        // The bytes behind the new record are kept, so a file that cannot be read cannot be replaced.
        oldFd.fd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
        if (oldFd.fd < 0) return fail("Cannot read the file " + name + " to keep its end", errno);
    }

    std::filesystem::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    removeStaleTemporaries(folder);
    static std::atomic<unsigned> counter{0};
    std::filesystem::path tmp;
    Fd out;
    // Never more open than the file it replaces, even for a moment.
    const mode_t mode = exists ? (old.st_mode & 0777) : 0666;
    // O_EXCL fails on a name that already exists, so a taken name is skipped with the next counter
    // value; 100 collisions in a row give EEXIST.
    for (int attempt = 0; attempt < 100 && out.fd < 0; ++attempt) {
        tmp = folder / temporaryName(counter++);
        out.fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (out.fd < 0 && errno != EEXIST)
            return fail("Cannot write the file " + name + " (no temporary file in " + folder.string() + ")", errno);
    }
    if (out.fd < 0) return fail("Cannot write the file " + name + " (no temporary file in " + folder.string() + ")", EEXIST);

    // From here on every failure removes the temporary file; the error code is taken first.
    auto abandon = [&](const std::string& what, int e) {
        out.reset();
        ::unlink(tmp.c_str());
        return fail(what, e);
    };
    // errno is read as the argument, before abandon's reset and unlink can change it.
    if (!writeAll(out.fd, image.data(), image.size())) return abandon("Cannot write the file " + name, errno);
    // Only an old file longer than the image gives up its tail: a 300-byte file written with a
    // 200-byte image keeps its last 100 bytes.
    if (exists && static_cast<uintmax_t>(old.st_size) > image.size()) {
        std::vector<uint8_t> chunk(64 * 1024);
        off_t at = static_cast<off_t>(image.size());
        for (;;) {
            // pread uses an explicit offset, so EINTR retries the same place.
            const ssize_t k = ::pread(oldFd.fd, chunk.data(), chunk.size(), at);
            if (k < 0) {
                if (errno == EINTR) continue;
                return abandon("Cannot read the file " + name + " to keep its end", errno);
            }
            if (k == 0) break;
            if (!writeAll(out.fd, chunk.data(), static_cast<size_t>(k)))
                return abandon("Cannot write the file " + name, errno);
            at += k;
        }
    }
    if (exists) {
        // The 07777 mask also carries the set-id and sticky bits, which the creation mode left
        // out.
        if (::fchmod(out.fd, old.st_mode & 07777) != 0) return abandon("Cannot write the file " + name, errno);
        // Keeping the owner needs the right to; without it the file becomes the writer's.
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) (void)!::fchown(out.fd, old.st_uid, old.st_gid);
    }
    // The new bytes reach the disk before the name points at them.
    if (::fsync(out.fd) != 0) return abandon("Cannot write the file " + name, errno);
    // release comes first so the Fd never closes the descriptor again; a failing close is still
    // treated as a write error.
    if (::close(out.release()) != 0) return abandon("Cannot write the file " + name, errno);
    oldFd.reset();
    // On failure the temporary is removed and the target keeps its old contents.
    if (::rename(tmp.c_str(), target.c_str()) != 0) return abandon("Cannot replace the file " + name, errno);

    // The rename itself reaches the disk with the folder.
    Fd dir;
    dir.fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // An error opening or syncing the folder is ignored, because the replacement has already taken
    // place.
    if (dir.fd >= 0) ::fsync(dir.fd);
    return true;
}

}  // namespace recio
