#include "platform/sdl/DesktopLink.h"

#include <cstdlib>

namespace zorbalt::platform::sdl {

// The page is the only desktop there is, and it never goes away under the game.
void ChooseShowingVideoDrivers() {}

void WatchDesktopConnection(void (*/*lost*/)()) {}

void DesktopConnectionLost() { std::abort(); }

}  // namespace zorbalt::platform::sdl
