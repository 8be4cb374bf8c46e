/*
 * Replaces Xlib's process-wide error handler with one that returns, so a refused request does not
 * end the program.
 */
#include "platform/desktop/XErrorTolerance.h"

#include <atomic>
#include <cstdio>

#include <X11/X.h>
#include <X11/Xlib.h>

#include "platform/app/PortMessage.h"

namespace zorbalt::platform::sdl {

namespace {
int IgnoreXError(Display*, XErrorEvent* event) {
    if (event != nullptr && event->error_code == BadWindow) return 0;
    static std::atomic<bool> told{false};
    // The exchange lets just one thread print, even if several get errors together.
    if (!told.exchange(true)) std::fprintf(stderr, "%s: the X server refused a request; going on\n", ProgramName());
    return 0;
}
}  // namespace

void KeepXErrorsNonFatal() { XSetErrorHandler(IgnoreXError); }

}  // namespace zorbalt::platform::sdl
