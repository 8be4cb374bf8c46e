#include "platform/sdl/PixelRows.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zorbalt::platform::sdl {

namespace {

#if defined(__SSE2__)
bool OnLine(const uint8* at) { return (reinterpret_cast<uintptr_t>(at) & 63) == 0; }

// The surface is read next by the X server, not by us: streaming stores
// skip reading each 64-byte line into our cache before it is overwritten.
// Only rows that start on a line and fill whole lines are streamed: a line
// written partly plain and partly streamed costs more than either, so an
// odd width's rows are written plainly.
void StreamRow1(const uint8* src, int32 count, uint8* row, const uint32* lut) {
    auto* dst = reinterpret_cast<__m128i*>(row);
    for (int32 x = 0; x < count; x += 4, ++dst) {
        _mm_stream_si128(dst, _mm_setr_epi32(int(lut[src[x]]), int(lut[src[x + 1]]), int(lut[src[x + 2]]),
                                             int(lut[src[x + 3]])));
    }
}

void StreamRows2(const uint8* src, int32 count, uint8* top, uint8* bottom, const uint32* lut) {
    auto* upper = reinterpret_cast<__m128i*>(top);
    auto* lower = reinterpret_cast<__m128i*>(bottom);
    for (int32 x = 0; x < count; x += 2, ++upper, ++lower) {
        const int a = int(lut[src[x]]), b = int(lut[src[x + 1]]);
        const __m128i v = _mm_setr_epi32(a, a, b, b);
        _mm_stream_si128(upper, v);
        _mm_stream_si128(lower, v);
    }
}
#endif

}  // namespace

bool ConvertPixels32(const uint8* src, int32 count, int32 scale, uint8* first, size_t pitch, const uint32* lut) {
    if (count <= 0 || scale <= 0) return false;
#if defined(__SSE2__)
    // Whole lines: 16 pixels at x1, 8 at x2.
    if (scale == 1 && OnLine(first) && count % 16 == 0) {
        StreamRow1(src, count, first, lut);
        return true;
    }
    if (scale == 2 && OnLine(first) && OnLine(first + pitch) && count % 8 == 0) {
        StreamRows2(src, count, first, first + pitch, lut);
        return true;
    }
#endif
    auto* dst = reinterpret_cast<uint32*>(first);
    if (scale == 1) {
        for (int32 x = 0; x < count; ++x) dst[x] = lut[src[x]];
    } else if (scale == 2) {
        for (int32 x = 0; x < count; ++x, dst += 2) dst[0] = dst[1] = lut[src[x]];
    } else {
        for (int32 x = 0; x < count; ++x, dst += scale) std::fill_n(dst, scale, lut[src[x]]);
    }
    const size_t rowBytes = size_t(count) * size_t(scale) * sizeof(uint32);
    for (int32 i = 1; i < scale; ++i) std::memcpy(first + size_t(i) * pitch, first, rowBytes);
    return false;
}

void FenceStreamed() {
#if defined(__SSE2__)
    _mm_sfence();
#endif
}

}  // namespace zorbalt::platform::sdl
