#include "platform/sdl/EarlyDesktop.h"

#include <cstdlib>

#include "platform/sdl/DisplayServer.h"
#include "platform/sdl/TextRenderer.h"

namespace zorbalt::platform::sdl {

EarlyDesktop::EarlyDesktop() {
    // The game reads single keys and never composed text, but Xlib would
    // parse the locale's whole compose table (thousands of lines, the
    // largest part of reaching the desktop) when SDL opens its input
    // method. A player's own choice of table is kept. Set while this is the
    // only thread, as the environment must be.
    setenv("XCOMPOSEFILE", "/dev/null", 0);
    DisplayServer::Instance().Begin();
    TextRenderer::Instance().OpenSoon();
}

EarlyDesktop::~EarlyDesktop() {
    DisplayServer::Instance().WaitStarted();
}

}  // namespace zorbalt::platform::sdl
