// Writes the GIF test fixtures into the folder given as argument. Ordinary
// pictures are encoded by giflib; the odd code streams (no leading clear
// code, a full table without a clear code, early end code, bad codes) by the
// small LZW writer below, checked against giflib where they are valid.
//   gif_fixture_maker tests/gif/fixtures
#include <gif_lib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/gif/GiflibReference.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct Picture {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 1;  // colour table of 2^bits entries
    Bytes pixels;          // row after row
};

[[noreturn]] void die(const std::string& what) {
    std::fprintf(stderr, "gif_fixture_maker: %s\n", what.c_str());
    std::exit(1);
}

Picture pattern(int width, int height, int bits, int seed) {
    Picture p{width, height, bits, Bytes(static_cast<size_t>(width * height))};
    const int colours = 1 << bits;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            p.pixels[static_cast<size_t>(y * width + x)] =
                static_cast<uint8_t>((x * 7 + y * 13 + (x * y + seed) % 5 + seed) % colours);
        }
    }
    return p;
}

// Mostly noise with some runs: long strings and full tables.
Picture noise(int width, int height, uint32_t seed) {
    Picture p{width, height, 8, Bytes(static_cast<size_t>(width * height))};
    uint32_t s = seed;
    uint8_t last = 0;
    for (auto& px : p.pixels) {
        s = s * 1664525u + 1013904223u;
        if ((s >> 28) > 4) last = static_cast<uint8_t>(s >> 16);
        px = last;
    }
    return p;
}

// Flat areas and repeated shapes: long strings, several codes in a row
// that reuse earlier ones.
Picture drawing(int width, int height) {
    Picture p{width, height, 8, Bytes(static_cast<size_t>(width * height))};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int cx = x % 40 - 20;
            const int cy = y % 30 - 15;
            int v = x / 16 + 10 * (y / 24);
            if (cx * cx + cy * cy < 100) v = 200 + (x / 40 + y / 30) % 8;
            if ((x / 5 + y / 5) % 7 == 0) v = 40 + y / 10;
            p.pixels[static_cast<size_t>(y * width + x)] = static_cast<uint8_t>(v);
        }
    }
    return p;
}

std::vector<GifColorType> colours(int bits, int shift) {
    std::vector<GifColorType> c(static_cast<size_t>(1) << bits);
    for (size_t i = 0; i < c.size(); ++i) {
        c[i].Red = static_cast<GifByteType>(i * 37 + shift);
        c[i].Green = static_cast<GifByteType>(i * 91 + 2 * shift);
        c[i].Blue = static_cast<GifByteType>(255 - i * 53 + shift);
    }
    return c;
}

