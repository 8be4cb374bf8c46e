#include "platform/desktop/WaylandImage.h"

#include <algorithm>
#include <cstring>

#include <SDL_syswm.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

namespace zorbalt::platform::sdl {

namespace {

// A compositor that does not answer within this is taken as refusing.
constexpr int kAnswerTimeoutMs = 2000;
// A buffer the compositor has held through two later pictures and this
// long besides is written anyway: a torn picture is better than a display
// thread stuck on a compositor that stopped answering.
constexpr int kReleaseTimeoutMs = 500;
constexpr int32 kLargestSide = 16384;

}  // namespace

struct WaylandImage::Listeners {
    static void Global(void* data, wl_registry* registry, uint32 name, const char* interface, uint32) {
        auto* image = static_cast<WaylandImage*>(data);
        if (image->mShm != nullptr || interface == nullptr || std::strcmp(interface, wl_shm_interface.name) != 0) {
            return;
        }
        image->mShm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
        if (image->mShm != nullptr) wl_shm_add_listener(image->mShm, &kShm, image);
    }
    static void GlobalRemoved(void*, wl_registry*, uint32) {}
    static void Format(void* data, wl_shm*, uint32 format) {
        if (format == WL_SHM_FORMAT_XRGB8888) static_cast<WaylandImage*>(data)->mXrgbOffered = true;
    }
    static void Released(void* data, wl_buffer* buffer) {
        auto* image = static_cast<WaylandImage*>(data);
        for (Buffer& b : image->mBuffers) {
            if (b.buffer == buffer) b.held = false;
        }
    }

    static constexpr wl_registry_listener kRegistry = {Global, GlobalRemoved};
    static constexpr wl_shm_listener kShm = {Format};
    static constexpr wl_buffer_listener kBuffer = {Released};
};

std::unique_ptr<WaylandImage> WaylandImage::Create(SDL_Window* window, int32 width, int32 height) {
    if (width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide) return nullptr;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) return nullptr;
    wl_display* display = info.info.wl.display;
    wl_surface* surface = info.info.wl.surface;
    if (display == nullptr || surface == nullptr || wl_display_get_error(display) != 0) return nullptr;

    std::unique_ptr<WaylandImage> image(new WaylandImage);
    image->mQueue = WaylandQueue::Create(display);
    if (image->mQueue == nullptr) return nullptr;
    image->mSurface = surface;
    image->mWidth = width;
    image->mHeight = height;
    // Whole 64-byte lines a row: 16 pixels of 4 bytes.
    image->mPitch = ((width + 15) & ~15) * 4;
    image->mRegistry = wl_display_get_registry(image->mQueue->Display());
    if (image->mRegistry == nullptr) return nullptr;
    wl_registry_add_listener(image->mRegistry, &Listeners::kRegistry, image.get());
    // The globals, then the formats of the shared memory bound among them.
    WaylandQueue& queue = *image->mQueue;
    if (!queue.RoundTrip(kAnswerTimeoutMs) || image->mShm == nullptr || !queue.RoundTrip(kAnswerTimeoutMs) ||
        !image->mXrgbOffered) {
        return nullptr;
    }
    if (!image->AllocateBuffers()) return nullptr;
    // A pool or buffer the compositor cannot use ends the connection; we
    // find that out before a picture goes there.
    if (!queue.RoundTrip(kAnswerTimeoutMs)) return nullptr;

    image->mDamageBuffer = wl_proxy_get_version(reinterpret_cast<wl_proxy*>(surface)) >=
                           WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION;
    // One buffer pixel a window pixel: the game's own scale keeps it sharp.
    if (wl_proxy_get_version(reinterpret_cast<wl_proxy*>(surface)) >= WL_SURFACE_SET_BUFFER_SCALE_SINCE_VERSION) {
        wl_surface_set_buffer_scale(surface, 1);
    }
    image->mFormat = SDL_AllocFormat(SDL_PIXELFORMAT_XRGB8888);
    if (image->mFormat == nullptr) return nullptr;
    return image;
}

