// Decoding speed of CGifReader next to giflib and stb_image, on pictures
// made here at start-up, after checking that the reader gives giflib's
// pixels. Run by hand; prints a Markdown table.
//   gif_bench [repetitions]
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_GIF
#include <stb/stb_image.h>

#include <gif_lib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "gif/bCGifReader.h"
#include "platform/interface/Screen.h"
#include "tests/gif/GiflibReference.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct Picture {
    const char* name;
    int width;
    int height;
    bool interlaced;
    Bytes file;
};

// giflib's output callback: UserData is the Bytes pointer handed to EGifOpen, and returning length
// reports the whole block as written.
int writeTo(GifFileType* gif, const GifByteType* data, int length) {
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

Bytes encode(int width, int height, bool interlaced, const std::function<uint8_t(int, int)>& pixel) {
    Bytes out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, writeTo, &error);
    GifColorType colours[256];
    for (int i = 0; i < 256; ++i) {
        colours[i] = {static_cast<GifByteType>(i), static_cast<GifByteType>((i * 3) & 255),
                      static_cast<GifByteType>(255 - i)};
    }
    ColorMapObject* map = GifMakeMapObject(256, colours);
    EGifPutScreenDesc(gif, width, height, 8, 0, map);
    EGifPutImageDesc(gif, 0, 0, width, height, interlaced, nullptr);
    std::vector<int> rows;
    const int start[4] = {0, 4, 2, 1};
    const int step[4] = {8, 8, 4, 2};
    for (int p = 0; p < (interlaced ? 4 : 1); ++p) {
        // giflib writes lines in the order they are handed over, so an interlaced picture has to
        // be fed pass by pass. With height 10 the rows go 0, 8, then 4, then 2, 6, then 1, 3, 5,
        // 7, 9.
        for (int r = interlaced ? start[p] : 0; r < height; r += interlaced ? step[p] : 1) rows.push_back(r);
    }
    std::vector<GifPixelType> line(static_cast<size_t>(width));
    for (int r : rows) {
        for (int x = 0; x < width; ++x) line[static_cast<size_t>(x)] = pixel(x, r);
        EGifPutLine(gif, line.data(), width);
    }
    GifFreeMapObject(map);
    // Closing writes the trailer byte through writeTo, so out is complete only after this call.
    EGifCloseFile(gif, &error);
    return out;
}

// Flat areas and hard-edged shapes, like the game's own pictures.
uint8_t drawing(int x, int y) {
    const int cx = x % 160 - 80;
    const int cy = y % 120 - 60;
    // Each 160 x 120 tile holds a disc of radius 40 around its centre, tested first so that it
    // covers the diagonal bands. Pixel (80, 60) gives cx = cy = 0 and index 200.
    if (cx * cx + cy * cy < 1600) return static_cast<uint8_t>(200 + (x / 160 + y / 120) % 8);
    if ((x / 20 + y / 20) % 7 == 0) return static_cast<uint8_t>(40 + y / 40);
    return static_cast<uint8_t>(x / 64 + 10 * (y / 96));
}

// Smooth tones with dither noise, as a photo reduced to 256 colours is.
uint8_t photo(int x, int y) {
    // The noise is a hash of the coordinates, not a random sequence, so each run encodes the same
    // pixels. The unsigned products may wrap, which is well defined.
    uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    const double tone = 128 + 70 * std::sin(x / 90.0) * std::cos(y / 130.0) + 30 * std::sin((x + y) / 40.0);
    // h % 9 - 4 spreads the noise over -4 to 4. The tone stays within 28 to 228, so v lies between
    // 24 and 232.
    const int v = static_cast<int>(tone) + static_cast<int>(h % 9) - 4;
    return static_cast<uint8_t>(std::clamp(v, 0, 255));
}