int writeToBytes(GifFileType* gif, const GifByteType* data, int length) {
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

// Pass order of interlaced rows.
std::vector<int> rowOrder(int height, bool interlaced) {
    std::vector<int> rows;
    if (!interlaced) {
        for (int r = 0; r < height; ++r) rows.push_back(r);
        return rows;
    }
    const int start[4] = {0, 4, 2, 1};
    const int step[4] = {8, 8, 4, 2};
    for (int p = 0; p < 4; ++p) {
        for (int r = start[p]; r < height; r += step[p]) rows.push_back(r);
    }
    return rows;
}

struct GiflibImage {
    Picture picture;
    bool interlaced = false;
    bool localTable = false;
    int transparent = -1;  // Graphic Control Extension when >= 0
};

struct GiflibFile {
    bool globalTable = true;
    int globalBits = 8;
    bool extensions = false;  // comment, empty comment, plain text, looping block
    std::vector<GiflibImage> images;
};

void check(int result, GifFileType* gif, const char* what) {
    if (result != GIF_OK) die(std::string(what) + ": " + GifErrorString(gif->Error));
}

Bytes encodeWithGiflib(const GiflibFile& layout) {
    Bytes out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, writeToBytes, &error);
    if (gif == nullptr) die("EGifOpen");
    const bool gif89 = layout.extensions || layout.images[0].transparent >= 0;
    EGifSetGifVersion(gif, gif89);

    const Picture& first = layout.images[0].picture;
    ColorMapObject* global = nullptr;
    if (layout.globalTable) {
        std::vector<GifColorType> c = colours(layout.globalBits, 0);
        global = GifMakeMapObject(static_cast<int>(c.size()), c.data());
    }
    check(EGifPutScreenDesc(gif, first.width, first.height, 8, 0, global), gif, "screen");

    if (layout.extensions) {
        const char comment[] = "made for the reader tests";
        check(EGifPutExtension(gif, COMMENT_EXT_FUNC_CODE, sizeof comment - 1, comment), gif,
              "comment");
        check(EGifPutExtensionLeader(gif, COMMENT_EXT_FUNC_CODE), gif, "empty comment");
        check(EGifPutExtensionTrailer(gif), gif, "empty comment end");
        const uint8_t text[12] = {0, 0, 0, 0, 8, 8, 8, 8, 1, 0, 0, 0};
        check(EGifPutExtensionLeader(gif, PLAINTEXT_EXT_FUNC_CODE), gif, "plain text");
        check(EGifPutExtensionBlock(gif, sizeof text, text), gif, "plain text block");
        check(EGifPutExtensionBlock(gif, 5, "Hello"), gif, "plain text words");
        check(EGifPutExtensionTrailer(gif), gif, "plain text end");
        const uint8_t loop[3] = {1, 0, 0};
        check(EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE), gif, "application");
        check(EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0"), gif, "application id");
        check(EGifPutExtensionBlock(gif, sizeof loop, loop), gif, "application loop");
        check(EGifPutExtensionTrailer(gif), gif, "application end");
    }

    int shift = 5;
    for (const GiflibImage& image : layout.images) {
        const Picture& p = image.picture;
        if (image.transparent >= 0) {
            GraphicsControlBlock gcb{};
            gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
            gcb.DelayTime = 10;
            gcb.TransparentColor = image.transparent;
            GifByteType block[4];
            EGifGCBToExtension(&gcb, block);
            check(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, block), gif, "control");
        }
        ColorMapObject* local = nullptr;
        if (image.localTable) {
            std::vector<GifColorType> c = colours(p.bitsPerPixel, shift);
            local = GifMakeMapObject(static_cast<int>(c.size()), c.data());
            shift += 40;
        }
        check(EGifPutImageDesc(gif, 0, 0, p.width, p.height, image.interlaced, local), gif, "image");
        for (int row : rowOrder(p.height, image.interlaced)) {
            std::vector<GifPixelType> line(p.pixels.begin() + row * p.width,
                                           p.pixels.begin() + (row + 1) * p.width);
            check(EGifPutLine(gif, line.data(), p.width), gif, "line");
        }
        if (local != nullptr) GifFreeMapObject(local);
    }
    if (global != nullptr) GifFreeMapObject(global);
    if (EGifCloseFile(gif, &error) != GIF_OK) die("EGifCloseFile");
    return out;
}

// A plain LZW writer for the code streams giflib never writes.
struct LzwOptions {
    bool leadingClear = true;
    long pixelsBeforeEnd = -1;  // end code after that many pixels
    long pixelsBeforeBadCode = -1;
    bool resumeAfterBadCode = false;  // the codes of the rest follow the bad one
    int minCodeSize = 0;        // 0: the usual one for the colour table
    long literalAt = -1;        // this pixel written as a literal code...
    int literal = 0;            // ...of this value instead
};

class LzwWriter {
public:
    explicit LzwWriter(int minCodeSize) : mMin(minCodeSize) {}

