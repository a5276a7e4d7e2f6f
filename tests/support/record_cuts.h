#pragma once
// Where to cut a record file so that it ends inside its record: the lengths a
// damaged copy of a real file may have.
#include <algorithm>
#include <string>
#include <vector>

#include "files/record_io.h"

namespace recordcuts {

// Walks a record as the reader does and notes where its strings lie.
class Layout {
public:
    void u8(const uint8_t&) { pos_ += 1; }
    void i16(const int16_t&) { pos_ += 2; }
    void i32(const int32_t&) { pos_ += 4; }
    void f32(const float&) { pos_ += 4; }
    void boolean(const bool&) { pos_ += 2; }
    void colour(const int32_t&) { pos_ += 4; }
    void str(const std::string& s) {
        const size_t n = recio::utf8ToCp1252(s).size();
        counts.push_back(pos_);
        if (n >= 2) texts.push_back(pos_ + 2);
        pos_ += 2 + n;
    }
    template <class T, size_t N> void u8arr(const T (&)[N]) { pos_ += N; }
    size_t size() const { return pos_; }
    std::vector<size_t> counts, texts;  // offsets of each string's count and of each text of 2 bytes or more

private:
    size_t pos_ = 0;
};

// Empty, one byte, inside the last string's count, inside the last text of two
// bytes or more, one byte short of the record: each leaves the record incomplete.
template <class Rec> std::vector<size_t> damagingCuts(const Rec& rec) {
    Layout l;
    describe(l, rec);
    std::vector<size_t> cuts = {0, 1};
    if (!l.counts.empty()) cuts.push_back(l.counts.back() + 1);
    if (!l.texts.empty()) cuts.push_back(l.texts.back() + 1);
    cuts.push_back(l.size() - 1);
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    return cuts;
}

}  // namespace recordcuts
