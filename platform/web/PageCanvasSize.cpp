// The canvas's size on the page, in CSS pixels, as (width << 16) | height;
// 0 until the page's script first sets it. SDL asks for that size at every
// pointer move, from the display thread, and each ask would be a round trip
// to the page's thread: the page's script stores it here at each fit
// instead (page.js), and canvas-size-library.js answers from it.

#include <cstdint>

#include <emscripten/emscripten.h>

namespace {
alignas(4) int32_t gCanvasCssSize = 0;  // read and written with Atomics
}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE int32_t* zorbalt_canvas_size_word() { return &gCanvasCssSize; }
