// SDL's subsystems are started from more than one thread (the display
// server's and whoever opens audio), so every start and stop goes through
// here under one lock.
#pragma once

#include <cstdint>

namespace zorbalt::platform::sdl {

// flags: SDL_INIT_* bits. True when the subsystems are up; on failure the
// reason is in SDL_GetError().
bool InitSubsystems(std::uint32_t flags);
void QuitSubsystems(std::uint32_t flags);

}  // namespace zorbalt::platform::sdl
