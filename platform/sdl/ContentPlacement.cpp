/*
 * Converts between window and content pixels by a whole-number scale and a margin, rounding down
 * on both sides of zero.
 */
#include "platform/sdl/ContentPlacement.h"

#include <algorithm>

namespace zorbalt::platform::sdl {

namespace {
// Plain division would turn -1 / 3 into 0, putting a pixel left of the content inside it; this
// gives -1.
int32 FloorDiv(int32 value, int32 by) { return value >= 0 ? value / by : -((-value + by - 1) / by); }
}  // namespace

ContentPlacement ContentPlacement::Fit(int32 contentWidth, int32 contentHeight, int32 windowWidth,
                                       int32 windowHeight) {
    ContentPlacement placement;
    if (contentWidth <= 0 || contentHeight <= 0) return placement;
    // 640x480 in 1920x1080 gives min(3, 2) = 2, left 320, top 60.
    placement.scale = std::max<int32>(1, std::min(windowWidth / contentWidth, windowHeight / contentHeight));
    placement.left = (windowWidth - contentWidth * placement.scale) / 2;
    placement.top = (windowHeight - contentHeight * placement.scale) / 2;
    return placement;
}

ContentPlacement::Range ContentPlacement::Visible(int32 windowWidth, int32 windowHeight) const {
    // Not clipped to the content: left 10, scale 2 and width 660 give columns -5 to 325.
    return Range{FloorDiv(-left + scale - 1, scale), FloorDiv(-top + scale - 1, scale),
                 FloorDiv(windowWidth - left, scale), FloorDiv(windowHeight - top, scale)};
}

BPoint ContentPlacement::ToContent(int32 x, int32 y) const {
    return BPoint(float(FloorDiv(x - left, scale)), float(FloorDiv(y - top, scale)));
}

}  // namespace zorbalt::platform::sdl
