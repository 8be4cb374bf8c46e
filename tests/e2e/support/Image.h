// A screenshot read back as 8-bit RGB.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zorbalt::e2e {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

class Image {
public:
    bool load(const std::string& path);

    int width() const { return mWidth; }
    int height() const { return mHeight; }
    // Black outside the image.
    Rgb at(int x, int y) const;

private:
    int mWidth = 0;
    int mHeight = 0;
    std::vector<std::uint8_t> mRgb;
};

}  // namespace zorbalt::e2e
