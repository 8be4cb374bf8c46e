#include "platform/sdl/DesktopLink.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>

#include <SDL.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include "platform/desktop/XErrorTolerance.h"

namespace zorbalt::platform::sdl {

namespace {

bool ShowsNothing(const char* driver) {
    return std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
}

std::atomic<void (*)()> sLost{nullptr};

// Xlib ends the process as soon as this returns, so it does not return.
[[noreturn]] int DesktopGone(Display*) {
    static std::atomic<bool> once{false};
    if (!once.exchange(true)) {
        if (void (*lost)() = sLost.load()) lost();
    }
    for (;;) pause();
}

}  // namespace

void ChooseShowingVideoDrivers() {
    KeepXErrorsNonFatal();
    const char* named = std::getenv("SDL_VIDEODRIVER");
    if (named != nullptr && named[0] != '\0') return;
    std::string drivers;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* driver = SDL_GetVideoDriver(i);
        if (driver == nullptr || ShowsNothing(driver)) continue;
        if (!drivers.empty()) drivers += ',';
        drivers += driver;
    }
    // SDL reads a list of names, in order; none at all means no display. An
    // empty SDL_VIDEODRIVER would still outrank an ordinary hint.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, drivers.empty() ? "none" : drivers.c_str(), SDL_HINT_OVERRIDE);
}

void WatchDesktopConnection(void (*lost)()) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && std::strcmp(driver, "wayland") == 0) sLost.store(lost);
    if (driver == nullptr || std::strcmp(driver, "x11") != 0) return;
    sLost.store(lost);
    XSetIOErrorHandler(DesktopGone);
}

void DesktopConnectionLost() { DesktopGone(nullptr); }

}  // namespace zorbalt::platform::sdl
