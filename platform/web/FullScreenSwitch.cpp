#include "platform/sdl/FullScreenSwitch.h"

namespace zorbalt::platform::sdl {

// A page goes full screen only from its own handler of the player's key or
// click, never when a worker thread asks: the page's script does the switch
// (see the page), and the game's picture stays the same size.
bool FullScreenSwitch::Switch(SDL_Window* /*window*/, bool /*fullScreen*/) { return true; }

void FullScreenSwitch::Settle(SDL_Window* /*window*/, bool /*fullScreen*/) {
    static_cast<void>(mWindowed);  // the page keeps its own place
}

}  // namespace zorbalt::platform::sdl
