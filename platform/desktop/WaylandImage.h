// A window's picture in memory shared with a Wayland compositor, on the
// display server's thread only. SDL's own Wayland framebuffer goes through
// OpenGL; this attaches wl_shm buffers to the window's own surface instead.
// The compositor may read a buffer until it releases it, so pictures take
// turns in a few buffers: the one written next is brought up to date with
// what the others were sent since, and the compositor is never waited for
// when a picture is sent. Our own event queue carries the answers to our
// requests, so SDL's queue is never dispatched here. Rows start on 64-byte
// lines, so the conversion can stream every row.
#pragma once

#include <memory>
#include <vector>

#include <SDL.h>

#include "platform/kernel/KernelTypes.h"
#include "platform/desktop/WaylandQueue.h"

struct wl_buffer;
struct wl_registry;
struct wl_shm;
struct wl_surface;

namespace zorbalt::platform::sdl {

class WaylandImage {
public:
    // Null when the window is not on Wayland, or the compositor refuses
    // shared memory (no wl_shm, no 32-bit format, an error, no answer).
    static std::unique_ptr<WaylandImage> Create(SDL_Window* window, int32 width, int32 height);
    ~WaylandImage();
    WaylandImage(const WaylandImage&) = delete;
    WaylandImage& operator=(const WaylandImage&) = delete;

    // The buffer the next picture goes into; the same until the next Put.
    uint8* Pixels() const { return mBuffers[mCurrent].pixels; }
    int32 Pitch() const { return mPitch; }
    int32 Width() const { return mWidth; }
    int32 Height() const { return mHeight; }
    const SDL_PixelFormat* Format() const { return mFormat; }

    // Returns once Pixels() may be written and holds the last picture sent.
    void WaitRead();
    // Sends the rectangles as changed and the buffer as the window's
    // picture; Pixels() names another buffer afterwards.
    void Put(const SDL_Rect* rects, int count);

private:
    struct Listeners;  // the compositor's events for our objects
    friend struct Listeners;
    WaylandImage() = default;
    static constexpr int kBuffers = 3;
    static constexpr size_t kMostStaleRects = 512;  // more, and the whole picture is copied
    struct Buffer {
        wl_buffer* buffer = nullptr;
        uint8* pixels = nullptr;
        bool held = false;           // by the compositor, until it releases it
        uint64 sent = 0;             // when it was last sent (0: never)
        std::vector<SDL_Rect> stale; // what changed in the other buffers since
        bool wholeStale = false;
    };
    bool AllocateBuffers();
    void BringUpToDate(Buffer& target);

    std::unique_ptr<WaylandQueue> mQueue;  // our objects' events; goes last
    wl_surface* mSurface = nullptr;
    wl_registry* mRegistry = nullptr;
    wl_shm* mShm = nullptr;
    bool mXrgbOffered = false;
    bool mDamageBuffer = false;  // the surface takes damage in buffer pixels
    void* mMemory = nullptr;
    size_t mBytes = 0;
    Buffer mBuffers[kBuffers];
    int mCurrent = 0;
    int mLastSent = -1;
    uint64 mSends = 0;
    bool mReady = true;   // the current buffer may be written and is up to date
    SDL_PixelFormat* mFormat = nullptr;
    int32 mWidth = 0;
    int32 mHeight = 0;
    int32 mPitch = 0;
};

}  // namespace zorbalt::platform::sdl
