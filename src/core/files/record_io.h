#pragma once
// Binary record files: one record per file at offset 0, little-endian, no gaps.
// A record type provides one field-by-field description,
//     template <class V, class R> void describe(V& v, R& rec);
// which serves the reader (RecordReader) and the writer (RecordWriter) alike.
//
// Text in a file is single-byte Windows-1252; in memory strings are UTF-8.
// Characters that Windows-1252 cannot hold are written as '?'.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace recio {

std::string cp1252ToUtf8(std::string_view bytes);
// Converts to Windows-1252; unrepresentable characters become '?'.
std::string utf8ToCp1252(std::string_view utf8);

// Reads fields from a byte image. Never reads past the end: a field behind the
// end stays zero / empty, and a string whose count runs past the end takes what is there.
class RecordReader {
public:
    RecordReader(const uint8_t* data, size_t size) : p_(data), n_(size) {}
    explicit RecordReader(const std::vector<uint8_t>& v) : p_(v.data()), n_(v.size()) {}

    void u8(uint8_t& v) { v = 0; if (pos_ < n_) v = p_[pos_]; advance(1); }
    void i16(int16_t& v) { v = static_cast<int16_t>(static_cast<uint16_t>(le(2))); }
    void i32(int32_t& v) { v = static_cast<int32_t>(static_cast<uint32_t>(le(4))); }
    void f32(float& v) { const uint32_t bits = static_cast<uint32_t>(le(4)); std::memcpy(&v, &bits, 4); }
    // Any non-zero 16-bit value reads as true.
    void boolean(bool& v) { v = le(2) != 0; }
    void colour(int32_t& v) { i32(v); }
    void str(std::string& s);

    template <class T, size_t N> void u8arr(T (&a)[N]) { for (auto& e : a) u8(e); }

    size_t position() const { return pos_; }
    bool truncated() const { return pos_ > n_; }

private:
    uint64_t le(int bytes) {
        uint64_t v = 0;
        for (int i = 0; i < bytes; ++i)
            if (pos_ + i < n_) v |= static_cast<uint64_t>(p_[pos_ + i]) << (8 * i);
        advance(bytes);
        return v;
    }
    void advance(size_t k) { pos_ += k; }
    const uint8_t* p_;
    size_t n_;
    size_t pos_ = 0;
};

// Appends fields to a byte image. A string longer than 65535 bytes (after
// conversion) cannot be stored: the writer marks itself failed.
class RecordWriter {
public:
    void u8(const uint8_t& v) { out_.push_back(v); }
    void i16(const int16_t& v) { le(static_cast<uint16_t>(v), 2); }
    void i32(const int32_t& v) { le(static_cast<uint32_t>(v), 4); }
    void f32(const float& v) { uint32_t bits; std::memcpy(&bits, &v, 4); le(bits, 4); }
    void boolean(const bool& v) { le(v ? 0xFFFFu : 0u, 2); }
    void colour(const int32_t& v) { i32(v); }
    void str(const std::string& s);

    template <class T, size_t N> void u8arr(const T (&a)[N]) { for (const auto& e : a) u8(e); }

    const std::vector<uint8_t>& bytes() const { return out_; }
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

private:
    void le(uint64_t v, int bytes) { for (int i = 0; i < bytes; ++i) out_.push_back(static_cast<uint8_t>(v >> (8 * i))); }
    std::vector<uint8_t> out_;
    std::string error_;
};

// The bytes of one record as the writers store them. False (and `error`)
// when a text is too long to be stored.
template <class Rec> bool recordImage(const Rec& rec, std::vector<uint8_t>& image, std::string* error = nullptr) {
    RecordWriter w;
    describe(w, rec);
    if (!w.ok()) {
        if (error) *error = w.error();
        return false;
    }
    image = w.bytes();
    return true;
}

// The same image, empty (and `error` set) when it cannot be stored.
template <class Rec> std::vector<uint8_t> toBytes(const Rec& rec, std::string* error = nullptr) {
    std::vector<uint8_t> image;
    if (error) error->clear();
    recordImage(rec, image, error);
    return image;
}

// Reads one record from the bytes of a whole file. A short image leaves the
// fields behind its end zero; bytes behind the record are ignored.
template <class Rec> bool readRecordBytes(const uint8_t* data, size_t size, Rec& rec) {
    Rec read{};
    RecordReader r(data, size);
    describe(r, read);
    rec = std::move(read);
    return true;
}

template <class Rec> Rec fromBytes(const std::vector<uint8_t>& bytes) {
    Rec rec{};
    readRecordBytes(bytes.data(), bytes.size(), rec);
    return rec;
}

// Counts the most bytes a record can take: every string at its longest.
class RecordSizeLimit {
public:
    void u8(const uint8_t&) { n_ += 1; }
    void i16(const int16_t&) { n_ += 2; }
    void i32(const int32_t&) { n_ += 4; }
    void f32(const float&) { n_ += 4; }
    void boolean(const bool&) { n_ += 2; }
    void colour(const int32_t&) { n_ += 4; }
    void str(const std::string&) { n_ += 2 + 65535; }
    template <class T, size_t N> void u8arr(const T (&)[N]) { n_ += N; }
    size_t bytes() const { return n_; }

private:
    size_t n_ = 0;
};

template <class Rec> size_t maxRecordSize() {
    static const size_t limit = [] {
        RecordSizeLimit v;
        const Rec rec{};
        describe(v, rec);
        return v.bytes();
    }();
    return limit;
}

// Whole-file helpers.
// Reads the start of a plain file, at most `maxBytes` of it. False when it
// cannot be opened or read.
bool readFileBytes(const std::filesystem::path& p, std::vector<uint8_t>& out, size_t maxBytes = SIZE_MAX);

// Writes `image` over the start of the file at `p`: the bytes of an existing,
// longer file behind the image are kept. A link is followed and the file it
// leads to is replaced. The new file is written to a temporary file of its own
// beside it, flushed to disk and renamed over it, so a failure or a crash leaves
// either the old file or the new one; the file keeps its permission bits. A
// file that cannot be written, or whose old bytes cannot be read, is refused
// and left as it was. Returns false and sets `error` (naming the file and the
// system's reason) on failure.
bool writeOverFile(const std::filesystem::path& p, const std::vector<uint8_t>& image, std::string* error = nullptr);

// `image` written over the start of a file's bytes: the bytes of a longer
// file behind the image are kept, as writeOverFile keeps them on disk.
void overwriteStart(std::vector<uint8_t>& file, const std::vector<uint8_t>& image);

// Reads one record from the start of the file. False when the file cannot be
// opened (the record is then left default). A short file leaves the fields
// behind its end zero; bytes behind the largest record are not read.
template <class Rec> bool readRecordFile(const std::filesystem::path& p, Rec& rec) {
    std::vector<uint8_t> bytes;
    if (!readFileBytes(p, bytes, maxRecordSize<Rec>())) return false;
    return readRecordBytes(bytes.data(), bytes.size(), rec);
}

template <class Rec> bool writeRecordFile(const std::filesystem::path& p, const Rec& rec, std::string* error = nullptr) {
    std::vector<uint8_t> image;
    return recordImage(rec, image, error) && writeOverFile(p, image, error);
}

// The same write over a file held in memory (`file` holds its bytes).
template <class Rec> bool writeRecordBytes(std::vector<uint8_t>& file, const Rec& rec, std::string* error = nullptr) {
    std::vector<uint8_t> image;
    if (!recordImage(rec, image, error)) return false;
    overwriteStart(file, image);
    return true;
}

}  // namespace recio
