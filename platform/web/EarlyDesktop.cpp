#include "platform/sdl/EarlyDesktop.h"

#include "platform/sdl/DisplayServer.h"
#include "platform/sdl/TextRenderer.h"

namespace zorbalt::platform::sdl {

EarlyDesktop::EarlyDesktop() {
    DisplayServer::Instance().Begin();
    TextRenderer::Instance().OpenSoon();
}

EarlyDesktop::~EarlyDesktop() { DisplayServer::Instance().WaitStarted(); }

}  // namespace zorbalt::platform::sdl
