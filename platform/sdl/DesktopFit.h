// WindowFit on the desktop SDL shows: its usable area, the frame it puts
// around a window, and the line that says a chosen scale was lowered.
// Display server's thread only.
#pragma once

#include <SDL.h>

#include "platform/sdl/WindowFit.h"

namespace zorbalt::platform::sdl {

// False where SDL knows no desktop mode (the dummy driver knows one).
bool UsableDesktopArea(WindowFit::Area& usable, int32& desktopHeight);
// False while the desktop does not tell (no window manager, or a window
// not shown yet).
bool WindowFrame(SDL_Window* window, WindowFit::Frame& frame);
// One line on standard error, under the program's own name.
void SayScaleLowered(int32 chosen, const WindowFit::Area& usable, int32 scale);

}  // namespace zorbalt::platform::sdl
