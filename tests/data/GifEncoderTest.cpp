#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tools/datagen/GifWriter.h"
#include "tools/datagen/Rng.h"

namespace {

using zorbalt::datagen::GifWriter;
using zorbalt::datagen::IndexedImage;

struct Memory {
    const std::vector<uint8_t>* bytes;
    std::size_t at;
};

int readMemory(GifFileType* gif, GifByteType* out, int n) {
    auto* m = static_cast<Memory*>(gif->UserData);
    const std::size_t left = m->bytes->size() - m->at;
    const std::size_t count = std::min<std::size_t>(left, std::size_t(n));
    std::memcpy(out, m->bytes->data() + m->at, count);
    m->at += count;
    return int(count);
}

// Decodes with giflib and returns the pixels, or nothing on any error.
std::vector<uint8_t> decode(const std::vector<uint8_t>& bytes, int& width, int& height) {
    Memory m{&bytes, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&m, readMemory, &error);
    if (!gif) return {};
    std::vector<uint8_t> pixels;
    if (DGifSlurp(gif) == GIF_OK && gif->ImageCount == 1) {
        width = gif->SavedImages[0].ImageDesc.Width;
        height = gif->SavedImages[0].ImageDesc.Height;
        const uint8_t* raster = gif->SavedImages[0].RasterBits;
        pixels.assign(raster, raster + std::size_t(width) * std::size_t(height));
    }
    DGifCloseFile(gif, &error);
    return pixels;
}

// The encoder's code widths and table resets are where it can drift out of
// step with a decoder: random pixels fill the table fast and force many
// resets, flat ones make long strings and grow the widths one by one.
TEST(GifEncoder, RoundTripsThroughAnIndependentDecoder) {
    struct Case {
        const char* name;
        int width, height, colours;
    };
    const Case cases[] = {{"one pixel", 1, 1, 1},       {"noise", 317, 211, 256},
                          {"few colours", 640, 96, 3},  {"flat", 200, 150, 1},
                          {"tall thin", 1, 5000, 256}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zorbalt::datagen::Rng rng(uint64_t(c.width) * 31 + uint64_t(c.height));
        IndexedImage image(c.width, c.height, 7);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) image.set(x, y, uint8_t(c.colours == 1 ? 7 : rng.below(c.colours)));
        int width = 0, height = 0;
        const std::vector<uint8_t> decoded = decode(GifWriter::encode(image), width, height);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        EXPECT_TRUE(decoded == image.pixels());
    }
}

}  // namespace
