// What a platform window asks of the display when it opens.
#pragma once

#include <string>

#include "platform/kernel/KernelTypes.h"

namespace zorbalt::platform::sdl {

struct WindowSetup {
    std::string title;
    int32 left = 0;  // where it asks to be, at scale 1
    int32 top = 0;
    bool centered = false;
    bool modal = false;  // input to other windows waits while it is shown
    // The automatic scale shows this many content lines at about the
    // desktop's height (0: the largest scale that fits).
    int32 scaleBasis = 0;
};

}  // namespace zorbalt::platform::sdl
