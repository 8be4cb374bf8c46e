/*
 * Asks SDL for the first display's size and free area and for a window's border widths, and hands
 * them on in WindowFit's types. Nothing is kept between calls.
 */
#include "platform/sdl/DesktopFit.h"

#include <cstdio>

#include "platform/app/PortMessage.h"

namespace zorbalt::platform::sdl {

bool UsableDesktopArea(WindowFit::Area& usable, int32& desktopHeight) {
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return false;
    desktopHeight = mode.h;
    SDL_Rect bounds{0, 0, mode.w, mode.h};
    // Without usable bounds the whole display counts, set afresh in case the failed call wrote to
    // the rectangle.
    if (SDL_GetDisplayUsableBounds(0, &bounds) != 0) bounds = SDL_Rect{0, 0, mode.w, mode.h};
    usable = {bounds.x, bounds.y, bounds.w, bounds.h};
    return true;
}

bool WindowFrame(SDL_Window* window, WindowFit::Frame& frame) {
    // Four zero borders count as not known, so a borderless window gives false too.
    return SDL_GetWindowBordersSize(window, &frame.top, &frame.left, &frame.bottom, &frame.right) == 0 &&
           frame.top + frame.left + frame.bottom + frame.right != 0;
}

void SayScaleLowered(int32 chosen, const WindowFit::Area& usable, int32 scale) {
    std::fprintf(stderr, "%s: the scale %d does not fit the desktop (%d x %d usable); shown at %d\n", ProgramName(),
                 int(chosen), int(usable.width), int(usable.height), int(scale));
}

}  // namespace zorbalt::platform::sdl
