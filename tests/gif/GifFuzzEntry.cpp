/*
 * Decodes the same bytes with a palette and then without one, using a fresh reader for each mode
 * that is called up to three times. A failure ends the mode; a result that contradicts itself
 * aborts the process.
 */
#include "tests/gif/GifFuzzEntry.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "gif/bCGifReader.h"

void DecodeGifInput(const uint8_t* data, size_t size) {
    for (bool raw : {true, false}) {
        CGifReader reader;
        unsigned char palette[768];
        for (int image = 0; image < 3; ++image) {
            unsigned char* pixels = nullptr;
            // Starts at -1 so that a successful call which leaves it unset aborts below.
            long count = -1;
            const bool ok = reader.decoder(data, static_cast<long>(size), pixels, count,
                                           raw ? palette : nullptr);
            if (!ok) {
                if (pixels != nullptr) std::abort();
                break;
            }
            // An empty image decodes to an empty buffer, still new.
            if (pixels == nullptr || count < 0 ||
                count != static_cast<long>(reader.mWidth) * reader.mHeight) {
                std::abort();
            }
            unsigned sum = 0;
            for (long i = 0; i < count; ++i) sum += pixels[i];
            delete[] pixels;
            // Keeps the reads of every pixel.
            if (sum == 0xFFFFFFFFu) std::puts("");
        }
    }
}
