/*
 * Destroys a window at once, so no retired ones are kept.
 */
#include "platform/sdl/WindowRetirement.h"

#include <SDL.h>

namespace zorbalt::platform::sdl {

void RetireWindow(SDL_Window* window) { SDL_DestroyWindow(window); }

void DestroyRetiredWindows() {}

}  // namespace zorbalt::platform::sdl
