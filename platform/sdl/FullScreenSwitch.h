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
    // Without a window manager, puts the window where SDL believes it is:
    // over the display when full screen, else at its windowed place. SDL
    // makes a window full screen only when it is shown, so one that starts
    // full screen is settled after it is shown.
    void Settle(SDL_Window* window, bool fullScreen);

private:
    SDL_Rect mWindowed;
};

}  // namespace zorbalt::platform::sdl
