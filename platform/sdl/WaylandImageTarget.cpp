/*
 * Binds the ImageTarget template to WaylandImage behind a plain function whose signature fits
 * PresentWay's make pointer.
 */
#include "platform/sdl/WaylandImageTarget.h"

#include "platform/sdl/ImageTarget.h"
#include "platform/sdl/WaylandImage.h"

namespace zorbalt::platform::sdl {

std::unique_ptr<PresentTarget> MakeWaylandImageTarget(SDL_Window* window, const char* name) {
    return ImageTarget<WaylandImage>::Create(window, name);
}

}  // namespace zorbalt::platform::sdl
