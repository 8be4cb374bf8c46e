// Where a closed desktop window goes. On Wayland it is only hidden, and
// destroyed with the rest when video stops: SDL 2.26 with libdecor keeps
// pointers into a destroyed window's data, and a later pointer event over
// the remaining window's frame can end the process (seen on weston after
// an alert closed; hidden windows never caused it). Display server's
// thread only.
#pragma once

#include <SDL.h>

namespace zorbalt::platform::sdl {

void RetireWindow(SDL_Window* window);
// Before video stops: destroys the windows kept hidden.
void DestroyRetiredWindows();

}  // namespace zorbalt::platform::sdl
