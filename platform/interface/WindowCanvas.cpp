/*
 * Keeps a window's two index buffers and tells the display server when to look at them again.
 * Writers mark rows after drawing; the first mark since the dirty flag was last taken wakes the
 * server, unless the canvas is held, when the last Release does it instead. The server then takes
 * the changed rows and composes the picture.
 */
#include "platform/interface/WindowCanvas.h"

#include <algorithm>
#include <cstring>

#include "platform/interface/SystemColorMap.h"
#include "platform/sdl/DisplayServer.h"

namespace zorbalt::platform {

WindowCanvas::WindowCanvas(int32 width, int32 height)
    : mWidth(std::max<int32>(width, 1)),
      mHeight(std::max<int32>(height, 1)),
      mContent(size_t(mWidth) * size_t(mHeight), kSystemBlackIndex),
      mOverlay(size_t(mWidth) * size_t(mHeight), kSystemTransparentIndex) {}

void WindowCanvas::SetOverlayShown(bool shown) {
    mOverlayShown = shown;
    if (!shown) std::fill(mOverlay.begin(), mOverlay.end(), kSystemTransparentIndex);
}

void WindowCanvas::Compose(std::vector<uint8>& out) {
    out.assign(mContent.begin(), mContent.end());
    if (!mOverlayShown) return;
    for (size_t i = 0; i < out.size(); ++i) {
        if (mOverlay[i] != kSystemTransparentIndex) out[i] = mOverlay[i];
    }
}

void WindowCanvas::Release() {
    // fetch_sub gives the count before the decrement, so 1 means the last hold; going from 2 to 1
    // wakes nobody.
    if (mHolds.fetch_sub(1, std::memory_order_acq_rel) == 1 &&
        mDirty.load(std::memory_order_acquire)) {
        sdl::DisplayServer::Instance().Wake();
    }
}

void WindowCanvas::MarkDirty() {
    mAllRows.store(true, std::memory_order_release);
    Wake();
}

void WindowCanvas::MarkRowsDirty(int32 top, int32 bottom) {
    top = std::max<int32>(top, 0);
    bottom = std::min(bottom, mHeight);
    // With a height of 100, rows [-5, 3) become [0, 3), while [120, 130) becomes [120, 100) and is
    // dropped.
    if (top >= bottom) return;
    {
        std::lock_guard<std::mutex> guard(mMutex);
        // An empty range is replaced, not merged: joining [40, 50) to [0, 0) would give [0, 50).
        if (mRowsTop >= mRowsBottom) {
            mRowsTop = top;
            mRowsBottom = bottom;
        } else {
            mRowsTop = std::min(mRowsTop, top);
            mRowsBottom = std::max(mRowsBottom, bottom);
        }
    }
    Wake();
}

void WindowCanvas::TakeRows(int32& top, int32& bottom) {
    if (mAllRows.exchange(false, std::memory_order_acq_rel)) {
        top = 0;
        bottom = mHeight;
    } else {
        top = mRowsTop;
        bottom = mRowsBottom;
    }
    mRowsTop = mRowsBottom = 0;
}

void WindowCanvas::Wake() {
    if (!mDirty.exchange(true, std::memory_order_acq_rel) && !Held()) {
        sdl::DisplayServer::Instance().Wake();
    }
}

}  // namespace zorbalt::platform
