/*
 * Loads a picture into one packed array, row by row with 3 bytes a pixel, and reads single pixels
 * from it.
 */
#include "tests/e2e/support/Image.h"

#include <stb/stb_image.h>

namespace zorbalt::e2e {

bool Image::load(const std::string& path) {
    int w = 0, h = 0, channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 3);
    if (data == nullptr) return false;
    mWidth = w;
    mHeight = h;
    mRgb.assign(data, data + static_cast<size_t>(w) * h * 3);
    stbi_image_free(data);
    return true;
}

Rgb Image::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return {};
    // In an image 10 wide, (2, 1) starts at byte (10 + 2) * 3 = 36.
    const std::uint8_t* p = &mRgb[(static_cast<size_t>(y) * mWidth + x) * 3];
    return {p[0], p[1], p[2]};
}

}  // namespace zorbalt::e2e
