/*
 * Draws into a buffer of one-byte colour indices whose rows are exactly mWidth bytes, with no
 * padding. FillRect and Plot do the clipping, and StrokeRect and Line draw through them, so shapes
 * may run off the canvas. No lock is taken here; AlertView::Draw holds the canvas mutex around its
 * painter.
 */
#include "platform/interface/CanvasPainter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/interface/SystemColorMap.h"
#include "platform/sdl/TextRenderer.h"

namespace zorbalt::platform {

// Alpha plays no part in the match.
uint8 IndexOf(rgb_color color) { return NearestSystemIndex(color.red, color.green, color.blue); }

const WidgetColors& WidgetColors::Get() {
    // Filled by position, so the order must follow the members of WidgetColors.
    static const WidgetColors colors{
        {216, 216, 216, 255}, {152, 152, 152, 255}, {0, 0, 0, 255},   {136, 136, 136, 255},
        {96, 96, 96, 255},    {255, 255, 255, 255}, {184, 184, 184, 255},
    };
    return colors;
}

void CanvasPainter::FillRect(int32 left, int32 top, int32 right, int32 bottom, uint8 index) {
    left = std::max<int32>(left, 0);
    top = std::max<int32>(top, 0);
    right = std::min<int32>(right, mWidth - 1);
    bottom = std::min<int32>(bottom, mHeight - 1);
    // Also catches rectangles wholly outside: -5 to -1 clips to 0 to -1.
    if (left > right || top > bottom) return;
    for (int32 y = top; y <= bottom; ++y) {
        std::memset(mPixels + size_t(y) * size_t(mWidth) + size_t(left), index, size_t(right - left + 1));
    }
}

void CanvasPainter::StrokeRect(int32 left, int32 top, int32 right, int32 bottom, uint8 index) {
    FillRect(left, top, right, top, index);
    FillRect(left, bottom, right, bottom, index);
    FillRect(left, top, left, bottom, index);
    FillRect(right, top, right, bottom, index);
}

void CanvasPainter::Plot(int32 x, int32 y, uint8 index) {
    if (x >= 0 && y >= 0 && x < mWidth && y < mHeight) mPixels[size_t(y) * size_t(mWidth) + size_t(x)] = index;
}

void CanvasPainter::Line(int32 x0, int32 y0, int32 x1, int32 y1, uint8 index) {
    const int32 dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int32 sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int32 err = dx + dy;
    for (;;) {
        Plot(x0, y0, index);
        if (x0 == x1 && y0 == y1) break;
        // Saved because the first step changes err, and both tests need the old value. From (0,0)
        // to (3,1) this plots (0,0), (1,0), (2,1) and (3,1).
        const int32 e2 = 2 * err;
        if (e2 >= dy) { err += dy; x0 += sx; }
        if (e2 <= dx) { err += dx; y0 += sy; }
    }
}

void CanvasPainter::Text(int32 x, int32 y, const std::string& text, rgb_color color,
                         rgb_color background) {
    sdl::TextRenderer::Instance().Draw(mPixels, mWidth, mHeight, x, y, text, color, background);
}

}  // namespace zorbalt::platform
