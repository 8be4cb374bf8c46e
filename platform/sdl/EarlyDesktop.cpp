#include "platform/sdl/EarlyDesktop.h"

#include "platform/sdl/DisplayServer.h"
#include "platform/sdl/TextRenderer.h"

namespace zorbalt::platform::sdl {

void StartDesktopEarly() {
    DisplayServer::Instance().Begin();
    TextRenderer::Instance().OpenSoon();
}

}  // namespace zorbalt::platform::sdl
