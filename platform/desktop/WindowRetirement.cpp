#include "platform/sdl/WindowRetirement.h"

#include <vector>

#include <SDL_syswm.h>

namespace zorbalt::platform::sdl {

namespace {
std::vector<SDL_Window*>& Kept() {
    // The server thread's only; never destroyed, as the thread may still
    // run while the process's exit handlers do.
    static auto* kept = new std::vector<SDL_Window*>;
    return *kept;
}
}  // namespace

void RetireWindow(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_WAYLAND) {
        SDL_HideWindow(window);
        Kept().push_back(window);
        return;
    }
    SDL_DestroyWindow(window);
}

void DestroyRetiredWindows() {
    for (SDL_Window* window : Kept()) SDL_DestroyWindow(window);
    Kept().clear();
}

}  // namespace zorbalt::platform::sdl
