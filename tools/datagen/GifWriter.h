// Writes one picture as a GIF89a file: the 256-entry system colour map as
// its global table, no local table, one non-interlaced image.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/datagen/IndexedImage.h"

namespace zorbalt::datagen {

class GifWriter {
public:
    static std::vector<uint8_t> encode(const IndexedImage& image);
    static bool write(const IndexedImage& image, const std::string& path);
};

}  // namespace zorbalt::datagen
