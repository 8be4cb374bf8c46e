// giflib as the reference decoder of the reader tests and the benchmark.
#pragma once

#include <gif_lib.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// giflib reading from bytes in memory.
struct GiflibSource {
    const std::vector<uint8_t>* data;
    size_t at;
};
GifFileType* OpenGiflib(GiflibSource& source);

struct ReferenceImage {
    bool opened = false;       // header and screen read
    bool found = false;        // the image descriptor was reached
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;    // raw indices, top row first
    std::vector<bool> rowDecoded;   // rows giflib delivered before any error
    std::vector<uint8_t> globalRgb;   // 3 bytes an entry, empty without a table
    std::vector<uint8_t> activeRgb;   // the table in force for the image
    int transparent = -1;

    bool complete() const;
};

// Decodes image number `index` (0 is the first) row by row, keeping what
// came before an error.
ReferenceImage DecodeWithGiflib(const std::vector<uint8_t>& file, int index = 0);
