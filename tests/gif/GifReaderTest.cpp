// CGifReader against giflib on pictures giflib wrote, and on hand-made
// streams that are damaged or unusual.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gif/bCGifReader.h"
#include "platform/interface/Screen.h"
#include "tests/gif/GiflibReference.h"

namespace {

using Bytes = std::vector<uint8_t>;

const std::string kFixtures = std::string(ZORBALT_SOURCE_DIR) + "/tests/gif/fixtures/";
constexpr uint8_t kUntouched = 0xAB;

Bytes LoadFixture(const std::string& name) {
    std::ifstream in(kFixtures + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Decoded {
    bool ok = false;
    Bytes pixels;
    long count = -1;
    bool nullOnFailure = true;
    std::array<uint8_t, 768> palette{};
    std::string log;
};

// Decodes `images` images in turn with one reader; the result is the last.
Decoded Decode(const Bytes& data, bool raw, int images = 1) {
    Decoded d;
    d.palette.fill(kUntouched);
    CGifReader reader;
    testing::internal::CaptureStdout();
    for (int i = 0; i < images; ++i) {
        unsigned char* pixels = reinterpret_cast<unsigned char*>(&d);  // must be replaced
        d.ok = reader.decoder(data.data(), static_cast<long>(data.size()), pixels, d.count,
                              raw ? d.palette.data() : nullptr);
        if (d.ok) {
            d.pixels.assign(pixels, pixels + d.count);
            delete[] pixels;
        } else {
            d.nullOnFailure = pixels == nullptr;
        }
    }
    d.log = testing::internal::GetCapturedStdout();
    return d;
}

std::string LogLine(const char* message, long offset) {
    return "CGifReader / error \"" + std::string(message) + "\" at offset " + std::to_string(offset) +
           "\n";
}

uint8_t ScreenIndex(const ReferenceImage& ref, uint8_t raw) {
    if (raw == ref.transparent) return B_TRANSPARENT_8_BIT;
    const uint8_t* rgb = &ref.activeRgb[3u * raw];
    return BScreen(B_MAIN_SCREEN_ID).IndexForColor(rgb[0], rgb[1], rgb[2], 255);
}

// Every row giflib delivered must be ours, in both modes.
void ExpectRowsMatch(const ReferenceImage& ref, const Decoded& raw, const Decoded& screen) {
    ASSERT_TRUE(ref.found);
    ASSERT_EQ(raw.count, static_cast<long>(ref.width) * ref.height);
    ASSERT_EQ(raw.pixels.size(), ref.pixels.size());
    ASSERT_EQ(screen.pixels.size(), ref.pixels.size());
    for (int y = 0; y < ref.height; ++y) {
        if (!ref.rowDecoded[static_cast<size_t>(y)]) continue;
        for (int x = 0; x < ref.width; ++x) {
            const size_t i = static_cast<size_t>(y) * ref.width + x;
            const uint8_t v = ref.pixels[i];
            ASSERT_EQ(raw.pixels[i], v == ref.transparent ? 255 : v) << "raw x " << x << " y " << y;
            ASSERT_EQ(screen.pixels[i], ScreenIndex(ref, v)) << "screen x " << x << " y " << y;
        }
    }
}

std::vector<std::string> GoodFixtures() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(kFixtures)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("good_", 0) == 0) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Heights 1 to 9 sequential and interlaced, odd widths, code sizes 2 to 8,
// local and global tables, extensions with a transparent index, a stream
// without a leading clear code and one that fills the table and goes on.
TEST(GifReader, GoodPicturesDecodeLikeGiflibInBothModes) {
    const std::vector<std::string> names = GoodFixtures();
    ASSERT_GE(names.size(), 20u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const Bytes file = LoadFixture(name);
        const ReferenceImage ref = DecodeWithGiflib(file);
        ASSERT_TRUE(ref.complete());
        const Decoded raw = Decode(file, true);
        const Decoded screen = Decode(file, false);
        ASSERT_TRUE(raw.ok);
        ASSERT_TRUE(screen.ok);
        EXPECT_EQ(raw.log, "");
        EXPECT_EQ(screen.log, "");
        ExpectRowsMatch(ref, raw, screen);
        // The palette is the global table, even when a local one drives the
        // pixels, and nothing at all without a global table.
        const size_t n = ref.globalRgb.size();
        EXPECT_TRUE(std::equal(ref.globalRgb.begin(), ref.globalRgb.end(), raw.palette.begin()));
        EXPECT_TRUE(std::all_of(raw.palette.begin() + static_cast<long>(n), raw.palette.end(),
                                [](uint8_t b) { return b == kUntouched; }));
    }
}

// What the fixtures are there for, seen in our reader's own output.
TEST(GifReader, FixturesCoverTransparencyAndBothTableKinds) {
    // good_extensions declares index 3 transparent: 255 in the pixels of
    // both modes, while the palette keeps index 3's colour.
    const Bytes ext = LoadFixture("good_extensions.gif");
    const ReferenceImage ref = DecodeWithGiflib(ext);
    ASSERT_EQ(ref.transparent, 3);
    const Decoded raw = Decode(ext, true);
    const Decoded screen = Decode(ext, false);
    ASSERT_TRUE(raw.ok && screen.ok);
    ASSERT_EQ(raw.pixels.size(), ref.pixels.size());
    ASSERT_NE(std::count(ref.pixels.begin(), ref.pixels.end(), 3), 0);
    ASSERT_EQ(std::count(ref.pixels.begin(), ref.pixels.end(), 255), 0);
    for (size_t i = 0; i < ref.pixels.size(); ++i) {
        EXPECT_EQ(raw.pixels[i] == 255, ref.pixels[i] == 3) << i;
        EXPECT_EQ(screen.pixels[i] == 255, ref.pixels[i] == 3) << i;
    }
    EXPECT_TRUE(std::equal(ref.globalRgb.begin() + 9, ref.globalRgb.begin() + 12, raw.palette.begin() + 9));

    // good_seq_h2 has both tables, of different colours: the screen pixels
    // are the local table's, which differ from the global table's somewhere.
    const Bytes both = LoadFixture("good_seq_h2.gif");
    const ReferenceImage two = DecodeWithGiflib(both);
    ASSERT_FALSE(two.globalRgb.empty());
    const Decoded local = Decode(both, false);
    ASSERT_TRUE(local.ok);
    ASSERT_EQ(local.pixels.size(), two.pixels.size());
    BScreen screenMap(B_MAIN_SCREEN_ID);
    size_t differ = 0;
    for (size_t i = 0; i < two.pixels.size(); ++i) {
        const uint8_t* g = &two.globalRgb[3u * two.pixels[i]];
        EXPECT_EQ(local.pixels[i], ScreenIndex(two, two.pixels[i])) << i;
        if (local.pixels[i] != screenMap.IndexForColor(g[0], g[1], g[2], 255)) ++differ;
    }
    EXPECT_NE(differ, 0u);
    EXPECT_TRUE(std::equal(two.globalRgb.begin(), two.globalRgb.end(), Decode(both, true).palette.begin()));
}

TEST(GifReader, LaterCallsDecodeTheNextImageAndKeepTheTransparentIndex) {
    const Bytes file = LoadFixture("good_two_images.gif");
    const ReferenceImage ref = DecodeWithGiflib(file, 1);
    ASSERT_TRUE(ref.complete());
    ASSERT_EQ(ref.transparent, 6);  // declared before the first image only
    ExpectRowsMatch(ref, Decode(file, true, 2), Decode(file, false, 2));

    const Decoded third = Decode(file, true, 3);
    EXPECT_FALSE(third.ok);
    EXPECT_EQ(third.log, LogLine("GIF End Of File", static_cast<long>(file.size())));
}

// A well-formed 9 x 3 picture: 13-byte header, 8-entry global table, the
// image descriptor at 37, the minimum code size at 47.
Bytes Plain() {
    Bytes b = LoadFixture("pixel_ratio.gif");
    b[12] = 0;
    return b;
}

struct HeaderCase {
    const char* what;
    Bytes data;
    std::string log;
};

TEST(GifReader, BrokenHeadersFailWithTheirLogLine) {
    Bytes badCodeSize0 = Plain();
    badCodeSize0[47] = 0;
    Bytes badCodeSize12 = Plain();
    badCodeSize12[47] = 12;
    Bytes badBlock = Plain();
    badBlock[37] = 0x00;
    const Bytes ext = LoadFixture("good_extensions.gif");
    const Bytes cutInComment(ext.begin(), ext.begin() + 70);
    const Bytes plain = Plain();
    const Bytes cutInHeader(plain.begin(), plain.begin() + 10);
    const Bytes cutInTable(plain.begin(), plain.begin() + 30);
    const Bytes cutInDescriptor(plain.begin(), plain.begin() + 42);

    const HeaderCase cases[] = {
        {"signature", LoadFixture("not_gif.gif"), LogLine("Not a GIF", 6)},
        {"aspect byte", LoadFixture("pixel_ratio.gif"), LogLine("GIF Struct Error", 13)},
        {"trailer first", LoadFixture("trailer_first.gif"), LogLine("GIF End Of File", 38)},
        {"code size 0", badCodeSize0, LogLine("GIF Struct Error", 48)},
        {"code size 12", badCodeSize12, LogLine("GIF Struct Error", 48)},
        {"unknown block", badBlock, LogLine("GIF Struct Error", 38)},
        {"extension cut off", cutInComment, LogLine("GIF Struct Error", 70)},
        // Short reads are silent.
        {"empty", Bytes(), ""},
        {"cut in header", cutInHeader, ""},
        {"cut in colour table", cutInTable, ""},
        {"cut in descriptor", cutInDescriptor, ""},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.what);
        for (bool raw : {true, false}) {
            const Decoded d = Decode(c.data, raw);
            EXPECT_FALSE(d.ok);
            EXPECT_TRUE(d.nullOnFailure);
            EXPECT_EQ(d.log, c.log);
        }
    }
}

// flat_8192x2049.gif: index 1 everywhere, 2 colour table entries, the image
// descriptor at 19 (size at 24 and 26) and its pixel data from 30.
Bytes Flat(int width, int height, size_t dataBytes = SIZE_MAX) {
    Bytes b = LoadFixture("flat_8192x2049.gif");
    b[24] = static_cast<uint8_t>(width);
    b[25] = static_cast<uint8_t>(width >> 8);
    b[26] = static_cast<uint8_t>(height);
    b[27] = static_cast<uint8_t>(height >> 8);
    if (dataBytes != SIZE_MAX) b.resize(30 + dataBytes);
    return b;
}

// A claim of 65535 x 32767 pixels over 824 KB of noise: the data is too
// long for the bound to refuse it, and goes wrong at once.
Bytes HugeOverNoise() {
    Bytes b = Flat(65535, 32767, 0);
    uint32_t s = 12345;
    for (int block = 0; block < 824 * 1024 / 256; ++block) {
        b.push_back(255);
        for (int i = 0; i < 255; ++i) {
            s = s * 1664525u + 1013904223u;
            b.push_back(static_cast<uint8_t>(s >> 24));
        }
    }
    b.push_back(0);
    b.push_back(0x3B);
    return b;
}

// Up to 4096 x 4096 pixels the buffer is made whatever the data holds;
// beyond, only when the data yields every row. Refusals are silent, as
// allocation failures are.
TEST(GifReader, ClaimsTheDataCannotFillAreRefusedOnlyAboveTheTrustedSize) {
    Bytes huge = Plain();
    huge[42] = huge[43] = huge[44] = huge[45] = 0xFF;  // 65535 x 65535 from a few bytes
    Bytes wide = Plain();
    wide[42] = wide[43] = 0xFF;  // 65535 x 3 from 27 pixels of data
    Bytes noWidth = Plain();
    noWidth[42] = noWidth[43] = 0;
    Bytes noHeight = Plain();
    noHeight[44] = noHeight[45] = 0;
    const std::string earlyEnd = LogLine("GIF Struct Error", static_cast<long>(wide.size()) - 2);

    const struct {
        const char* what;
        Bytes data;
        bool ok;
        long count;
        std::string log;
    } cases[] = {
        {"more pixels than 32 bits can count", huge, false, 65535L * 65535L, ""},
        {"small claim, little data", wide, true, 65535L * 3, earlyEnd},
        {"width 0", noWidth, true, 0, ""},
        {"height 0", noHeight, true, 0, ""},
        {"4096 x 4096 from 20 bytes", Flat(4096, 4096, 20), true, 4096L * 4096, ""},
        {"one row more from 2000 bytes", Flat(4096, 4097, 2000), false, 4096L * 4097, ""},
        {"large and whole", Flat(8192, 2049), true, 8192L * 2049, ""},
        {"large, within the bound, not whole", Flat(8192, 2900), false, 8192L * 2900, ""},
        {"huge claim over much noise", HugeOverNoise(), false, 65535L * 32767, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Decoded d = Decode(c.data, true);
        EXPECT_EQ(d.ok, c.ok);
        EXPECT_TRUE(d.ok || d.nullOnFailure);
        EXPECT_EQ(d.count, c.count);
        EXPECT_EQ(d.log, c.log);
        if (d.ok) {
            EXPECT_EQ(static_cast<long>(d.pixels.size()), c.count);
        }
    }
    // The pass that proves a large picture whole leaves nothing behind.
    const Decoded whole = Decode(Flat(8192, 2049), true);
    EXPECT_TRUE(std::all_of(whole.pixels.begin(), whole.pixels.end(), [](uint8_t b) { return b == 1; }));
}

// Pictures of ordinary size cut inside their pixel data: every row the data
// holds, the rest zero, no log line (a short read is silent). A sub-block
// cut short holds nothing.
TEST(GifReader, CutPicturesOfOrdinarySizeDecodeTheRowsTheyHold) {
    const struct {
        int width, height;
        size_t dataBytes;
        bool holdsRows;
    } cases[] = {{640, 480, 100, false}, {640, 480, 600, true}, {4096, 4096, 2000, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " cut after " << c.dataBytes);
        const Bytes file = Flat(c.width, c.height, c.dataBytes);
        const ReferenceImage ref = DecodeWithGiflib(file);
        ASSERT_TRUE(ref.found);
        ASSERT_EQ(ref.rowDecoded[1], c.holdsRows);
        ASSERT_FALSE(ref.rowDecoded[static_cast<size_t>(c.height - 1)]);
        const Decoded d = Decode(file, true);
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.log, "");
        ASSERT_EQ(d.pixels.size(), ref.pixels.size());
        for (int y = 0; y < c.height; ++y) {
            const auto row = d.pixels.begin() + static_cast<long>(y) * c.width;
            if (ref.rowDecoded[static_cast<size_t>(y)]) {
                ASSERT_TRUE(std::equal(row, row + c.width, ref.pixels.begin() + (row - d.pixels.begin())))
                    << "row " << y;
            } else {
                ASSERT_TRUE(std::all_of(row, row + c.width, [](uint8_t b) { return b == 0; })) << "row " << y;
            }
        }
    }
}

TEST(GifReader, CutPixelDataKeepsTheRowsBeforeTheCutSilently) {
    const Bytes file = LoadFixture("truncated.gif");
    const ReferenceImage ref = DecodeWithGiflib(file);
    ASSERT_FALSE(ref.complete());
    ASSERT_TRUE(ref.rowDecoded[0]);
    const Decoded raw = Decode(file, true);
    const Decoded screen = Decode(file, false);
    EXPECT_TRUE(raw.ok);
    EXPECT_EQ(raw.log, "");
    EXPECT_EQ(screen.log, "");
    ExpectRowsMatch(ref, raw, screen);
    // What the data never reached is zero, not left over memory.
    const size_t lastRow = static_cast<size_t>(ref.height - 1) * ref.width;
    EXPECT_TRUE(std::all_of(raw.pixels.begin() + static_cast<long>(lastRow), raw.pixels.end(),
                            [](uint8_t b) { return b == 0; }));
}

// 15 x 9 pictures whose code stream ends, or goes wrong, inside row 2.
TEST(GifReader, DamagedCodeStreamsKeepTheRowsBeforeTheDamage) {
    const struct {
        const char* name;
        const char* message;
    } cases[] = {{"early_end.gif", "GIF Struct Error"}, {"code_above_next.gif", "GIF Decoding Error"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes file = LoadFixture(c.name);
        const ReferenceImage ref = DecodeWithGiflib(file);
        ASSERT_TRUE(ref.rowDecoded[1]);
        ASSERT_FALSE(ref.rowDecoded[2]);
        const Decoded raw = Decode(file, true);
        const Decoded screen = Decode(file, false);
        EXPECT_TRUE(raw.ok);
        // The read position is the end of the sub-block that held the code.
        EXPECT_EQ(raw.log, LogLine(c.message, static_cast<long>(file.size()) - 2));
        EXPECT_EQ(screen.log, raw.log);
        ExpectRowsMatch(ref, raw, screen);
        EXPECT_TRUE(std::all_of(raw.pixels.begin() + 2 * 15, raw.pixels.end(),
                                [](uint8_t b) { return b == 0; }));
    }
}

// Minimum code size 9 for an 8-colour picture: codes are wider, pixels the
// same; a literal past 255 is no colour index and ends the image.
TEST(GifReader, WideCodesGiveTheSamePixelsAndRejectLiteralsPast255) {
    const Decoded expected = Decode(LoadFixture("good_small.gif"), true);
    ASSERT_TRUE(expected.ok);
    const Decoded wide = Decode(LoadFixture("wide_codes.gif"), true);
    EXPECT_TRUE(wide.ok);
    EXPECT_EQ(wide.log, "");
    EXPECT_EQ(wide.pixels, expected.pixels);

    const Bytes file = LoadFixture("wide_codes_bad_literal.gif");
    const Decoded bad = Decode(file, true);
    EXPECT_TRUE(bad.ok);
    EXPECT_EQ(bad.log, LogLine("GIF Decoding Error", static_cast<long>(file.size()) - 2));
    ASSERT_EQ(bad.pixels.size(), expected.pixels.size());
    EXPECT_TRUE(std::equal(bad.pixels.begin(), bad.pixels.begin() + 2 * 15, expected.pixels.begin()));
    EXPECT_TRUE(std::all_of(bad.pixels.begin() + 2 * 15, bad.pixels.end(), [](uint8_t b) { return b == 0; }));
}

TEST(GifReader, InterlacedDamageEndsEveryLaterPassAtOnce) {
    const Bytes file = LoadFixture("early_end_interlaced.gif");
    const Decoded d = Decode(file, true);
    ASSERT_TRUE(d.ok);
    // Pass 0 (rows 0 and 8) is whole; pass 1 breaks in row 4, and passes 2
    // and 3 stop at their first pixel with the same status.
    const std::string line = LogLine("GIF Struct Error", static_cast<long>(file.size()) - 2);
    EXPECT_EQ(d.log, line + line + line);
    const ReferenceImage ref = DecodeWithGiflib(file);
    ASSERT_TRUE(ref.rowDecoded[0] && ref.rowDecoded[8] && !ref.rowDecoded[4]);
    for (int y = 0; y < 9; ++y) {
        const int source = y < 8 ? 0 : 8;  // pass 0 fills blocks of 8 rows
        EXPECT_TRUE(std::equal(d.pixels.begin() + y * 15, d.pixels.begin() + (y + 1) * 15,
                               ref.pixels.begin() + source * 15))
            << "row " << y;
    }
}

// Damage followed by valid codes: nothing after the damage is decoded, in
// any pass. Each later pass logs the status again at its first pixel; rows
// no pass reached keep the copies of earlier passes, or zero.
TEST(GifReader, InterlacedDamageInTheMiddleKeepsOnlyWhatCameBeforeIt) {
    const struct {
        const char* name;
        int lines;
        std::array<int, 9> source;  // the row each row must equal, -1: zero
    } cases[] = {
        {"damaged_interlaced_pass0.gif", 4, {0, 0, 0, 0, 0, 0, 0, 0, -1}},
        {"damaged_interlaced_pass2.gif", 2, {0, 0, 2, 2, 4, 4, 4, 4, 8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes file = LoadFixture(c.name);
        const ReferenceImage ref = DecodeWithGiflib(file);
        const Decoded d = Decode(file, true);
        ASSERT_TRUE(d.ok);
        std::string log;
        for (int i = 0; i < c.lines; ++i) log += LogLine("GIF Decoding Error", static_cast<long>(file.size()) - 2);
        EXPECT_EQ(d.log, log);
        ASSERT_EQ(d.pixels.size(), 15u * 9u);
        for (int y = 0; y < 9; ++y) {
            const auto row = d.pixels.begin() + y * 15;
            const int from = c.source[static_cast<size_t>(y)];
            if (from < 0) {
                EXPECT_TRUE(std::all_of(row, row + 15, [](uint8_t b) { return b == 0; })) << "row " << y;
            } else {
                ASSERT_TRUE(ref.rowDecoded[static_cast<size_t>(from)]);
                EXPECT_TRUE(std::equal(row, row + 15, ref.pixels.begin() + from * 15)) << "row " << y;
            }
        }
    }
}

// Cut inside pass 0: each row it holds stands for its block of 8, and the
// blocks it never reached are zero.
TEST(GifReader, InterlacedCutInTheFirstPassFillsBlocksOfEight) {
    const Bytes whole = LoadFixture("good_drawing_interlaced.gif");
    const Bytes file(whole.begin(), whole.begin() + 1200);
    const ReferenceImage ref = DecodeWithGiflib(file);
    int blocks = 0;
    while (ref.rowDecoded[static_cast<size_t>(8 * blocks)]) ++blocks;
    ASSERT_GT(blocks, 1);
    ASSERT_LT(8 * blocks, ref.height);
    const Decoded d = Decode(file, true);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.log, "");
    const long w = ref.width;
    for (int y = 0; y < ref.height; ++y) {
        SCOPED_TRACE(y);
        const auto row = d.pixels.begin() + y * w;
        if (y < 8 * blocks) {
            EXPECT_TRUE(std::equal(row, row + w, ref.pixels.begin() + (y / 8) * 8 * w));
        } else {
            EXPECT_TRUE(std::all_of(row, row + w, [](uint8_t b) { return b == 0; }));
        }
    }
}

}  // namespace
