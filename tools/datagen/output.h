#pragma once
// Writing generated files: every file is replaced whole, so a build never
// keeps bytes of an older, longer file.
#include <QImage>
#include <filesystem>
#include <string>
#include <vector>

namespace gen {

class Output {
public:
    explicit Output(std::filesystem::path root) : root_(std::move(root)) {}
    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path dir(const std::string& sub) const;  // created when missing

    // A picture as a 24-bit .bmp or a .jpg (by the file's extension).
    void image(const std::string& relPath, const QImage& img);
    void bytes(const std::string& relPath, const std::vector<uint8_t>& data);
    template <class Rec> void record(const std::string& relPath, const Rec& rec);

    const std::vector<std::string>& written() const { return written_; }

private:
    std::filesystem::path prepare(const std::string& relPath);
    std::filesystem::path root_;
    std::vector<std::string> written_;
};

}  // namespace gen

#include "files/record_io.h"
#include <stdexcept>

template <class Rec> void gen::Output::record(const std::string& relPath, const Rec& rec) {
    const auto p = prepare(relPath);
    std::string error;
    if (!recio::writeRecordFile(p, rec, &error)) throw std::runtime_error(relPath + ": " + error);
}
