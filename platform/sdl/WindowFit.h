// Where a new desktop window goes and at which whole-number scale: the
// window and its frame inside the desktop's usable area (the desktop minus
// its panels), centred there. The automatic scale shows the scale's basis
// (a number of content lines) at about the desktop's height; a scale the
// player chose is kept unless it does not fit.
#pragma once

#include "platform/kernel/KernelTypes.h"

namespace zorbalt::platform::sdl {

struct WindowFit {
    struct Area {
        int32 x = 0, y = 0, width = 0, height = 0;
    };
    struct Frame {
        int32 top = 0, left = 0, bottom = 0, right = 0;
    };
    // Room for a frame whose size the desktop does not tell: a title bar.
    static constexpr Frame kFrameAllowance{32, 0, 0, 0};
    static constexpr int32 kLargestScale = 8;

    // width x height: the content. basisLines 0: the largest scale that
    // fits. chosenScale 0: automatic.
    static WindowFit Choose(int32 width, int32 height, const Area& usable, const Frame& frame, int32 desktopHeight,
                            int32 basisLines, int32 chosenScale);

    int32 scale = 1;
    int32 x = 0, y = 0;    // the content's top-left on the desktop
    bool lowered = false;  // the chosen scale did not fit
};

}  // namespace zorbalt::platform::sdl
