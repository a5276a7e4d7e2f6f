#pragma once
// Small pictures for the map tests, written as .bmp files into a test folder.
#include <QImage>
#include <QString>
#include <filesystem>

namespace maptest {

// A w x h sprite: black ground (transparent), a block of `colour` inset by 5
// pixels, and a `corner` pixel at (0, 0) that shows where the top-left lands.
inline QImage sprite(QRgb colour, int w = 71, int h = 71, QRgb corner = qRgb(255, 255, 254)) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::black);
    for (int y = 5; y < h - 5; ++y)
        for (int x = 5; x < w - 5; ++x) img.setPixel(x, y, colour);
    img.setPixel(0, 0, corner);
    return img;
}

inline QImage filled(int w, int h, QRgb colour) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    return img;
}

inline void writeBmp(const std::filesystem::path& file, const QImage& img) {
    std::filesystem::create_directories(file.parent_path());
    img.save(QString::fromStdString(file.string()), "BMP");
}

// The colour of facing k in a set: one shade per facing and per set.
inline QRgb facingColour(int set, int k) { return qRgb(40 * k, 100 + set * 50, 20 + set); }

// Writes `<name>_1.bmp` .. `<name>_6.bmp` into the ShipBmps folder.
inline void writeSet(const std::filesystem::path& bmps, const std::string& name, int set) {
    for (int k = 1; k <= 6; ++k)
        writeBmp(bmps / "ShipBmps" / (name + "_" + std::to_string(k) + ".bmp"), sprite(facingColour(set, k)));
}

inline QRgb rgb(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFFu; }
inline QRgb rgb(QRgb c) { return c & 0xFFFFFFu; }

}  // namespace maptest