    Bytes encode(const Bytes& pixels, const LzwOptions& options) {
        const int clear = 1 << mMin;
        const int end = clear + 1;
        long count = static_cast<long>(pixels.size());
        if (options.pixelsBeforeEnd >= 0) count = options.pixelsBeforeEnd;
        const bool badAtEnd = options.pixelsBeforeBadCode >= 0 && !options.resumeAfterBadCode;
        if (badAtEnd) count = options.pixelsBeforeBadCode;
        if (options.leadingClear) put(clear, mMin + 1);
        std::map<std::pair<int, int>, int> table;
        int next = end + 1;
        int codes = 0;  // codes written since the start of the table
        auto width = [&] {
            // The reader grows its width one entry behind the writer; the
            // first code after a clear is always mMin + 1 bits.
            int w = mMin + 1;
            if (codes == 0) return w;
            const int entries = std::min(codes - 1, 4096 - (end + 1));
            while ((1 << w) <= end + entries + 1 && w < 12) ++w;
            return w;
        };
        // A code above the reader's next free one, after `codes` codes.
        auto putBadCode = [&] {
            const int w = width();
            const int readerNext = end + 1 + std::min(codes - 1, 4096 - (end + 1));
            if ((1 << w) - 1 <= readerNext) die("no room for a code above the next free one");
            put((1 << w) - 1, w);
        };
        int current = pixels[0];
        for (long i = 1; i < count; ++i) {
            const int c = pixels[static_cast<size_t>(i)];
            if (i == options.literalAt) {
                put(current, width());
                ++codes;
                put(options.literal, width());
                ++codes;
                put(end, width());
                if (mBitCount > 0) mBytes.push_back(static_cast<uint8_t>(mBits));
                return mBytes;
            }
            if (options.resumeAfterBadCode && i == options.pixelsBeforeBadCode) {
                // The string so far, then the bad code, which takes no entry
                // in either table; the rest is encoded as if it were not there.
                put(current, width());
                ++codes;
                if (next < 4096) table[{current, c}] = next++;
                putBadCode();
                current = c;
                continue;
            }
            auto found = table.find({current, c});
            if (found != table.end()) {
                current = found->second;
                continue;
            }
            put(current, width());
            ++codes;
            // A full table takes no entries and no clear code is sent.
            if (next < 4096) table[{current, c}] = next++;
            current = c;
        }
        put(current, width());
        ++codes;
        if (badAtEnd) {
            putBadCode();
            ++codes;
        }
        put(end, width());
        if (mBitCount > 0) mBytes.push_back(static_cast<uint8_t>(mBits));
        return mBytes;
    }

private:
    void put(int code, int width) {
        mBits |= static_cast<uint32_t>(code) << mBitCount;
        mBitCount += width;
        while (mBitCount >= 8) {
            mBytes.push_back(static_cast<uint8_t>(mBits));
            mBits >>= 8;
            mBitCount -= 8;
        }
    }

    int mMin;
    uint32_t mBits = 0;
    int mBitCount = 0;
    Bytes mBytes;
};

