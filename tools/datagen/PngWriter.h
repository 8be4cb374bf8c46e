// Preview pictures for people: an indexed picture as an RGB PNG, enlarged.
#pragma once

#include <string>

#include "tools/datagen/IndexedImage.h"

namespace zorbalt::datagen {

class PngWriter {
public:
    // kClear pixels are shown as a checker board, or left fully transparent
    // when `alpha` is set (for the desktop icon).
    static bool write(const IndexedImage& image, int scale, const std::string& path, bool alpha = false);
};

}  // namespace zorbalt::datagen
