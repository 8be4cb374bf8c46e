/*
 * Checks 8-bit bitmaps: how rows are padded, which palette index SetBits stores for a colour, and
 * which bytes it leaves alone. The expected index comes from a plain search over the system
 * palette, and both SetBits and the screen's IndexForColor are held to that one answer. The
 * remaining cases read the bitmap's bytes directly after each call, so a write outside the range
 * asked for shows up as a changed byte.
 */
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "platform/interface/Bitmap.h"
#include "platform/interface/Screen.h"
#include "platform/interface/SystemColorMap.h"

namespace {

// Nearest by squared distance, ties to the lower index, never 255.
uint8 BruteForceNearest(uint8 r, uint8 g, uint8 b) {
    const auto& map = zorbalt::platform::SystemColorMap();
    int best = 0;
    // -1 stands for no candidate yet, which a squared distance can never be, so entry 0 is taken
    // first whatever its distance.
    long bestDistance = -1;
    for (int i = 0; i < 255; ++i) {
        const long dr = long(map[i].red) - r, dg = long(map[i].green) - g, db = long(map[i].blue) - b;
        const long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return uint8(best);
}

TEST(BitmapTest, Cmap8RowsArePaddedToFourBytes) {
    struct Case {
        float right, bottom;
        int32 bytesPerRow, length;
    };
    // The right and bottom edges are inclusive: 1280 means 1281 pixels, padded to 1284, and 720
    // means 721 rows. 1279 gives 1280 pixels, already a multiple of four, so nothing is added.
    for (const Case& c : {Case{1280, 720, 1284, 1284 * 721}, Case{1279, 719, 1280, 1280 * 720},
                          Case{639, 127, 640, 640 * 128}, Case{0, 0, 4, 4}, Case{2, 1, 4, 8}}) {
        BBitmap bitmap(BRect(0, 0, c.right, c.bottom), B_CMAP8);
        ASSERT_EQ(bitmap.InitCheck(), B_OK);
        EXPECT_EQ(bitmap.BytesPerRow(), c.bytesPerRow) << c.right;
        EXPECT_EQ(bitmap.BitsLength(), c.length) << c.right;
        const auto* bits = static_cast<const uint8*>(bitmap.Bits());
        EXPECT_EQ(std::count(bits, bits + bitmap.BitsLength(), 0), c.length) << "fresh bitmaps are zero";
    }
    // With inclusive edges, -1 gives a width and height of zero.
    BBitmap invalid(BRect(0, 0, -1, -1), B_CMAP8);
    EXPECT_NE(invalid.InitCheck(), B_OK);
    EXPECT_EQ(invalid.Bits(), nullptr);
}

TEST(BitmapTest, SetBitsAndIndexForColorAgreeWithBruteForceNearest) {
    // The fixed seed gives the same colours on every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::vector<uint8> triplets;
    for (int i = 0; i < 4000; ++i) triplets.push_back(uint8(random()));
    // Every palette entry itself, and the corners of the cube.
    for (const rgb_color& c : zorbalt::platform::SystemColorMap()) triplets.insert(triplets.end(), {c.red, c.green, c.blue});
    for (int corner = 0; corner < 8; ++corner) {
        triplets.insert(triplets.end(), {uint8(corner & 1 ? 255 : 0), uint8(corner & 2 ? 255 : 0), uint8(corner & 4 ? 255 : 0)});
    }
    const int32 pixels = int32(triplets.size() / 3);
    // A single row puts pixel i at byte i, with padding only after the last one.
    BBitmap bitmap(BRect(0, 0, float(pixels - 1), 0), B_CMAP8);
    // The length counts source bytes, three a pixel even with B_RGB32, while the offset counts
    // bytes of the bitmap.
    bitmap.SetBits(triplets.data(), pixels * 3, 0, B_RGB32);
    const auto* bits = static_cast<const uint8*>(bitmap.Bits());
    BScreen screen(B_MAIN_SCREEN_ID);
    for (int32 i = 0; i < pixels; ++i) {
        const uint8 r = triplets[size_t(i) * 3], g = triplets[size_t(i) * 3 + 1], b = triplets[size_t(i) * 3 + 2];
        const uint8 expected = BruteForceNearest(r, g, b);
        ASSERT_EQ(bits[i], expected) << int(r) << "," << int(g) << "," << int(b);
        ASSERT_EQ(screen.IndexForColor(r, g, b, 255), expected);
    }
}

TEST(BitmapTest, SetBitsNeverWritesPastTheBitmap) {
    // A 5 x 2 bitmap: rows of 8 bytes, 16 in all; the sprite loader's calls
    // give a row's triplets at the row's offset.
    BBitmap bitmap(BRect(0, 0, 4, 1), B_CMAP8);
    ASSERT_EQ(bitmap.BitsLength(), 16);
    std::vector<uint8> white(3 * 40, 255);
    auto* bits = static_cast<uint8*>(bitmap.Bits());
    bitmap.SetBits(white.data(), 15, 8, B_RGB32);  // row 1: five pixels
    EXPECT_EQ(bits[8], zorbalt::platform::kSystemWhiteIndex);
    EXPECT_EQ(bits[12], zorbalt::platform::kSystemWhiteIndex);
    EXPECT_EQ(bits[13], 0) << "the padding after the row is left alone";
    // 120 source bytes would make 40 pixels, but only bytes 14 and 15 remain.
    bitmap.SetBits(white.data(), int32(white.size()), 14, B_RGB32);  // longer than what is left
    EXPECT_EQ(bits[15], zorbalt::platform::kSystemWhiteIndex);
    std::fill(bits, bits + 16, 0);
    // Before the start, exactly one past the last byte, and far beyond it.
    for (int32 offset : {-1, 16, 1000}) bitmap.SetBits(white.data(), 15, offset, B_RGB32);
    bitmap.SetBits(nullptr, 15, 0, B_RGB32);
    bitmap.SetBits(white.data(), -3, 0, B_RGB32);
    EXPECT_EQ(std::count(bits, bits + 16, 0), 16);
}

}  // namespace
