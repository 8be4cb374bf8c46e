#include "platform/web/PageFullScreen.h"

#include <atomic>

#include <emscripten/emscripten.h>
#include <emscripten/threading.h>
#include <pthread.h>

#include "platform/app/PortHooks.h"

namespace zorbalt::platform::web {

namespace {

std::atomic<pthread_t> gDisplay{0};

// On the display's thread, the one that keeps the choice on the desktop too.
void Keep(int fullScreen) {
    portSettings().fullScreen.store(fullScreen != 0, std::memory_order_relaxed);
    if (portHooks().keepFullScreen != nullptr) portHooks().keepFullScreen(fullScreen != 0);
}

}  // namespace

void ListenToPageFullScreen() { gDisplay.store(pthread_self(), std::memory_order_release); }

}  // namespace zorbalt::platform::web

// The page's main thread calls it after each switch: the word is queued for
// the display's thread, as the runtime queues the page's input events for it,
// and nothing here waits.
extern "C" EMSCRIPTEN_KEEPALIVE void zorbalt_page_full_screen(int fullScreen) {
    const pthread_t display = zorbalt::platform::web::gDisplay.load(std::memory_order_acquire);
    if (display == 0) return;
    emscripten_dispatch_to_thread_async(display, EM_FUNC_SIG_VI,
                                        reinterpret_cast<void*>(&zorbalt::platform::web::Keep), nullptr,
                                        fullScreen);
}
