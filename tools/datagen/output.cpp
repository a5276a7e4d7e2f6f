/*
 * Writes generated files under one root directory. Each writer first calls prepare, which creates
 * the parent folders, deletes any old file at that path and appends the relative path to written_.
 * It then writes the new content and throws std::runtime_error when the write fails.
 */
#include "output.h"

#include <QImageWriter>
#include <fstream>
#include <stdexcept>

namespace gen {

std::filesystem::path Output::dir(const std::string& sub) const {
    const auto p = root_ / sub;
    std::filesystem::create_directories(p);
    return p;
}

std::filesystem::path Output::prepare(const std::string& relPath) {
    const auto p = root_ / relPath;
    std::filesystem::create_directories(p.parent_path());
    std::error_code ec;
    // The error_code overload keeps a missing file from throwing, and deleting first means each
    // write starts from an empty file.
    std::filesystem::remove(p, ec);
    written_.push_back(relPath);
    return p;
}

void Output::image(const std::string& relPath, const QImage& img) {
    const auto p = prepare(relPath);
    const std::string ext = p.extension().string();
    QImageWriter w(QString::fromStdString(p.string()));
    // The extension is compared exactly, so ".JPG" or ".jpeg" reaches the unknown-type error. JPEG
    // and BMP drop the alpha channel through the format conversion, while PNG keeps it.
    if (ext == ".jpg") {
        w.setFormat("jpg");
        w.setQuality(90);
        w.setOptimizedWrite(true);
        if (!w.write(img.convertToFormat(QImage::Format_RGB32)))
            throw std::runtime_error("cannot write " + p.string() + ": " + w.errorString().toStdString());
    } else if (ext == ".bmp") {
        w.setFormat("bmp");
        if (!w.write(img.convertToFormat(QImage::Format_RGB888)))
            throw std::runtime_error("cannot write " + p.string() + ": " + w.errorString().toStdString());
    } else if (ext == ".png") {
        w.setFormat("png");
        if (!w.write(img)) throw std::runtime_error("cannot write " + p.string());
    } else {
        throw std::runtime_error("unknown picture type " + relPath);
    }
}

void Output::bytes(const std::string& relPath, const std::vector<uint8_t>& data) {
    const auto p = prepare(relPath);
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    if (!out) throw std::runtime_error("cannot write " + p.string());
}

}  // namespace gen
