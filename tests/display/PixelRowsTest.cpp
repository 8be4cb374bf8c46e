// The conversion of 8-bit pixels into a 32-bit surface: streamed where a row
// starts on a cache line and fills whole lines, plain elsewhere, the same
// pixels either way, and nothing written outside the pixels' place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/sdl/PixelRows.h"

namespace {

using zorbalt::platform::sdl::ConvertPixels32;
using zorbalt::platform::sdl::FenceStreamed;

TEST(PixelRowsTest, EveryScaleOffsetAndCountGivesTheSamePixels) {
    uint32 lut[256];
    for (int i = 0; i < 256; ++i) lut[i] = 0xff000000u | uint32(i) * 0x010203u;
    std::vector<uint8> src(64);
    for (size_t i = 0; i < src.size(); ++i) src[i] = uint8(i * 37 + 11);
    constexpr uint32 kUntouched = 0xdeadbeef;
    const struct {
        int32 scale, count;
        size_t offset, pitch;  // bytes from a cache line, bytes between rows
        bool streamed;
    } cases[] = {
        {1, 32, 0, 2560, true},    // a band at x1
        {1, 16, 0, 2560, true},
        {1, 32, 4, 2564, false},   // an odd width's row, off the line
        {1, 32, 16, 2560, false},  // on 16 bytes, not on a line
        {1, 20, 0, 2560, false},   // no whole lines
        {1, 5, 0, 2560, false},
        {2, 32, 0, 5120, true},    // a band at x2
        {2, 8, 0, 5120, true},
        {2, 32, 0, 5128, false},   // the second row off the line
        {2, 32, 8, 5120, false},
        {2, 7, 0, 5120, false},
        {3, 32, 0, 7680, false},
        {3, 1, 12, 7692, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "x" << c.scale << ", " << c.count << " pixels at " << c.offset
                                        << ", pitch " << c.pitch);
        const size_t rows = size_t(c.scale);
        // Room for the rows and a margin before and after them, from a line.
        std::vector<uint8> memory(c.offset + c.pitch * rows + 256 + 64);
        uint8* lineStart = memory.data() + (64 - reinterpret_cast<uintptr_t>(memory.data()) % 64) % 64 + 64;
        auto* all = reinterpret_cast<uint32*>(memory.data());
        std::fill(all, all + memory.size() / 4, kUntouched);
        uint8* first = lineStart + c.offset;
        EXPECT_EQ(ConvertPixels32(src.data(), c.count, c.scale, first, c.pitch, lut), c.streamed);
        FenceStreamed();
        for (size_t i = 0; i + 4 <= memory.size(); i += 4) {
            uint32 got;
            std::memcpy(&got, memory.data() + i, 4);
            const ptrdiff_t at = memory.data() + i - first;
            uint32 expected = kUntouched;
            if (at >= 0 && size_t(at) < c.pitch * rows) {
                const size_t row = size_t(at) / c.pitch, column = (size_t(at) % c.pitch) / 4;
                const size_t columns = size_t(c.count) * size_t(c.scale);
                if (row < rows && column < columns) expected = lut[src[column / size_t(c.scale)]];
            }
            if (got != expected) {
                ADD_FAILURE() << "byte " << at << " from the first pixel: " << std::hex << got << " for " << expected;
                break;
            }
        }
    }
}

}  // namespace
