// Where a window's content lies on its desktop window: the largest
// whole-number scale that fits, centred, so that full screen shows it on
// black. In a window of the content's scaled size that is the window itself.
#pragma once

#include "platform/interface/Geometry.h"
#include "platform/kernel/KernelTypes.h"

namespace zorbalt::platform::sdl {

struct ContentPlacement {
    int32 scale = 1;
    int32 left = 0;  // negative when the window is smaller than the content
    int32 top = 0;

    static ContentPlacement Fit(int32 contentWidth, int32 contentHeight, int32 windowWidth, int32 windowHeight);
    // A window pixel as a content point (outside the content when off it).
    BPoint ToContent(int32 x, int32 y) const;

    struct Range {
        int32 left, top, right, bottom;  // content columns [left, right), rows [top, bottom)
    };
    // The content pixels whose scaled squares lie wholly in the window.
    Range Visible(int32 windowWidth, int32 windowHeight) const;
};

}  // namespace zorbalt::platform::sdl
