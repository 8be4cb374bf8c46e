// One way a window's picture reaches the desktop. The window presenter
// converts the canvas into the target's pixels and tells it what changed;
// the target owns the memory and the hand-over. Each way is a class of its
// own, and a window takes the first one that works on its desktop, in the
// order of ChoosePresentTarget. Display server's thread only.
#pragma once

#include <memory>
#include <span>

#include <SDL.h>

#include "platform/kernel/KernelTypes.h"

namespace zorbalt::platform::sdl {

class PresentTarget {
public:
    // Where the pixels are written: `height` rows `pitch` bytes apart.
    struct Picture {
        uint8* pixels = nullptr;
        int32 pitch = 0;
        int32 width = 0;
        int32 height = 0;
        const SDL_PixelFormat* format = nullptr;
    };
    enum class Readiness {
        kSame,     // the picture sent last, to be changed
        kFresh,    // a new picture (the first, or at a new size): its pixels are undefined
        kNotNow,   // nowhere to put pixels this time (reason in SDL_GetError)
        kRefused,  // this way no longer works for the window: choose another
    };

    virtual ~PresentTarget() = default;
    // A short name for the way, as tests and the choice's note read it.
    virtual const char* Name() const = 0;

    // The picture for the window's current size.
    virtual Readiness Acquire(Picture& picture) = 0;
    // Before the acquired pixels are written; false when they cannot be.
    virtual bool BeginWrite() = 0;
    // After writing: hands these rectangles, or the whole picture, to the desktop.
    virtual bool Send(const SDL_Rect* rects, int count, bool whole) = 0;
    // The pixels as last handed over, for reading (tests); EndRead after a true.
    virtual bool BeginRead(Picture& picture) = 0;
    virtual void EndRead() {}
};

// One way a back-end offers, and how to make it for a window.
struct PresentWay {
    const char* name;
    std::unique_ptr<PresentTarget> (*make)(SDL_Window*, const char* name);
};
// The ways this build's back-end has, in the order they are tried.
std::span<const PresentWay> PresentWays();

// The first way that works for the window, made at its current size: the
// desktop's own shared memory (Wayland's or the X server's) where it has it,
// else SDL's window surface;
// after `refused`, only the ways that come after it. Null when none does
// (the reason in SDL_GetError).
std::unique_ptr<PresentTarget> ChoosePresentTarget(SDL_Window* window, const char* refused = nullptr);

// Tests: while set, no way works, as on a desktop that cannot show anything.
void RefuseEveryPresentTarget(bool refuse);

}  // namespace zorbalt::platform::sdl
