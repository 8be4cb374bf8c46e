/*
 * Builds ImageTarget over SharedImage behind a function whose own header names no Xlib types.
 */
#include "platform/desktop/SharedImageTarget.h"

#include "platform/desktop/ImageTarget.h"
#include "platform/desktop/SharedImage.h"

namespace zorbalt::platform::sdl {

std::unique_ptr<PresentTarget> MakeSharedImageTarget(SDL_Window* window, const char* name) {
    // The target keeps the name's pointer, not a copy, so the text must outlive it.
    return ImageTarget<SharedImage>::Create(window, name);
}

}  // namespace zorbalt::platform::sdl
