// Whether the host holds sound back from an open, running device. A desktop
// never does; a page does until the player's first click or key.
#pragma once

namespace zorbalt::platform::sdl {

bool AudioOutputHeldBack();

}  // namespace zorbalt::platform::sdl
