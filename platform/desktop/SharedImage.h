// A window's picture in memory shared with the X server, on the display
// server's thread only. SDL's own window surface waits for the server to
// answer after every picture sent; this sends and goes on, and waits only
// when it is about to write pixels the server may not have read yet, which
// the replies and events that came since usually rule out. Its rows start
// on 64-byte lines, so the conversion can stream every row.
#pragma once

#include <memory>

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include "platform/kernel/KernelTypes.h"

namespace zorbalt::platform::sdl {

class SharedImage {
public:
    // Null when the window is not on an X server, the server cannot share
    // memory with us (another machine), or its pixels are not 32-bit.
    static std::unique_ptr<SharedImage> Create(SDL_Window* window, int32 width, int32 height);
    ~SharedImage();
    SharedImage(const SharedImage&) = delete;
    SharedImage& operator=(const SharedImage&) = delete;

    uint8* Pixels() const { return reinterpret_cast<uint8*>(mImage->data); }
    int32 Pitch() const { return mImage->bytes_per_line; }
    int32 Width() const { return mWidth; }
    int32 Height() const { return mHeight; }
    const SDL_PixelFormat* Format() const { return mFormat; }

    // Returns once the server has read everything sent so far.
    void WaitRead();
    // Sends the rectangles to the window; the pixels must not change before
    // WaitRead.
    void Put(const SDL_Rect* rects, int count);

private:
    SharedImage() = default;

    Display* mDisplay = nullptr;
    Window mWindow = 0;
    GC mGc = nullptr;
    XImage* mImage = nullptr;
    XShmSegmentInfo mSegment{};
    bool mAttached = false;
    SDL_PixelFormat* mFormat = nullptr;
    int32 mWidth = 0;
    int32 mHeight = 0;
    unsigned long mLastPut = 0;  // the request number of the last put
    bool mPutPending = false;
    int32 mQuietPuts = 0;  // puts in a row that only a round trip showed read
    uint32 mPutsAsked = 0;
};

}  // namespace zorbalt::platform::sdl
