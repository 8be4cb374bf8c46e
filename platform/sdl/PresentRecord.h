// How long the last presentation of a canvas took, from converting its
// pixels to handing the picture to the desktop, and how many there were:
// written by the display server's thread, read by any (the benchmark).
#pragma once

#include <atomic>

#include "platform/kernel/KernelTypes.h"

namespace zorbalt::platform::sdl {

struct PresentRecord {
    std::atomic<bigtime_t> lastTime{0};
    std::atomic<uint64> count{0};
};

}  // namespace zorbalt::platform::sdl
