// The page's canvas as a way to present: the picture is kept in the
// canvas's own byte order (red, green, blue, opaque alpha), and only the rows
// that changed are copied into the canvas's image and put. SDL's surface
// would convert and put the whole picture each time, on the page's thread.
#pragma once

#include <memory>
#include <vector>

#include "platform/sdl/PresentTarget.h"

namespace zorbalt::platform::sdl {

class CanvasImageTarget final : public PresentTarget {
public:
    static std::unique_ptr<PresentTarget> Create(SDL_Window* window, const char* name);
    ~CanvasImageTarget() override;

    const char* Name() const override { return mName; }
    Readiness Acquire(Picture& picture) override;
    bool BeginWrite() override { return true; }
    bool Send(const SDL_Rect* rects, int count, bool whole) override;
    bool BeginRead(Picture& picture) override;

private:
    CanvasImageTarget(SDL_Window* window, const char* name, SDL_PixelFormat* format)
        : mWindow(window), mName(name), mFormat(format) {}
    Picture Describe();

    SDL_Window* mWindow;
    const char* mName;
    SDL_PixelFormat* mFormat;  // SDL's, freed with the target
    std::vector<uint8> mPixels;
    int32 mWidth = 0;
    int32 mHeight = 0;
    bool mSent = false;
};

}  // namespace zorbalt::platform::sdl
