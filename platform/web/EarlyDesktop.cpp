#include "platform/sdl/EarlyDesktop.h"

#include "platform/sdl/DisplayServer.h"
#include "platform/sdl/TextRenderer.h"

// The C library's own: runs the exit handlers registered so far (the
// destructors of statics among them), each once.
extern "C" void __funcs_on_exit(void);

namespace zorbalt::platform::sdl {

EarlyDesktop::EarlyDesktop() {
    DisplayServer::Instance().Begin();
    TextRenderer::Instance().OpenSoon();
}

EarlyDesktop::~EarlyDesktop() {
    DisplayServer::Instance().WaitStarted();
    // The game is over. Left to the runtime, the exit handlers would run on
    // the page's own thread, which must never wait, while they take locks
    // and wait for threads that may be waiting on the page: they run here,
    // on the program's thread, and none is left for the page.
    __funcs_on_exit();
}

}  // namespace zorbalt::platform::sdl
