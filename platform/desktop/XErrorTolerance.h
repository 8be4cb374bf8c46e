// Xlib's default error handler ends the process. SDL's X11 code can send a
// request for a window that has just gone (a grab released on a window
// being destroyed); such an error is harmless and expected, so it passes
// silently, and any other is reported once and ignored.
#pragma once

namespace zorbalt::platform::sdl {

// Before SDL opens its connection: SDL chains to the handler it finds and
// puts that one back just before it closes the display, when the errors of
// the last requests (on windows just destroyed) arrive.
void KeepXErrorsNonFatal();

}  // namespace zorbalt::platform::sdl
