#include "platform/sdl/PresentTarget.h"
#include "platform/sdl/WindowSurfaceTarget.h"
#include "platform/web/CanvasImageTarget.h"

namespace zorbalt::platform::sdl {

namespace {
// The canvas's own image first; SDL's surface should the page refuse it.
const PresentWay kWays[] = {
    {"canvas-image", CanvasImageTarget::Create},
    {"sdl-surface", WindowSurfaceTarget::Create},
};
}  // namespace

std::span<const PresentWay> PresentWays() { return kWays; }

}  // namespace zorbalt::platform::sdl
