// What the host does to sound that a driver cannot tell. Whether it holds
// sound back from an open, running device: a desktop never does; a page
// does until the player's first click or key. Whether the driver pulls on
// a thread that must never wait: a page's audio runs on the page's own.
#pragma once

namespace zorbalt::platform::sdl {

bool AudioOutputHeldBack();
bool AudioPullMustNotWait();

}  // namespace zorbalt::platform::sdl
