#pragma once
// Screen-sized pictures are reused rather than made anew per frame: a fresh
// 3 MB picture costs page faults on every render.
#include <QImage>
#include <cstring>
#include <utility>

namespace imagereuse {

// Makes `image` a picture of its own without keeping its pixels, when a window
// may still share it: the picture before last (`spare`) is free again by then,
// as a rule, and is taken; otherwise a new one is made.
inline void takeFresh(QImage& image, QImage& spare) {
    if (image.isDetached()) return;
    if (spare.isDetached() && spare.size() == image.size() && spare.format() == image.format()) {
        std::swap(image, spare);
    } else {
        spare = image;
        image = QImage(image.size(), image.format());
    }
}

// Copies `src` into `dst`, reusing dst's memory when it is of the same shape.
inline void copyInto(QImage& dst, const QImage& src) {
    if (dst.isDetached() && dst.size() == src.size() && dst.format() == src.format())
        std::memcpy(dst.bits(), src.constBits(), static_cast<size_t>(src.sizeInBytes()));
    else
        dst = src.copy();
}

}  // namespace imagereuse
