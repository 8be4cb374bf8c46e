// Small GIF pictures written for the tests with giflib: any size, any
// global colour table, optionally a transparent index.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace shelltest {

struct GifPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;                  // colour-table indices
    std::array<uint8_t, 768> palette{};          // 256 RGB triplets
    int transparentIndex = -1;                   // none when negative

    GifPicture(int w, int h, uint8_t fill)
        : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}
    uint8_t& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    void setColor(int index, uint8_t r, uint8_t g, uint8_t b) {
        palette[index * 3] = r;
        palette[index * 3 + 1] = g;
        palette[index * 3 + 2] = b;
    }
};

// The picture as GIF89a bytes.
std::vector<uint8_t> EncodeGif(const GifPicture& picture);
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);
bool WriteGif(const std::string& path, const GifPicture& picture);

// A palette equal to the system colour map, so that screen-mode decoding
// keeps each index.
void UseSystemColors(GifPicture& picture);

}  // namespace shelltest
