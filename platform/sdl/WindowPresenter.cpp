#include "platform/sdl/WindowPresenter.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/interface/SystemColorMap.h"
#include "platform/interface/WindowCanvas.h"

namespace zorbalt::platform::sdl {

WindowPresenter::WindowPresenter(SDL_Window* window, int32 width, int32 height)
    : mWindow(window),
      mWidth(width),
      mHeight(height),
      mShown(size_t(width) * size_t(height)),
      mRow(size_t(width)) {
    mPlacement.scale = 1;
}

const ContentPlacement& WindowPresenter::Placement() {
    int w = 0, h = 0;
    SDL_GetWindowSize(mWindow, &w, &h);
    mPlacement = ContentPlacement::Fit(mWidth, mHeight, w, h);
    return mPlacement;
}

// A new surface (the first, or after a resize) starts black and gets the
// whole picture; its pixel format decides the colour table.
bool WindowPresenter::Follow(SDL_Surface* surface) {
    if (surface == mSurface && surface->w == mSurfaceWidth && surface->h == mSurfaceHeight) return false;
    mSurface = surface;
    mSurfaceWidth = surface->w;
    mSurfaceHeight = surface->h;
    mPlacement = ContentPlacement::Fit(mWidth, mHeight, surface->w, surface->h);
    const auto& map = SystemColorMap();
    for (int i = 0; i < 256; ++i) mLut[i] = SDL_MapRGB(surface->format, map[i].red, map[i].green, map[i].blue);
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    mValid = false;
    return true;
}

// Under the canvas lock only as long as it takes to find and copy the
// changed rows; the conversion works from our own copy afterwards.
void WindowPresenter::TakeChanges(WindowCanvas& canvas) {
    mSpans.clear();
    std::lock_guard<std::mutex> guard(canvas.Mutex());
    const uint8* content = canvas.Content();
    const uint8* overlay = canvas.OverlayShown() ? canvas.Overlay() : nullptr;
    const size_t width = size_t(mWidth);
    for (int32 y = 0; y < mHeight; ++y) {
        const uint8* row = content + size_t(y) * width;
        if (overlay != nullptr) {
            const uint8* over = overlay + size_t(y) * width;
            for (size_t x = 0; x < width; ++x) mRow[x] = over[x] != kSystemTransparentIndex ? over[x] : row[x];
            row = mRow.data();
        }
        uint8* shown = mShown.data() + size_t(y) * width;
        int32 left = 0, right = mWidth;
        if (mValid) {
            while (left < mWidth && row[left] == shown[left]) ++left;
            if (left == mWidth) continue;
            while (row[right - 1] == shown[right - 1]) --right;
        }
        std::memcpy(shown + left, row + left, size_t(right - left));
        // Rows that follow each other make one span, as wide as all of them.
        if (!mSpans.empty() && mSpans.back().bottom == y) {
            Span& span = mSpans.back();
            span.bottom = y + 1;
            span.left = std::min(span.left, left);
            span.right = std::max(span.right, right);
        } else {
            mSpans.push_back(Span{y, y + 1, left, right});
        }
    }
    mValid = true;
}

void WindowPresenter::Convert(SDL_Surface* surface, const Span& span) {
    const int32 scale = mPlacement.scale;
    // Clipped to the surface, for a window the desktop made smaller than the content.
    const ContentPlacement::Range visible = mPlacement.Visible(surface->w, surface->h);
    const int32 x0 = std::max(span.left, visible.left), x1 = std::min(span.right, visible.right);
    const int32 y0 = std::max(span.top, visible.top), y1 = std::min(span.bottom, visible.bottom);
    if (x0 >= x1 || y0 >= y1) return;
    const int bytes = surface->format->BytesPerPixel;
    const size_t rowBytes = size_t(x1 - x0) * size_t(scale) * size_t(bytes);
    auto* base = static_cast<uint8*>(surface->pixels);
    for (int32 y = y0; y < y1; ++y) {
        const uint8* src = mShown.data() + size_t(y) * size_t(mWidth);
        uint8* first = base + size_t(mPlacement.top + y * scale) * size_t(surface->pitch) +
                       size_t(mPlacement.left + x0 * scale) * size_t(bytes);
        if (bytes == 4) {
            auto* dst = reinterpret_cast<uint32*>(first);
            for (int32 x = x0; x < x1; ++x) {
                const uint32 value = mLut[src[x]];
                for (int32 i = 0; i < scale; ++i) *dst++ = value;
            }
        } else {
            uint8* dst = first;
            for (int32 x = x0; x < x1; ++x) {
                const uint32 value = mLut[src[x]];
                for (int32 i = 0; i < scale; ++i, dst += bytes) std::memcpy(dst, &value, size_t(bytes));
            }
        }
        for (int32 i = 1; i < scale; ++i) std::memcpy(first + size_t(i) * size_t(surface->pitch), first, rowBytes);
    }
    mRects.push_back(SDL_Rect{mPlacement.left + x0 * scale, mPlacement.top + y0 * scale, (x1 - x0) * scale,
                              (y1 - y0) * scale});
}

bool WindowPresenter::ReadBack(std::vector<uint32>& rgb, int32& width, int32& height) const {
    SDL_Surface* surface = mSurface;
    if (surface == nullptr || SDL_GetWindowSurface(mWindow) != surface) return false;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    width = surface->w;
    height = surface->h;
    rgb.assign(size_t(width) * size_t(height), 0);
    const int bytes = surface->format->BytesPerPixel;
    for (int32 y = 0; y < height; ++y) {
        const uint8* row = static_cast<const uint8*>(surface->pixels) + size_t(y) * size_t(surface->pitch);
        for (int32 x = 0; x < width; ++x) {
            uint32 value = 0;
            std::memcpy(&value, row + size_t(x) * size_t(bytes), size_t(bytes));
            uint8 r = 0, g = 0, b = 0;
            SDL_GetRGB(value, surface->format, &r, &g, &b);
            rgb[size_t(y) * size_t(width) + size_t(x)] = uint32(r) << 16 | uint32(g) << 8 | b;
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return true;
}

bool WindowPresenter::Present(WindowCanvas& canvas, bool exposed) {
    SDL_Surface* surface = SDL_GetWindowSurface(mWindow);
    if (surface == nullptr) return false;
    const bool fresh = Follow(surface);
    TakeChanges(canvas);
    if (mSpans.empty() && !exposed && !fresh) return true;
    mRects.clear();
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    for (const Span& span : mSpans) Convert(surface, span);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    // The desktop lost the window's pixels, or never had the black around them.
    if (exposed || fresh) return SDL_UpdateWindowSurface(mWindow) == 0;
    return mRects.empty() || SDL_UpdateWindowSurfaceRects(mWindow, mRects.data(), int(mRects.size())) == 0;
}

}  // namespace zorbalt::platform::sdl
