// Where a new desktop window goes and at which whole-number scale, inside
// the desktop's usable area (the desktop minus its panels). The automatic
// scale shows the scale's basis (a number of content lines) at about the
// desktop's height, lowered until the window and its frame fit. A scale the
// player chose is lowered only when the window's bottom rows (the game's
// panel) would be out of reach below the usable area; a window a few
// columns wider than the desktop stays as chosen. The window keeps the
// place it asks for (scaled), moved as little as it takes to lie inside,
// or is centred there.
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
    struct Request {
        int32 width = 0, height = 0;  // the content
        int32 left = 0, top = 0;      // its place, unscaled
        bool centred = false;
        int32 basisLines = 0;         // 0: the largest scale that fits
        int32 chosenScale = 0;        // 0: automatic
    };
    // Room for a frame whose size the desktop does not tell: a title bar.
    static constexpr Frame kFrameAllowance{32, 0, 0, 0};
    static constexpr int32 kLargestScale = 8;

    // frame: null when the desktop does not tell it. Then the automatic
    // scale leaves the allowance, and a choice and the place go by the
    // window alone (a bare X server draws no frame).
    static WindowFit Choose(const Request& request, const Area& usable, int32 desktopHeight, const Frame* frame);

    int32 scale = 1;
    int32 x = 0, y = 0;    // the content's top-left on the desktop
    bool lowered = false;  // the chosen scale did not fit
};

}  // namespace zorbalt::platform::sdl
