#include "platform/desktop/SharedImageTarget.h"
#include "platform/desktop/WaylandImageTarget.h"
#include "platform/sdl/PresentTarget.h"
#include "platform/sdl/WindowSurfaceTarget.h"

namespace zorbalt::platform::sdl {

namespace {
// In the order they are tried: the desktop's shared memory sends a picture
// without waiting for the server (each applies only to its own kind of
// desktop); SDL's surface works wherever SDL has one, which on Wayland it
// has only through OpenGL, left off here.
const PresentWay kWays[] = {
    {"wayland-shm", MakeWaylandImageTarget},
    {"x11-shm", MakeSharedImageTarget},
    {"sdl-surface", WindowSurfaceTarget::Create},
};
}  // namespace

std::span<const PresentWay> PresentWays() { return kWays; }

}  // namespace zorbalt::platform::sdl
