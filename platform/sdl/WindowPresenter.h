// Shows one window's 8-bit canvas in its desktop window, on the display
// server's thread only. The pixels go through the colour map and the
// whole-number scale straight into memory shared with the X server or the
// Wayland compositor, or elsewhere into the window's own SDL surface: no
// renderer, so no OpenGL (a
// software one costs far more than the game itself). Only the parts that
// changed since the last picture are converted and sent.
#pragma once

#include <memory>
#include <vector>

#include <SDL.h>

#include "platform/kernel/KernelTypes.h"
#include "platform/sdl/ContentPlacement.h"
#include "platform/sdl/SharedImage.h"
#include "platform/sdl/WaylandImage.h"

namespace zorbalt::platform {
class WindowCanvas;
}

namespace zorbalt::platform::sdl {

class WindowPresenter {
public:
    WindowPresenter(SDL_Window* window, int32 width, int32 height);

    // Converts and sends what changed since the last call; everything when
    // the desktop lost the window's pixels (exposed). False when the window
    // has nowhere to put pixels (the reason is in SDL_GetError).
    bool Present(WindowCanvas& canvas, bool exposed);
    // The window changed size: the next Present starts from a new picture.
    void Reset() { mIdentity = nullptr; }

    // Follows the window's current size (after a switch to or from full screen).
    const ContentPlacement& Placement();

    // What the window's surface holds, 0xRRGGBB a pixel (tests only).
    bool ReadBack(std::vector<uint32>& rgb, int32& width, int32& height) const;

    int32 Width() const { return mWidth; }
    int32 Height() const { return mHeight; }

private:
    struct Span {
        int32 top, bottom, left, right;  // content rows [top, bottom), columns [left, right)
    };
    // Where the pixels go: a shared image or SDL's surface.
    struct Target {
        uint8* pixels = nullptr;
        int32 pitch = 0;
        int32 width = 0;
        int32 height = 0;
        const SDL_PixelFormat* format = nullptr;
        const void* identity = nullptr;
        SDL_Surface* surface = nullptr;  // null for a shared image
    };
    bool Acquire(Target& target);
    // The shared image of either kind, made again when the size changed.
    template <class Image>
    bool AcquireImage(std::unique_ptr<Image>& image, bool& refused, int32 w, int32 h, Target& target);
    void WaitImageRead() const;
    template <class Image>
    void PutImage(Image& image, const Target& target, bool whole);
    bool Follow(const Target& target);
    void TakeChanges(WindowCanvas& canvas);
    void Convert(const Target& target, const Span& span);

    SDL_Window* mWindow;
    int32 mWidth;
    int32 mHeight;
    // At most one of the shared images is made: Wayland's where the window
    // is on Wayland, else the X server's.
    std::unique_ptr<WaylandImage> mWayland;
    bool mWaylandRefused = false;
    std::unique_ptr<SharedImage> mImage;
    bool mShareRefused = false;   // SDL's surface from then on
    const void* mIdentity = nullptr;  // what the last picture went into
    int32 mTargetWidth = 0;
    int32 mTargetHeight = 0;
    ContentPlacement mPlacement;
    uint32 mLut[256] = {};        // colour index to the surface's pixel value
    std::vector<uint8> mShown;    // the picture last sent, one index a pixel
    std::vector<uint8> mRow;      // one row of content with the menu over it
    static constexpr int32 kBand = 32;  // columns compared and sent together
    std::vector<Span> mSpans;     // what changed in this pass
    std::vector<int32> mRunStart; // per band, the first row of its open run of changes
    std::vector<SDL_Rect> mRects;
    bool mValid = false;
    bool mStreamed = false;       // streaming stores waiting for their fence
};

}  // namespace zorbalt::platform::sdl
