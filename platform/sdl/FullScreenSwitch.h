// Switches a desktop window between its own size and the desktop's full
// screen. A window manager does the switch when there is one; on a bare X
// server (no window manager, as under Xvfb or in a kiosk) nobody would, so
// the window is moved and sized over the whole display here.
#pragma once

#include <SDL.h>

namespace zorbalt::platform::sdl {

class FullScreenSwitch {
public:
    // windowed: where the window lies when it is not full screen.
    explicit FullScreenSwitch(SDL_Rect windowed) : mWindowed(windowed) {}

    // False, with SDL's reason in SDL_GetError, when the desktop refused.
    bool Switch(SDL_Window* window, bool fullScreen);

private:
    SDL_Rect mWindowed;
};

}  // namespace zorbalt::platform::sdl
