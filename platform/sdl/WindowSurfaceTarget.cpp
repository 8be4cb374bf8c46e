/*
 * Presents through the surface SDL itself keeps for the window. Acquire fetches and remembers that
 * surface, BeginWrite locks it if it needs locking, and Send unlocks it and passes the pixels on,
 * so a successful BeginWrite has to be followed by Send. mSent tells whether the remembered
 * surface has been through Send, which decides both freshness and whether BeginRead may succeed.
 */
#include "platform/sdl/WindowSurfaceTarget.h"

namespace zorbalt::platform::sdl {

namespace {
PresentTarget::Picture Describe(SDL_Surface* surface) {
    return {static_cast<uint8*>(surface->pixels), surface->pitch, surface->w, surface->h, surface->format};
}
}  // namespace

std::unique_ptr<PresentTarget> WindowSurfaceTarget::Create(SDL_Window* window, const char* name) {
    if (SDL_GetWindowSurface(window) == nullptr) return nullptr;
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<PresentTarget>(new WindowSurfaceTarget(window, name));
}

// SDL makes a new surface when the window's size changed.
PresentTarget::Readiness WindowSurfaceTarget::Acquire(Picture& picture) {
    SDL_Surface* surface = SDL_GetWindowSurface(mWindow);
    if (surface == nullptr) return Readiness::kNotNow;
    // An unchanged surface stays fresh until Send runs, so a picture acquired but never sent is
    // not taken for one already shown.
    const bool fresh = surface != mSurface || !mSent;
    if (surface != mSurface) mSent = false;
    mSurface = surface;
    picture = Describe(surface);
    return fresh ? Readiness::kFresh : Readiness::kSame;
}

bool WindowSurfaceTarget::BeginWrite() {
    return !SDL_MUSTLOCK(mSurface) || SDL_LockSurface(mSurface) == 0;
}

bool WindowSurfaceTarget::Send(const SDL_Rect* rects, int count, bool whole) {
    if (SDL_MUSTLOCK(mSurface)) SDL_UnlockSurface(mSurface);
    mSent = true;
    if (whole) return SDL_UpdateWindowSurface(mWindow) == 0;
    // No rectangles counts as success without a call to SDL.
    return count == 0 || SDL_UpdateWindowSurfaceRects(mWindow, rects, count) == 0;
}

// Only while the surface is the one last sent: a resize since left
// nothing of the picture in SDL's new one.
bool WindowSurfaceTarget::BeginRead(Picture& picture) {
    if (mSurface == nullptr || !mSent || SDL_GetWindowSurface(mWindow) != mSurface) return false;
    if (SDL_MUSTLOCK(mSurface) && SDL_LockSurface(mSurface) != 0) return false;
    picture = Describe(mSurface);
    return true;
}

void WindowSurfaceTarget::EndRead() {
    if (SDL_MUSTLOCK(mSurface)) SDL_UnlockSurface(mSurface);
}

}  // namespace zorbalt::platform::sdl
