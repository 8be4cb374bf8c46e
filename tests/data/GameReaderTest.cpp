// The game's own GIF reader must see in the generated pictures exactly what
// an independent decoder sees.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "gif/bCGifReader.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> giflibPixels(const fs::path& path) {
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    std::vector<uint8_t> pixels;
    if (gif && DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0) {
        const SavedImage& image = gif->SavedImages[0];
        pixels.assign(image.RasterBits,
                      image.RasterBits + std::size_t(image.ImageDesc.Width) * std::size_t(image.ImageDesc.Height));
    }
    if (gif) DGifCloseFile(gif, &error);
    return pixels;
}

TEST(GameReader, DecodesTheGeneratedPicturesLikeGiflib) {
    struct Case {
        const char* name;
        bool raw;  // the sheet is read raw, the background in screen colours
    };
    for (const Case c : {Case{"vog4_zorbalt.gif", true}, Case{"tavro_nerdfond.gif", false}}) {
        SCOPED_TRACE(c.name);
        const fs::path path = fs::path(ZORBALT_PROGRAM_DIR) / "zorbalt_img" / c.name;
        std::ifstream in(path, std::ios::binary);
        const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        CGifReader reader;
        unsigned char* pixels = nullptr;
        long count = 0;
        unsigned char palette[768] = {};
        ASSERT_TRUE(reader.decoder(bytes.data(), long(bytes.size()), pixels, count, c.raw ? palette : nullptr));
        const std::unique_ptr<unsigned char[]> owned(pixels);
        ASSERT_EQ(count, 640 * 480);
        // With the system colour map as the table, screen colours are the
        // table indices themselves, so both modes match giflib's indices.
        EXPECT_TRUE(std::vector<uint8_t>(pixels, pixels + count) == giflibPixels(path));
    }
}

}  // namespace
