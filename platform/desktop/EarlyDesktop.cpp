#include "platform/sdl/EarlyDesktop.h"

#include <cstdlib>
#include <cstring>

#include "platform/sdl/DisplayServer.h"
#include "platform/sdl/TextRenderer.h"

namespace zorbalt::platform::sdl {

namespace {

// SDL tries its drivers in the order named, else x11 before wayland, and
// x11 only where an X display is named.
bool GoesToX() {
    const char* named = std::getenv("SDL_VIDEODRIVER");
    if (named != nullptr && named[0] != '\0') return std::strncmp(named, "x11", 3) == 0;
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && display[0] != '\0';
}

}  // namespace

EarlyDesktop::EarlyDesktop() {
    // The game reads single keys and never composed text, but Xlib would
    // parse the locale's whole compose table (thousands of lines, the
    // largest part of reaching the desktop) when SDL opens its input
    // method. A player's own choice of table is kept. Not under Wayland:
    // there xkbcommon reads the table, and says on standard error that it
    // cannot read this one. Set while this is the only thread, as the
    // environment must be.
    if (GoesToX()) setenv("XCOMPOSEFILE", "/dev/null", 0);
    DisplayServer::Instance().Begin();
    TextRenderer::Instance().OpenSoon();
}

EarlyDesktop::~EarlyDesktop() {
    DisplayServer::Instance().WaitStarted();
}

}  // namespace zorbalt::platform::sdl