// Passing a palette selects raw output, a null one screen output. The decoder hands over a new[]
// buffer, which is freed here and so within the timed run.
uint32_t decodeZorbalt(const Bytes& file, bool raw) {
    CGifReader reader;
    unsigned char palette[768];
    unsigned char* pixels = nullptr;
    long count = 0;
    if (!reader.decoder(file.data(), static_cast<long>(file.size()), pixels, count, raw ? palette : nullptr)) {
        std::abort();
    }
    // Middle plus last pixel, the same sum as in decodeGiflib, so that main can compare the two.
    // In a 2000 x 2000 picture these are row 1000, column 0 and row 1999, column 1999.
    const uint32_t check = pixels[count / 2] + pixels[count - 1];
    delete[] pixels;
    return check;
}

uint32_t decodeGiflib(const Bytes& file) {
    GiflibSource source{&file, 0};
    GifFileType* gif = OpenGiflib(source);
    // DGifSlurp also puts interlaced rows back into display order, so RasterBits can be indexed
    // like the reader's output.
    if (gif == nullptr || DGifSlurp(gif) != GIF_OK) std::abort();
    const SavedImage& image = gif->SavedImages[0];
    const long count = static_cast<long>(image.ImageDesc.Width) * image.ImageDesc.Height;
    const uint32_t check = image.RasterBits[count / 2] + image.RasterBits[count - 1];
    int error = 0;
    DGifCloseFile(gif, &error);
    return check;
}

uint32_t decodeStb(const Bytes& file) {
    int w = 0;
    int h = 0;
    int channels = 0;
    stbi_uc* rgba = stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &w, &h, &channels, 0);
    if (rgba == nullptr) std::abort();
    // A colour byte rather than a palette index, so this value only feeds the sink and is not
    // compared with the other two decoders.
    const uint32_t check = rgba[0];
    stbi_image_free(rgba);
    return check;
}

// What one decoder gives: the pixels and, in raw mode, the palette.
struct Decoded {
    Bytes pixels;
    Bytes palette;
};

Decoded zorbaltImage(const Bytes& file, bool raw) {
    CGifReader reader;
    unsigned char palette[768] = {};
    unsigned char* pixels = nullptr;
    long count = 0;
    if (!reader.decoder(file.data(), static_cast<long>(file.size()), pixels, count, raw ? palette : nullptr)) {
        return {};
    }
    Decoded out{Bytes(pixels, pixels + count), {}};
    if (raw) out.palette.assign(palette, palette + 3 * reader.mGlobalCount);
    delete[] pixels;
    return out;
}

// The timed giflib path, DGifSlurp (which also puts interlaced rows in order).
Decoded giflibImage(const Bytes& file) {
    GiflibSource source{&file, 0};
    GifFileType* gif = OpenGiflib(source);
    Decoded out;
    if (gif != nullptr && DGifSlurp(gif) == GIF_OK) {
        const SavedImage& image = gif->SavedImages[0];
        const long count = static_cast<long>(image.ImageDesc.Width) * image.ImageDesc.Height;
        out.pixels.assign(image.RasterBits, image.RasterBits + count);
        for (int i = 0; gif->SColorMap != nullptr && i < gif->SColorMap->ColorCount; ++i) {
            const GifColorType& c = gif->SColorMap->Colors[i];
            out.palette.insert(out.palette.end(), {c.Red, c.Green, c.Blue});
        }
    }
    int error = 0;
    if (gif != nullptr) DGifCloseFile(gif, &error);
    return out;
}

// The reader must agree with giflib, pixel for pixel, before its speed means
// anything: raw mode gives giflib's indices and palette, screen mode the
// screen's nearest colour to each pixel's palette entry.
bool sameAsGiflib(const Bytes& file) {
    const Decoded expected = giflibImage(file);
    const Decoded raw = zorbaltImage(file, true);
    const Decoded screen = zorbaltImage(file, false);
    if (expected.pixels.empty() || raw.pixels != expected.pixels || raw.palette != expected.palette) return false;
    BScreen display(B_MAIN_SCREEN_ID);
    Bytes nearest(256);
    for (size_t i = 0; 3 * i + 2 < expected.palette.size() && i < nearest.size(); ++i) {
        nearest[i] = display.IndexForColor(expected.palette[3 * i], expected.palette[3 * i + 1],
                                           expected.palette[3 * i + 2], 255);
    }
    Bytes mapped(expected.pixels.size());
    std::transform(expected.pixels.begin(), expected.pixels.end(), mapped.begin(),
                   [&](uint8_t index) { return nearest[index]; });
    return screen.pixels == mapped;
}

