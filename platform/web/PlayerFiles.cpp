#include "platform/storage/PlayerFiles.h"

#include <cstdlib>
#include <cstring>

#include <emscripten/em_asm.h>

namespace zorbalt::platform {

// Both are the page's to do on its own thread, and the game never waits for
// them: the page copies files to the browser's storage in the background.
void SettingsWritten() {
    MAIN_THREAD_ASYNC_EM_ASM({
        if (Module.zorbaltKeepFiles) Module.zorbaltKeepFiles();
    });
}

void PictureSaved(const std::string& path) {
    // The page frees the copy once it has read it.
    char* copy = strdup(path.c_str());
    if (copy == nullptr) return;
// The page's script names its arguments $0, $1...
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"
    MAIN_THREAD_ASYNC_EM_ASM({
        var path = UTF8ToString($0);
        _free($0);
        if (Module.zorbaltOfferFile) Module.zorbaltOfferFile(path);
    }, copy);
#pragma clang diagnostic pop
}

}  // namespace zorbalt::platform
