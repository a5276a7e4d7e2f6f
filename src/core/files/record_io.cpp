#include "files/record_io.h"

#include <fstream>
#include <system_error>

namespace recio {
namespace {

// Windows-1252 code points for bytes 0x80..0x9F (0 = undefined, kept as the C1 control).
constexpr char32_t kHigh[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

char32_t cp1252ToCode(uint8_t b) {
    if (b >= 0x80 && b <= 0x9F) return kHigh[b - 0x80] ? kHigh[b - 0x80] : b;
    return b;
}

void appendUtf8(std::string& out, char32_t c) {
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
        if (b < 0x80) { c = b; len = 1; }
        else if ((b & 0xE0) == 0xC0) { c = b & 0x1F; len = 2; }
        else if ((b & 0xF0) == 0xE0) { c = b & 0x0F; len = 3; }
        else if ((b & 0xF8) == 0xF0) { c = b & 0x07; len = 4; }
        else { out.push_back('?'); ++i; continue; }  // stray continuation byte
        if (i + len > s.size()) { out.push_back('?'); break; }
        bool good = true;
        for (int k = 1; k < len; ++k) {
            const unsigned char cb = static_cast<unsigned char>(s[i + k]);
            if ((cb & 0xC0) != 0x80) { good = false; break; }
            c = (c << 6) | (cb & 0x3F);
        }
        if (!good) { out.push_back('?'); ++i; continue; }
        out.push_back(static_cast<char>(codeToCp1252(c)));
        i += len;
    }
    return out;
}

void RecordReader::str(std::string& s) {
    uint16_t count = static_cast<uint16_t>(le(2));
    s.clear();
    if (pos_ < n_) {
        const size_t avail = n_ - pos_;
        const size_t take = count < avail ? count : avail;
        s = cp1252ToUtf8(std::string_view(reinterpret_cast<const char*>(p_ + pos_), take));
    }
    advance(count);
}

void RecordWriter::str(const std::string& s) {
    const std::string bytes = utf8ToCp1252(s);
    if (bytes.size() > 65535) {
        if (error_.empty()) error_ = "A text of " + std::to_string(bytes.size()) + " characters is too long for a record (at most 65535).";
        le(0, 2);
        return;
    }
    le(bytes.size(), 2);
    out_.insert(out_.end(), bytes.begin(), bytes.end());
}

bool readFileBytes(const std::filesystem::path& p, std::vector<uint8_t>& out) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(p, ec)) return false;
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool writeOverFile(const std::filesystem::path& p, const std::vector<uint8_t>& image, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    std::vector<uint8_t> full = image;
    std::vector<uint8_t> old;
    std::error_code ec;
    if (std::filesystem::exists(p, ec) && readFileBytes(p, old) && old.size() > image.size())
        full.insert(full.end(), old.begin() + static_cast<std::ptrdiff_t>(image.size()), old.end());

    std::filesystem::path tmp = p;
    tmp += ".tmp-write";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return fail("Cannot write the file " + p.string() + ".");
        out.write(reinterpret_cast<const char*>(full.data()), static_cast<std::streamsize>(full.size()));
        out.flush();
        if (!out) {
            out.close();
            std::filesystem::remove(tmp, ec);
            return fail("Writing the file " + p.string() + " failed (is the disk full?).");
        }
    }
    std::filesystem::rename(tmp, p, ec);
    if (ec) {
        std::filesystem::remove(tmp, ec);
        return fail("Cannot replace the file " + p.string() + ": " + ec.message() + ".");
    }
    return true;
}

}  // namespace recio
