// A 5 x 7 capital font of our own for the lettering drawn into the pictures.
#pragma once

#include <string_view>

#include "tools/datagen/IndexedImage.h"

namespace zorbalt::datagen {

class PixelFont {
public:
    static constexpr int kGlyphWidth = 5;
    static constexpr int kGlyphHeight = 7;

    // Draws at (x, y), each font pixel a scale x scale block, one font pixel
    // between letters. Unknown characters draw as a space.
    static void draw(IndexedImage& img, int x, int y, std::string_view text, uint8_t ink, int scale = 1);
    static int width(std::string_view text, int scale = 1);
};

}  // namespace zorbalt::datagen