bool WaylandImage::AllocateBuffers() {
    const size_t one = size_t(mPitch) * size_t(mHeight);
    mBytes = one * kBuffers;
    if (mBytes > size_t(INT32_MAX)) return false;
    const int fd = memfd_create("zorbalt-picture", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0) return false;
    bool ok = ftruncate(fd, off_t(mBytes)) == 0;
    // The compositor may rely on the memory never getting shorter.
    if (ok) fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL);
    if (ok) {
        mMemory = mmap(nullptr, mBytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (mMemory == MAP_FAILED) mMemory = nullptr;
        ok = mMemory != nullptr;
    }
    wl_shm_pool* pool = ok ? wl_shm_create_pool(mShm, fd, int32(mBytes)) : nullptr;
    close(fd);  // the compositor has its own
    if (pool == nullptr) return false;
    for (int i = 0; i < kBuffers; ++i) {
        Buffer& b = mBuffers[i];
        b.pixels = static_cast<uint8*>(mMemory) + one * size_t(i);
        b.buffer = wl_shm_pool_create_buffer(pool, int32(one * size_t(i)), mWidth, mHeight, mPitch,
                                             WL_SHM_FORMAT_XRGB8888);
        if (b.buffer == nullptr) ok = false;
        if (b.buffer != nullptr) wl_buffer_add_listener(b.buffer, &Listeners::kBuffer, this);
    }
    // The buffers keep the memory; the pool is not needed again.
    wl_shm_pool_destroy(pool);
    return ok;
}

WaylandImage::~WaylandImage() {
    // A buffer still on the surface leaves the window without a picture
    // until the next one arrives, which follows at once (a new size).
    for (Buffer& b : mBuffers) {
        if (b.buffer != nullptr) wl_buffer_destroy(b.buffer);
    }
    if (mShm != nullptr) wl_shm_destroy(mShm);
    if (mRegistry != nullptr) wl_registry_destroy(mRegistry);
    if (mQueue != nullptr) wl_display_flush(mQueue->Connection());
    if (mMemory != nullptr) munmap(mMemory, mBytes);
    if (mFormat != nullptr) SDL_FreeFormat(mFormat);
}

void WaylandImage::BringUpToDate(Buffer& target) {
    if (mLastSent < 0 || &target == &mBuffers[mLastSent]) return;
    const Buffer& from = mBuffers[mLastSent];
    if (target.wholeStale) {
        std::memcpy(target.pixels, from.pixels, size_t(mPitch) * size_t(mHeight));
    } else {
        for (const SDL_Rect& r : target.stale) {
            const int32 x0 = std::max(r.x, 0), x1 = std::min(r.x + r.w, mWidth);
            const int32 y0 = std::max(r.y, 0), y1 = std::min(r.y + r.h, mHeight);
            if (x0 >= x1 || y0 >= y1) continue;
            for (int32 y = y0; y < y1; ++y) {
                const size_t at = size_t(y) * size_t(mPitch) + size_t(x0) * 4;
                std::memcpy(target.pixels + at, from.pixels + at, size_t(x1 - x0) * 4);
            }
        }
    }
    target.stale.clear();
    target.wholeStale = false;
}

void WaylandImage::WaitRead() {
    if (mReady) return;
    mReady = true;
    Buffer& target = mBuffers[mCurrent];
    if (!mQueue->Broken() && target.held) mQueue->DispatchUntil([&] { return !target.held; }, kReleaseTimeoutMs);
    BringUpToDate(target);
}

void WaylandImage::Put(const SDL_Rect* rects, int count) {
    if (count <= 0 || mQueue->Broken()) return;
    Buffer& sent = mBuffers[mCurrent];
    for (int i = 0; i < count; ++i) {
        const SDL_Rect& r = rects[i];
        if (mDamageBuffer) {
            wl_surface_damage_buffer(mSurface, r.x, r.y, r.w, r.h);
        } else {
            wl_surface_damage(mSurface, r.x, r.y, r.w, r.h);  // the same at buffer scale 1
        }
    }
    wl_surface_attach(mSurface, sent.buffer, 0, 0);
    wl_surface_commit(mSurface);
    sent.held = true;
    sent.sent = ++mSends;
    mLastSent = mCurrent;
    for (Buffer& other : mBuffers) {
        if (&other == &sent || other.wholeStale) continue;
        other.stale.insert(other.stale.end(), rects, rects + count);
        if (other.stale.size() > kMostStaleRects) {
            other.stale.clear();
            other.wholeStale = true;
        }
    }
    // A full socket keeps the rest for the display thread's next flush,
    // before it sleeps: sending never waits for the compositor. A broken
    // connection shows at the next dispatch.
    wl_display_flush(mQueue->Connection());
    mQueue->DispatchPending();
    // Next, the free buffer sent last: the least to bring up to date.
    int next = -1;
    for (int i = 0; i < kBuffers; ++i) {
        const Buffer& b = mBuffers[i];
        if (i == mCurrent || b.held) continue;
        if (next < 0 || b.sent > mBuffers[next].sent) next = i;
    }
    if (next < 0) {
        // All held: the one sent longest ago comes back first.
        for (int i = 0; i < kBuffers; ++i) {
            if (i != mCurrent && (next < 0 || mBuffers[i].sent < mBuffers[next].sent)) next = i;
        }
    }
    mCurrent = next;
    mReady = false;
}

}  // namespace zorbalt::platform::sdl
