// Shows one window's 8-bit canvas in its desktop window, on the display
// server's thread only. The pixels go through the colour map and the
// whole-number scale straight into the picture of the way the window
// presents (PresentTarget): no renderer, so no OpenGL (a software one costs
// far more than the game itself). Only the parts that changed since the
// last picture are converted and sent.
#pragma once

#include <memory>
#include <vector>

#include <SDL.h>

#include "platform/kernel/KernelTypes.h"
#include "platform/sdl/ContentPlacement.h"
#include "platform/sdl/PresentTarget.h"

namespace zorbalt::platform {
class WindowCanvas;
}

namespace zorbalt::platform::sdl {

class WindowPresenter {
public:
    WindowPresenter(SDL_Window* window, int32 width, int32 height);

    // Chooses the way the window presents; false when none works on its
    // desktop (the reason in SDL_GetError).
    bool Choose();
    // The way's name (see PresentTarget), or "none".
    const char* Presentation() const { return mTarget != nullptr ? mTarget->Name() : "none"; }

    // Converts and sends what changed since the last call; everything when
    // the desktop lost the window's pixels (exposed). False when the window
    // has nowhere to put pixels (the reason is in SDL_GetError).
    bool Present(WindowCanvas& canvas, bool exposed);
    // The same for a picture composed elsewhere (width x height indices),
    // of which only rows [first, last) may have changed.
    bool PresentPicture(const uint8* pixels, int32 first, int32 last, bool exposed);
    // The window changed size: the next Present starts from a new picture.
    void Reset() { mNeedFresh = true; }

    // Follows the window's current size (after a switch to or from full screen).
    const ContentPlacement& Placement();

    // What the window's surface holds, 0xRRGGBB a pixel (tests only).
    bool ReadBack(std::vector<uint32>& rgb, int32& width, int32& height);

    int32 Width() const { return mWidth; }
    int32 Height() const { return mHeight; }

private:
    struct Span {
        int32 top, bottom, left, right;  // content rows [top, bottom), columns [left, right)
    };
    using Picture = PresentTarget::Picture;
    bool Acquire(Picture& picture, bool& fresh);
    void Follow(const Picture& picture);
    void FillBlack(const Picture& picture);
    void TakeChanges(WindowCanvas& canvas);
    // overlay: null when no menu is shown.
    void CompareRows(const uint8* content, const uint8* overlay, int32 first, int32 last);
    bool SendChanges(const Picture& picture, bool fresh, bool exposed);
    void Convert(const Picture& picture, const Span& span);

    SDL_Window* mWindow;
    int32 mWidth;
    int32 mHeight;
    std::unique_ptr<PresentTarget> mTarget;
    bool mNeedFresh = true;       // the next picture starts black and is sent whole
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
