// The 8-bit picture of one window: what its views drew (content) and, above
// it, what an open menu shows (overlay, where index 255 lets the content
// through). Writers are the window's thread or a thread holding the window
// lock; the reader is the display server's thread. mMutex guards both
// buffers; the dirty and hold flags are atomics so the server can poll them.
#pragma once

#include <atomic>
#include <mutex>
#include <vector>

#include "platform/kernel/KernelTypes.h"

namespace zorbalt::platform {

class WindowCanvas {
public:
    WindowCanvas(int32 width, int32 height);

    int32 Width() const { return mWidth; }
    int32 Height() const { return mHeight; }

    std::mutex& Mutex() { return mMutex; }
    // With Mutex() held.
    uint8* Content() { return mContent.data(); }
    uint8* Overlay() { return mOverlay.data(); }
    bool OverlayShown() const { return mOverlayShown; }
    void SetOverlayShown(bool shown);
    // Content with the overlay on top, width x height bytes.
    void Compose(std::vector<uint8>& out);

    // A window redrawing several views holds the canvas so that the server
    // never shows the picture half updated.
    void Hold() { mHolds.fetch_add(1, std::memory_order_acq_rel); }
    void Release();
    bool Held() const { return mHolds.load(std::memory_order_acquire) > 0; }

    // Marks the picture changed and wakes the display server: anywhere, or
    // only in rows [top, bottom) (Mutex() not held), so that the server
    // compares only the rows written since it last looked.
    void MarkDirty();
    void MarkRowsDirty(int32 top, int32 bottom);
    bool TakeDirty() { return mDirty.exchange(false, std::memory_order_acq_rel); }
    // With Mutex() held: the rows [top, bottom) that may have changed since
    // the last call (top >= bottom: none).
    void TakeRows(int32& top, int32& bottom);

private:
    int32 mWidth;
    int32 mHeight;
    std::mutex mMutex;
    std::vector<uint8> mContent;
    std::vector<uint8> mOverlay;
    bool mOverlayShown = false;
    std::atomic<int32> mHolds{0};
    std::atomic<bool> mDirty{true};
    // Set before mDirty, so that a server that finds the picture changed
    // finds where too.
    std::atomic<bool> mAllRows{true};
    int32 mRowsTop = 0;  // mMutex
    int32 mRowsBottom = 0;
    void Wake();
};

}  // namespace zorbalt::platform
