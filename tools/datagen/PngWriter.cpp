/*
 * Enlarges an indexed picture into a buffer of RGB or RGBA rows, then hands the rows to libpng.
 * The buffer is complete before the file is opened, so encode() only has to pass on finished rows.
 * Colours come from the system colour map, except for kClear, which has no colour of its own here.
 */
#include "tools/datagen/PngWriter.h"

#include <png.h>

#include <cstdio>
#include <vector>

#include "platform/interface/SystemColorMap.h"
#include "tools/datagen/Inks.h"

namespace zorbalt::datagen {

namespace {

// libpng reports errors by longjmp, so this frame holds nothing to clean up.
bool encode(png_structp png, png_infop info, FILE* file, int w, int h, bool alpha, const png_byte* rows) {
    // setjmp gives 0 on the direct call; a later libpng error lands here again with another value,
    // and the write ends as a failure.
    if (setjmp(png_jmpbuf(png)) != 0) return false;
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const std::size_t stride = std::size_t(w) * (alpha ? 4 : 3);
    for (int y = 0; y < h; ++y) png_write_row(png, rows + std::size_t(y) * stride);
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

bool PngWriter::write(const IndexedImage& image, int scale, const std::string& path, bool alpha) {
    const int w = image.width() * scale, h = image.height() * scale;
    const int channels = alpha ? 4 : 3;
    std::vector<png_byte> rows(std::size_t(w) * std::size_t(h) * std::size_t(channels));
    const auto& map = zorbalt::platform::SystemColorMap();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Integer division repeats each source pixel: at scale 4, x from 0 to 3 reads column
            // 0.
            const uint8_t p = image.at(x / scale, y / scale);
            png_byte* out = &rows[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * std::size_t(channels)];
            if (p == kClear) {
                // The squares are 8 output pixels wide whatever the scale.
                const png_byte checker = ((x / 8 + y / 8) % 2) ? 0xCC : 0x99;
                out[0] = out[1] = out[2] = alpha ? 0 : checker;
                if (alpha) out[3] = 0;
                continue;
            }
            out[0] = map[p].red;
            out[1] = map[p].green;
            out[2] = map[p].blue;
            if (alpha) out[3] = 0xFF;
        }

    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    const bool ok = png && info && encode(png, info, file, w, h, alpha, rows.data());
    // libpng accepts null pointers here, so a failed create needs no branch of its own.
    png_destroy_write_struct(&png, &info);
    // Closing comes first in the test so that it happens even after a failed encode, and a failed
    // close also makes the result false.
    return std::fclose(file) == 0 && ok;
}

}  // namespace zorbalt::datagen
