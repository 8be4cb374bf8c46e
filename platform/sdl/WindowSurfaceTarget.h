// SDL's own window surface as a way to present: the last resort, which
// works on every desktop where SDL keeps a plain surface for a window (with
// X11 it waits for the server after every picture it sends).
#pragma once

#include <memory>

#include "platform/sdl/PresentTarget.h"

namespace zorbalt::platform::sdl {

class WindowSurfaceTarget final : public PresentTarget {
public:
    // Null when SDL has no surface for the window.
    static std::unique_ptr<PresentTarget> Create(SDL_Window* window, const char* name);

    const char* Name() const override { return mName; }
    Readiness Acquire(Picture& picture) override;
    bool BeginWrite() override;
    bool Send(const SDL_Rect* rects, int count, bool whole) override;
    bool BeginRead(Picture& picture) override;
    void EndRead() override;

private:
    WindowSurfaceTarget(SDL_Window* window, const char* name) : mWindow(window), mName(name) {}

    SDL_Window* mWindow;
    const char* mName;
    SDL_Surface* mSurface = nullptr;  // the one last acquired, SDL's
    bool mSent = false;
};

}  // namespace zorbalt::platform::sdl
