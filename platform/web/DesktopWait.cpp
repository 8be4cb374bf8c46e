#include "platform/sdl/DesktopWait.h"

#include <SDL.h>
#include <emscripten/threading.h>

#include "platform/web/PageEventRing.h"
#include "platform/web/PageWake.h"

namespace zorbalt::platform::web {

std::atomic<uint32_t>& DisplayWakeWord() {
    static std::atomic<uint32_t> word{0};
    return word;
}

}  // namespace zorbalt::platform::web

namespace zorbalt::platform::sdl {

namespace {
// Whatever else SDL may queue by itself (rare) is seen within this.
constexpr double kLongestSleepMs = 100.0;

void Bump() {
    web::DisplayWakeWord().fetch_add(1);
    emscripten_futex_wake(&web::DisplayWakeWord(), 1);
}
}  // namespace

// The page has no connection to wait on: the thread sleeps on the wake word.
DesktopWait::DesktopWait() { mThroughSdl.store(true); }

DesktopWait::~DesktopWait() = default;

void DesktopWait::Attach(SDL_Window* /*window*/) { mAttached = true; }

void DesktopWait::Signal() { Bump(); }

DesktopWaitCounts DesktopWait::Counts() const {
    return {0, mInSdl.load(std::memory_order_relaxed), 0, 0};
}

bool DesktopWait::WaitInSdl(SDL_Event& event) { return SDL_PollEvent(&event) != 0; }

bool DesktopWait::Wait(SDL_Event& event, const std::atomic<bool>& pending, bigtime_t /*holdUntil*/) {
    std::atomic<uint32_t>& word = web::DisplayWakeWord();
    for (;;) {
        // Read before looking: a bump after it ends the sleep below at once.
        const uint32_t seen = word.load();
        web::RunPageEvents();
        emscripten_current_thread_process_queued_calls();
        if (pending.load()) return SDL_PollEvent(&event) != 0;
        if (WaitInSdl(event)) return true;
        mInSdl.fetch_add(1, std::memory_order_relaxed);
        emscripten_futex_wait(&word, seen, kLongestSleepMs);
    }
}

}  // namespace zorbalt::platform::sdl
