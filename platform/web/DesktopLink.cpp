#include "platform/sdl/DesktopLink.h"

namespace zorbalt::platform::sdl {

// The page is the only desktop there is, and it never goes away under the game.
void ChooseShowingVideoDrivers() {}

void WatchDesktopConnection(void (*/*lost*/)()) {}

}  // namespace zorbalt::platform::sdl
