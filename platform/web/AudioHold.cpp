#include "platform/sdl/AudioHold.h"

#include <atomic>

#include <emscripten/emscripten.h>

namespace zorbalt::platform::sdl {

namespace {
// Set once by the page when its audio has begun to play.
std::atomic<bool> gSoundStarted{false};
}  // namespace

bool AudioOutputHeldBack() { return !gSoundStarted.load(std::memory_order_relaxed); }

bool AudioPullMustNotWait() { return true; }

}  // namespace zorbalt::platform::sdl

// The page's main thread calls it: a plain store, nothing that could wait.
extern "C" EMSCRIPTEN_KEEPALIVE void zorbalt_sound_started() {
    zorbalt::platform::sdl::gSoundStarted.store(true, std::memory_order_relaxed);
}
