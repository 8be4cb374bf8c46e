#include "platform/sdl/PresentTarget.h"

#include <atomic>
#include <cstring>

#include "platform/sdl/SharedImageTarget.h"
#include "platform/sdl/WaylandImageTarget.h"
#include "platform/sdl/WindowSurfaceTarget.h"

namespace zorbalt::platform::sdl {

namespace {

struct Way {
    const char* name;
    std::unique_ptr<PresentTarget> (*make)(SDL_Window*, const char* name);
};

// In the order they are tried: the desktop's shared memory sends a picture
// without waiting for the server (each applies only to its own kind of
// desktop); SDL's surface works wherever SDL has one, which on Wayland it
// has only through OpenGL, left off here.
const Way kWays[] = {
    {"wayland-shm", MakeWaylandImageTarget},
    {"x11-shm", MakeSharedImageTarget},
    {"sdl-surface", WindowSurfaceTarget::Create},
};

std::atomic<bool> sRefuseEvery{false};

}  // namespace

std::unique_ptr<PresentTarget> ChoosePresentTarget(SDL_Window* window, const char* refused) {
    if (sRefuseEvery.load(std::memory_order_relaxed)) {
        SDL_SetError("every way of presenting refused (test)");
        return nullptr;
    }
    bool after = refused == nullptr;
    for (const Way& way : kWays) {
        if (!after) {
            after = std::strcmp(way.name, refused) == 0;
            continue;
        }
        if (std::unique_ptr<PresentTarget> target = way.make(window, way.name)) return target;
    }
    return nullptr;
}

void RefuseEveryPresentTarget(bool refuse) { sRefuseEvery.store(refuse, std::memory_order_relaxed); }

}  // namespace zorbalt::platform::sdl
