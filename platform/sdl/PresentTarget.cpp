/*
 * Walks the back-end's list of ways in order and returns the first target that can be made, or
 * null when the list runs out.
 */
#include "platform/sdl/PresentTarget.h"

#include <atomic>
#include <cstring>


namespace zorbalt::platform::sdl {

namespace {

std::atomic<bool> sRefuseEvery{false};

}  // namespace

std::unique_ptr<PresentTarget> ChoosePresentTarget(SDL_Window* window, const char* refused) {
    if (sRefuseEvery.load(std::memory_order_relaxed)) {
        SDL_SetError("every way of presenting refused (test)");
        return nullptr;
    }
    // The refused way is skipped along with those before it; a name that matches none leaves every
    // way skipped, so the result is null.
    bool after = refused == nullptr;
    for (const PresentWay& way : PresentWays()) {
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
