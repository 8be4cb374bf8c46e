#include "platform/sdl/DesktopWait.h"

#include <SDL.h>

namespace zorbalt::platform::sdl {

// The page has no connection to wait on: every wait is SDL's, woken by an
// event of our own.
DesktopWait::DesktopWait() { mThroughSdl.store(true); }

DesktopWait::~DesktopWait() = default;

void DesktopWait::Attach(SDL_Window* /*window*/) { mAttached = true; }

void DesktopWait::Signal() {
    SDL_Event event{};
    event.type = mSdlEvent.load(std::memory_order_acquire);
    if (event.type != 0) SDL_PushEvent(&event);
}

DesktopWaitCounts DesktopWait::Counts() const {
    return {0, mInSdl.load(std::memory_order_relaxed), 0, 0};
}

bool DesktopWait::WaitInSdl(SDL_Event& event) {
    mInSdl.fetch_add(1, std::memory_order_relaxed);
    return SDL_WaitEvent(&event) != 0;
}

bool DesktopWait::Wait(SDL_Event& event, const std::atomic<bool>& pending, bigtime_t /*holdUntil*/) {
    if (pending.load()) return SDL_PollEvent(&event) != 0;
    return WaitInSdl(event);
}

}  // namespace zorbalt::platform::sdl
