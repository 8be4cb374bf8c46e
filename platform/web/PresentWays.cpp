#include "platform/sdl/PresentTarget.h"
#include "platform/sdl/WindowSurfaceTarget.h"

namespace zorbalt::platform::sdl {

namespace {
// The page's canvas takes SDL's surface as it is.
const PresentWay kWays[] = {
    {"sdl-surface", WindowSurfaceTarget::Create},
};
}  // namespace

std::span<const PresentWay> PresentWays() { return kWays; }

}  // namespace zorbalt::platform::sdl
