// Wayland's shared memory as a way to present: the window's picture in
// wl_shm buffers attached to its own surface (WaylandImage), for windows on
// a Wayland compositor that offers 32-bit shared-memory buffers.
#pragma once

#include <memory>

#include "platform/sdl/PresentTarget.h"

namespace zorbalt::platform::sdl {

// Null where the window is not on Wayland or the compositor refuses.
std::unique_ptr<PresentTarget> MakeWaylandImageTarget(SDL_Window* window, const char* name);

}  // namespace zorbalt::platform::sdl
