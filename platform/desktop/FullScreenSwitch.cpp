#include "platform/sdl/FullScreenSwitch.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace zorbalt::platform::sdl {

namespace {

// A window manager names itself on the root window; SDL's full-screen
// request is a message to it and goes unanswered without one.
bool HasWindowManager(Display* display) {
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                                          &type, &format, &count, &after, &data);
    if (data != nullptr) XFree(data);
    return status == Success && count == 1;
}

}  // namespace

bool FullScreenSwitch::Switch(SDL_Window* window, bool fullScreen) {
    if (SDL_SetWindowFullscreen(window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return false;
    // Some drivers keep the desktop's size on the way back.
    if (!fullScreen) SDL_SetWindowSize(window, mWindowed.w, mWindowed.h);
    Settle(window, fullScreen);
    return true;
}

void FullScreenSwitch::Settle(SDL_Window* window, bool fullScreen) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    Display* display = info.info.x11.display;
    if (HasWindowManager(display)) return;
    SDL_Rect place = mWindowed;
    if (fullScreen && SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &place) != 0) return;
    XMoveResizeWindow(display, info.info.x11.window, place.x, place.y, unsigned(place.w), unsigned(place.h));
    if (fullScreen) XRaiseWindow(display, info.info.x11.window);
    XFlush(display);
}

}  // namespace zorbalt::platform::sdl