void put16(Bytes& out, int v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

Bytes handMade(const Picture& p, bool interlaced, const LzwOptions& options) {
    Bytes out = {'G', 'I', 'F', '8', '9', 'a'};
    put16(out, p.width);
    put16(out, p.height);
    out.push_back(static_cast<uint8_t>(0xF0 | (p.bitsPerPixel - 1)));
    out.push_back(0);
    out.push_back(0);
    for (const GifColorType& c : colours(p.bitsPerPixel, 0)) {
        out.push_back(c.Red);
        out.push_back(c.Green);
        out.push_back(c.Blue);
    }
    out.push_back(0x2C);
    put16(out, 0);
    put16(out, 0);
    put16(out, p.width);
    put16(out, p.height);
    out.push_back(interlaced ? 0x40 : 0x00);
    const int minCode = options.minCodeSize > 0 ? options.minCodeSize : std::max(2, p.bitsPerPixel);
    out.push_back(static_cast<uint8_t>(minCode));
    Bytes stream;
    if (interlaced) {
        Picture ordered = p;
        size_t at = 0;
        for (int row : rowOrder(p.height, true)) {
            std::memcpy(&ordered.pixels[at], &p.pixels[static_cast<size_t>(row * p.width)],
                        static_cast<size_t>(p.width));
            at += static_cast<size_t>(p.width);
        }
        stream = LzwWriter(minCode).encode(ordered.pixels, options);
    } else {
        stream = LzwWriter(minCode).encode(p.pixels, options);
    }
    for (size_t at = 0; at < stream.size(); at += 255) {
        const size_t n = std::min<size_t>(255, stream.size() - at);
        out.push_back(static_cast<uint8_t>(n));
        out.insert(out.end(), stream.begin() + static_cast<long>(at),
                   stream.begin() + static_cast<long>(at + n));
    }
    out.push_back(0);
    out.push_back(0x3B);
    return out;
}

// A hand-made stream must decode in giflib to the picture it was made from.
void verifyWithGiflib(const Bytes& file, const Picture& expected, const char* name) {
    GiflibSource source{&file, 0};
    int error = 0;
    GifFileType* gif = OpenGiflib(source);
    if (gif == nullptr || DGifSlurp(gif) != GIF_OK || gif->ImageCount < 1) {
        die(std::string("giflib cannot read ") + name);
    }
    const SavedImage& image = gif->SavedImages[0];
    if (std::memcmp(image.RasterBits, expected.pixels.data(), expected.pixels.size()) != 0) {
        die(std::string("giflib decodes other pixels in ") + name);
    }
    DGifCloseFile(gif, &error);
}

void save(const std::string& dir, const std::string& name, const Bytes& bytes) {
    const std::string path = dir + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
        die("cannot write " + path);
    }
    std::fclose(f);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) die("usage: gif_fixture_maker OUTPUT_FOLDER");
    const std::string dir = argv[1];

    // Heights 1 to 9, odd widths, minimum code sizes 2 to 8; colour tables
    // global only, local only, or both.
    for (int h = 1; h <= 9; ++h) {
        for (bool interlaced : {false, true}) {
            const int bits = h <= 8 ? h : 4;
            GiflibFile layout;
            layout.globalTable = h % 3 != 0;
            layout.globalBits = bits;
            GiflibImage image{pattern(interlaced ? 2 * h + 1 : 2 * h + 3, h, bits, h), interlaced,
                              h % 3 != 1, -1};
            if (h == 5 && interlaced) image.transparent = 3;
            layout.images.push_back(image);
            save(dir, std::string(interlaced ? "good_int_h" : "good_seq_h") + std::to_string(h) + ".gif",
                 encodeWithGiflib(layout));
        }
    }

    GiflibFile ext;
    ext.extensions = true;
    ext.globalBits = 4;
    ext.images.push_back({pattern(9, 7, 4, 1), false, false, 3});
    save(dir, "good_extensions.gif", encodeWithGiflib(ext));

    GiflibFile big;
    big.images.push_back({noise(97, 61, 7), false, false, -1});
    const Bytes noisy = encodeWithGiflib(big);
    save(dir, "good_noise.gif", noisy);

    for (bool interlaced : {false, true}) {
        GiflibFile art;
        art.images.push_back({drawing(160, 120), interlaced, false, -1});
        save(dir, interlaced ? "good_drawing_interlaced.gif" : "good_drawing.gif", encodeWithGiflib(art));
    }

    GiflibFile two;
    two.globalBits = 3;
    two.images.push_back({pattern(11, 5, 3, 2), false, false, 6});
    two.images.push_back({pattern(11, 5, 3, 9), true, true, -1});
    save(dir, "good_two_images.gif", encodeWithGiflib(two));

    const Picture deferred = noise(120, 100, 3);
    const Bytes deferredFile = handMade(deferred, false, {});
    verifyWithGiflib(deferredFile, deferred, "good_deferred_clear.gif");
    save(dir, "good_deferred_clear.gif", deferredFile);

    const Picture plain = pattern(33, 17, 3, 4);
    LzwOptions noClear;
    noClear.leadingClear = false;
    const Bytes noClearFile = handMade(plain, false, noClear);
    verifyWithGiflib(noClearFile, plain, "good_no_leading_clear.gif");
    save(dir, "good_no_leading_clear.gif", noClearFile);

    const Picture small = pattern(15, 9, 3, 6);
    LzwOptions early;
    early.pixelsBeforeEnd = 40;  // inside row 2
    save(dir, "early_end.gif", handMade(small, false, early));
    save(dir, "early_end_interlaced.gif", handMade(small, true, early));
    LzwOptions bad;
    bad.pixelsBeforeBadCode = 37;
    save(dir, "code_above_next.gif", handMade(small, false, bad));

    // Damage inside pass 0 (row 8) and inside pass 2 (row 6), each followed
    // by the valid codes of the rest of the picture.
    for (auto [name, at] : {std::pair{"damaged_interlaced_pass0.gif", 20L},
                            std::pair{"damaged_interlaced_pass2.gif", 65L}}) {
        LzwOptions damage;
        damage.pixelsBeforeBadCode = at;
        damage.resumeAfterBadCode = true;
        save(dir, name, handMade(small, true, damage));
    }

    // Two colours with the smallest code size: the codes widen after the
    // first one. Noise fills the table and goes on without a clear code.
    for (auto [name, leadingClear] : {std::pair{"good_code_size_1.gif", true},
                                      std::pair{"good_code_size_1_no_clear.gif", false}}) {
        Picture bits = noise(leadingClear ? 200 : 37, leadingClear ? 250 : 11, 5);
        bits.bitsPerPixel = 1;
        for (auto& px : bits.pixels) px &= 1;
        LzwOptions one;
        one.minCodeSize = 1;
        one.leadingClear = leadingClear;
        const Bytes file = handMade(bits, false, one);
        verifyWithGiflib(file, bits, name);
        save(dir, name, file);
    }

    // One colour (index 1, so that decoded rows differ from zeroed ones)
    // over more than 4096 x 4096 pixels in about 10 KB; the tests also
    // resize it and cut it.
    Picture flat{8192, 2049, 1, Bytes(static_cast<size_t>(8192) * 2049, 1)};
    const Bytes flatFile = handMade(flat, false, {});
    verifyWithGiflib(flatFile, flat, "flat_8192x2049.gif");
    save(dir, "flat_8192x2049.gif", flatFile);

    // Wider codes than the colour table needs (as some encoders write):
    // the same pixels; a literal past 255 is damage.
    save(dir, "good_small.gif", handMade(small, false, {}));
    LzwOptions wide;
    wide.minCodeSize = 9;
    save(dir, "wide_codes.gif", handMade(small, false, wide));
    wide.literalAt = 37;
    wide.literal = 300;
    save(dir, "wide_codes_bad_literal.gif", handMade(small, false, wide));

    // Cut inside the pixel data, not at a block boundary.
    save(dir, "truncated.gif", Bytes(noisy.begin(), noisy.begin() + static_cast<long>(noisy.size() / 2 + 7)));

    GiflibFile h3;
    h3.globalBits = 3;
    h3.images.push_back({pattern(9, 3, 3, 0), false, false, -1});
    const Bytes base = encodeWithGiflib(h3);
    Bytes aspect = base;
    aspect[12] = 49;
    save(dir, "pixel_ratio.gif", aspect);
    Bytes notGif = base;
    notGif[4] = '8';
    save(dir, "not_gif.gif", notGif);
    Bytes trailer(base.begin(), base.begin() + 13 + 3 * 8);
    trailer.push_back(0x3B);
    save(dir, "trailer_first.gif", trailer);
    return 0;
}
