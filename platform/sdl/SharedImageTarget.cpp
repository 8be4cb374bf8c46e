/*
 * Binds the ImageTarget template to SharedImage behind a plain function whose signature fits
 * PresentWay's make pointer.
 */
#include "platform/sdl/SharedImageTarget.h"

#include "platform/sdl/ImageTarget.h"
#include "platform/sdl/SharedImage.h"

namespace zorbalt::platform::sdl {

std::unique_ptr<PresentTarget> MakeSharedImageTarget(SDL_Window* window, const char* name) {
    return ImageTarget<SharedImage>::Create(window, name);
}

}  // namespace zorbalt::platform::sdl
