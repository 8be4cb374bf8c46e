// X11's MIT-SHM as a way to present: the window's picture in memory shared
// with the X server (SharedImage), for windows on an X server on this
// machine with 32-bit pixels.
#pragma once

#include <memory>

#include "platform/sdl/PresentTarget.h"

namespace zorbalt::platform::sdl {

// Null where the window cannot share memory with its X server.
std::unique_ptr<PresentTarget> MakeSharedImageTarget(SDL_Window* window, const char* name);

}  // namespace zorbalt::platform::sdl
