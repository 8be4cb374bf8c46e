// Reaching the desktop is slow (the connection, its input method, the
// font): started at the top of the program, it runs on other threads while
// the game loads its pictures, and the first window finds it ready.
#pragma once

namespace zorbalt::platform::sdl {

class EarlyDesktop {
public:
    // Call while the program has no other thread.
    EarlyDesktop();
    // Waits until reaching the desktop has finished, if the game ended
    // before it did: the X libraries' own exit handlers, registered on the
    // way, must not run under it.
    ~EarlyDesktop();
    EarlyDesktop(const EarlyDesktop&) = delete;
    EarlyDesktop& operator=(const EarlyDesktop&) = delete;
};

}  // namespace zorbalt::platform::sdl
