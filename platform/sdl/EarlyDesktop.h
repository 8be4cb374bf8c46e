// Reaching the desktop is slow (the connection, its input method, the
// font): started here, at the top of the program, it runs on other threads
// while the game loads its pictures, and the first window finds it ready.
#pragma once

namespace zorbalt::platform::sdl {

void StartDesktopEarly();

}  // namespace zorbalt::platform::sdl
