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
// end stays zero / empty, and a string whose count runs past the end takes what
// is there. complete() tells whether the image held the whole record; needed()
// is how many bytes the record needs up to the first field the image cuts.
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
    bool complete() const { return !truncated(); }
    size_t size() const { return n_; }
    size_t needed() const { return need_; }

private:
    uint64_t le(int bytes) {
        uint64_t v = 0;
        for (int i = 0; i < bytes; ++i)
            if (pos_ + i < n_) v |= static_cast<uint64_t>(p_[pos_ + i]) << (8 * i);
        advance(bytes);
        return v;
    }
    void advance(size_t k) {
        if (need_ == 0 && pos_ + k > n_) need_ = pos_ + k;
        pos_ += k;
    }
    const uint8_t* p_;
    size_t n_;
    size_t pos_ = 0;
    size_t need_ = 0;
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

// Measures a record: its fields' bytes with every string at `textBytes`
// (its count included), and whether it holds any text.
class RecordMeasure {
public:
    explicit RecordMeasure(size_t textBytes) : textBytes_(textBytes) {}
    void u8(const uint8_t&) { n_ += 1; }
    void i16(const int16_t&) { n_ += 2; }
    void i32(const int32_t&) { n_ += 4; }
    void f32(const float&) { n_ += 4; }
    void boolean(const bool&) { n_ += 2; }
    void colour(const int32_t&) { n_ += 4; }
    void str(const std::string&) {
        n_ += textBytes_;
        text_ = true;
    }
    template <class T, size_t N> void u8arr(const T (&)[N]) { n_ += N; }
    size_t bytes() const { return n_; }
    bool holdsText() const { return text_; }

private:
    size_t textBytes_;
    size_t n_ = 0;
    bool text_ = false;
};

template <class Rec> RecordMeasure measureRecord(size_t textBytes) {
    RecordMeasure v(textBytes);
    const Rec rec{};
    describe(v, rec);
    return v;
}

// The size of a record that holds no text (every record of its type has it);
// 0 for a record with texts, whose size depends on them.
template <class Rec> size_t fixedRecordSize() {
    static const size_t size = [] {
        const RecordMeasure m = measureRecord<Rec>(0);
        return m.holdsText() ? 0 : m.bytes();
    }();
    return size;
}

// What reading a record file found. A file that ends before its record is
// complete is damaged: `have` is its size, `need` what the record needs up to
// the first field the file cuts, `record` the record's size when it holds no
// text and so has one size (0 otherwise).
struct ReadStatus {
    enum class Kind { Ok, Unreadable, Damaged };
    Kind kind = Kind::Unreadable;
    size_t have = 0;
    size_t need = 0;
    size_t record = 0;
    explicit operator bool() const { return kind == Kind::Ok; }
    bool damaged() const { return kind == Kind::Damaged; }
};

// Reads one record from the bytes of a whole file into `rec`, which is left as
// it was when the image ends before its record is complete (Damaged); bytes
// behind the record are ignored.
template <class Rec> ReadStatus readRecordBytes(const uint8_t* data, size_t size, Rec& rec) {
    Rec read{};
    RecordReader r(data, size);
    describe(r, read);
    ReadStatus st;
    st.have = size;
    if (!r.complete()) {
        st.kind = ReadStatus::Kind::Damaged;
        st.need = r.needed();
        st.record = fixedRecordSize<Rec>();
        return st;
    }
    st.kind = ReadStatus::Kind::Ok;
    rec = std::move(read);
    return st;
}

template <class Rec> ReadStatus readRecord(const std::vector<uint8_t>& bytes, Rec& rec) {
    return readRecordBytes(bytes.data(), bytes.size(), rec);
}

// What a lenient reader makes of any bytes: fields behind the end stay zero.
template <class Rec> Rec fromBytes(const std::vector<uint8_t>& bytes) {
    Rec rec{};
    RecordReader r(bytes);
    describe(r, rec);
    return rec;
}

// The words naming a damaged file, as the end of a sentence ("the ship file
// "X.shp" is damaged: ..."): what it is, its name, its size, and that it ends
// before its record does (with the record's size where that is fixed).
std::string damageMessage(const std::string& what, const std::string& name, const ReadStatus& s);

// The words naming a file that is there but cannot be read (a folder, a link
// that loops, a file the user may not read), as the end of a sentence ("the
// ship file "X.shp" cannot be read.").
std::string unreadableMessage(const std::string& what, const std::string& name);

// The most bytes a record can take: every string at its longest.
template <class Rec> size_t maxRecordSize() {
    static const size_t limit = measureRecord<Rec>(2 + 65535).bytes();
    return limit;
}

// Whole-file helpers.
// Reads the start of a plain file, at most `maxBytes` of it. False when it
// cannot be opened or read.
bool readFileBytes(const std::filesystem::path& p, std::vector<uint8_t>& out, size_t maxBytes = SIZE_MAX);

// Removes the temporary files that writeOverFile left in `folder` when its
// process was killed mid-save: only names of its own pattern
// (".korvan.<pid>.<n>.tmp") whose process no longer runs. Returns how many.
int removeStaleTemporaries(const std::filesystem::path& folder);

// Writes `image` over the start of the file at `p`: the bytes of an existing,
// longer file behind the image are kept. A link is followed and the file it
// leads to is replaced. The new file is written to a temporary file of its own
// beside it (a short name, created with the target's permission bits), flushed
// to disk and renamed over it, so a failure or a crash leaves either the old
// file or the new one; the file keeps its permission bits. Stale temporary files
// of killed saves in that folder are removed first. A
// file that cannot be written, or whose old bytes cannot be read, is refused
// and left as it was. Returns false and sets `error` (naming the file and the
// system's reason) on failure.
bool writeOverFile(const std::filesystem::path& p, const std::vector<uint8_t>& image, std::string* error = nullptr);

// `image` written over the start of a file's bytes: the bytes of a longer
// file behind the image are kept, as writeOverFile keeps them on disk.
void overwriteStart(std::vector<uint8_t>& file, const std::vector<uint8_t>& image);

// Reads one record from the start of the file into `rec`. Unreadable when the
// file cannot be opened, Damaged when it ends before its record is complete;
// either way `rec` is left as it was. Bytes behind the largest record are not
// read. Stale temporary files of killed saves in that folder are removed.
template <class Rec> ReadStatus readRecordFile(const std::filesystem::path& p, Rec& rec) {
    removeStaleTemporaries(p.parent_path());
    std::vector<uint8_t> bytes;
    if (!readFileBytes(p, bytes, maxRecordSize<Rec>())) return {};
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
