/*
 * Instantiates the image-target template for the Wayland shared-memory picture, so callers need
 * only the PresentTarget interface.
 */
#include "platform/desktop/WaylandImageTarget.h"

#include "platform/desktop/ImageTarget.h"
#include "platform/desktop/WaylandImage.h"

namespace zorbalt::platform::sdl {

std::unique_ptr<PresentTarget> MakeWaylandImageTarget(SDL_Window* window, const char* name) {
    return ImageTarget<WaylandImage>::Create(window, name);
}

}  // namespace zorbalt::platform::sdl