// Each sample times `batch` decodes in a row, so that a small picture's
// sample is long enough for the clock. The decoders take turns sample by
// sample (starting with a different one each time), so a burst of other load
// falls on all of them alike; each figure is the fastest sample, as the
// other load only ever adds time.
std::vector<double> timeInTurns(int repetitions, int batch, const std::vector<std::function<uint32_t()>>& decoders,
                                uint32_t& sink) {
    const size_t n = decoders.size();
    std::vector<double> fastest(n, 1e300);
    for (const auto& decode : decoders) sink += decode();  // warm-up
    for (int r = 0; r < repetitions; ++r) {
        for (size_t k = 0; k < n; ++k) {
            const size_t d = (static_cast<size_t>(r) + k) % n;
            const auto start = std::chrono::steady_clock::now();
            for (int b = 0; b < batch; ++b) sink += decoders[d]();
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            fastest[d] = std::min(fastest[d], seconds / batch);
        }
    }
    return fastest;
}

// The decoders timed, in the order of the table's columns.
std::vector<std::function<uint32_t()>> everyDecoder(const Bytes& file) {
    return {[&file] { return decodeZorbalt(file, true); }, [&file] { return decodeZorbalt(file, false); },
            [&file] { return decodeGiflib(file); }, [&file] { return decodeStb(file); }};
}

}  // namespace

int main(int argc, char** argv) {
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    std::vector<Picture> pictures = {
        {"32 x 32 drawing", 32, 32, false, {}},
        {"640 x 480 drawing", 640, 480, false, {}},
        {"2000 x 2000 photo", 2000, 2000, false, {}},
        {"2000 x 2000 photo, interlaced", 2000, 2000, true, {}},
    };
    pictures[0].file = encode(32, 32, false, [](int x, int y) { return drawing(x * 5, y * 4); });
    pictures[1].file = encode(640, 480, false, drawing);
    pictures[2].file = encode(2000, 2000, false, photo);
    pictures[3].file = encode(2000, 2000, true, photo);

    for (const Picture& p : pictures) {
        if (!sameAsGiflib(p.file)) {
            std::fprintf(stderr, "gif_bench: CGifReader and giflib disagree on %s\n", p.name);
            return 1;
        }
    }

    uint32_t sink = 0;
    std::printf("| picture | file bytes | CGifReader raw MP/s | CGifReader screen MP/s | giflib MP/s | "
                "stb_image MP/s | CGifReader raw / giflib |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    for (const Picture& p : pictures) {
        const double pixels = p.width * static_cast<double>(p.height);
        const int batch = std::max(1, static_cast<int>(2e6 / pixels));
        const std::vector<double> seconds = timeInTurns(repetitions, batch, everyDecoder(p.file), sink);
        const double mp = pixels / 1e6;
        std::printf("| %s | %zu | %.0f | %.0f | %.0f | %.0f | %.2f |\n", p.name, p.file.size(), mp / seconds[0],
                    mp / seconds[1], mp / seconds[2], mp / seconds[3], seconds[2] / seconds[0]);
    }

    // A decode's fixed cost: set-up that does not grow with the picture.
    const Bytes dot = encode(1, 1, false, [](int, int) { return uint8_t{7}; });
    if (!sameAsGiflib(dot)) {
        std::fprintf(stderr, "gif_bench: CGifReader and giflib disagree on a 1 x 1 picture\n");
        return 1;
    }
    const std::vector<double> fixed = timeInTurns(repetitions, 2000, everyDecoder(dot), sink);
    std::printf("\n| 1 x 1 picture, us a decode | CGifReader raw | CGifReader screen | giflib | stb_image |\n");
    std::printf("|---|---|---|---|---|\n");
    std::printf("| %zu bytes | %.2f | %.2f | %.2f | %.2f |\n", dot.size(), fixed[0] * 1e6, fixed[1] * 1e6,
                fixed[2] * 1e6, fixed[3] * 1e6);
    std::fprintf(stderr, "(checksum %u, fastest of %d samples)\n", sink, repetitions);
    return 0;
}
