/*
 * Starts and stops SDL subsystems one call at a time: both functions hold the same mutex, built on
 * first use, for the whole SDL call.
 */
#include "platform/sdl/SdlLibrary.h"

#include <mutex>

#include <SDL.h>

namespace zorbalt::platform::sdl {

namespace {
std::mutex& InitLock() {
    static std::mutex lock;
    return lock;
}
}  // namespace

bool InitSubsystems(std::uint32_t flags) {
    std::lock_guard<std::mutex> guard(InitLock());
    return SDL_InitSubSystem(flags) == 0;
}

void QuitSubsystems(std::uint32_t flags) {
    std::lock_guard<std::mutex> guard(InitLock());
    SDL_QuitSubSystem(flags);
}

}  // namespace zorbalt::platform::sdl
