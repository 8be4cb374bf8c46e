// Drawing of the platform's own widgets (menus, alerts) into an 8-bit
// buffer: rectangles, lines and text, every call clipped to the buffer.
#pragma once

#include <string>

#include "platform/interface/InterfaceDefs.h"

namespace zorbalt::platform {

class CanvasPainter {
public:
    CanvasPainter(uint8* pixels, int32 width, int32 height)
        : mPixels(pixels), mWidth(width), mHeight(height) {}

    // Inclusive rectangles, as BRect.
    void FillRect(int32 left, int32 top, int32 right, int32 bottom, uint8 index);
    void StrokeRect(int32 left, int32 top, int32 right, int32 bottom, uint8 index);
    void Line(int32 x0, int32 y0, int32 x1, int32 y1, uint8 index);
    // Text with its box's top-left at (x, y), anti-aliased against the
    // background colour it is drawn on.
    void Text(int32 x, int32 y, const std::string& text, rgb_color color, rgb_color background);

private:
    void Plot(int32 x, int32 y, uint8 index);

    uint8* mPixels;
    int32 mWidth;
    int32 mHeight;
};

// The widget colours, as system colour indices.
struct WidgetColors {
    rgb_color panel;      // menu and alert background
    rgb_color highlight;  // chosen title or item
    rgb_color text;
    rgb_color disabledText;
    rgb_color shadow;     // borders
    rgb_color light;      // bevel tops
    rgb_color stripe;     // the alert's left band
    static const WidgetColors& Get();
};
uint8 IndexOf(rgb_color color);

}  // namespace zorbalt::platform
