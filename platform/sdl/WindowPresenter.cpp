#include "platform/sdl/WindowPresenter.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/interface/SystemColorMap.h"
#include "platform/interface/WindowCanvas.h"
#include "platform/sdl/PixelRows.h"

namespace zorbalt::platform::sdl {

namespace {
// Copies a band of the picture over the one last sent; false when they were
// the same. Inline for whole bands: a library call per 32 bytes costs more
// than the work itself.
bool TakeBand(const uint8* from, uint8* shown, size_t bytes) {
    if (bytes != 32) {
        if (std::memcmp(from, shown, bytes) == 0) return false;
        std::memcpy(shown, from, bytes);
        return true;
    }
    uint64 now[4], before[4];
    std::memcpy(now, from, 32);
    std::memcpy(before, shown, 32);
    if (((now[0] ^ before[0]) | (now[1] ^ before[1]) | (now[2] ^ before[2]) | (now[3] ^ before[3])) == 0) return false;
    std::memcpy(shown, now, 32);
    return true;
}

}  // namespace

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

template <class Image>
bool WindowPresenter::AcquireImage(std::unique_ptr<Image>& image, bool& refused, int32 w, int32 h, Target& target) {
    if (refused) return false;
    if (image == nullptr || image->Width() != w || image->Height() != h) {
        image.reset();
        image = Image::Create(mWindow, w, h);
        refused = image == nullptr;
    }
    if (image == nullptr) return false;
    target = {image->Pixels(), image->Pitch(), w, h, image->Format(), image.get(), nullptr};
    return true;
}

// A shared image, made again whenever the window's size changed: the
// compositor's where the window is on Wayland, else the X server's; SDL's
// surface where neither can share memory with us.
bool WindowPresenter::Acquire(Target& target) {
    if (!mWaylandRefused || !mShareRefused) {
        int w = 0, h = 0;
        SDL_GetWindowSize(mWindow, &w, &h);
        if (w <= 0 || h <= 0) return false;
        if (AcquireImage(mWayland, mWaylandRefused, w, h, target)) return true;
        if (AcquireImage(mImage, mShareRefused, w, h, target)) return true;
    }
    SDL_Surface* surface = SDL_GetWindowSurface(mWindow);
    if (surface == nullptr) return false;
    target = {static_cast<uint8*>(surface->pixels), surface->pitch, surface->w, surface->h, surface->format,
              surface, surface};
    return true;
}

void WindowPresenter::WaitImageRead() const {
    if (mWayland != nullptr) {
        mWayland->WaitRead();
    } else if (mImage != nullptr) {
        mImage->WaitRead();
    }
}

// A new target (the first, or after a resize) starts black and gets the
// whole picture; its pixel format decides the colour table.
bool WindowPresenter::Follow(const Target& target) {
    if (target.identity == mIdentity && target.width == mTargetWidth && target.height == mTargetHeight) return false;
    mIdentity = target.identity;
    mTargetWidth = target.width;
    mTargetHeight = target.height;
    mPlacement = ContentPlacement::Fit(mWidth, mHeight, target.width, target.height);
    const auto& map = SystemColorMap();
    for (int i = 0; i < 256; ++i) mLut[i] = SDL_MapRGB(target.format, map[i].red, map[i].green, map[i].blue);
    const Uint32 black = SDL_MapRGB(target.format, 0, 0, 0);
    if (target.surface != nullptr) {
        SDL_FillRect(target.surface, nullptr, black);
    } else {
        WaitImageRead();
        for (int32 y = 0; y < target.height; ++y) {
            std::fill_n(reinterpret_cast<uint32*>(target.pixels + size_t(y) * size_t(target.pitch)),
                        size_t(target.width), black);
        }
    }
    mValid = false;
    return true;
}

// Under the canvas lock only as long as it takes to find and copy what
// changed; the conversion works from our own copy afterwards. The picture
// is compared in bands a few sprites wide: a walking crowd touches most
// rows, but only a part of each.
void WindowPresenter::TakeChanges(WindowCanvas& canvas) {
    mSpans.clear();
    const int32 bands = (mWidth + kBand - 1) / kBand;
    mRunStart.assign(size_t(bands), -1);
    auto closeRun = [&](int32 band, int32 bottom) {
        const int32 left = band * kBand;
        mSpans.push_back(Span{mRunStart[size_t(band)], bottom, left, std::min(left + kBand, mWidth)});
        mRunStart[size_t(band)] = -1;
    };
    std::lock_guard<std::mutex> guard(canvas.Mutex());
    // Rows nobody wrote since the last look are as they were sent; a new
    // surface needs every row.
    int32 first = 0, last = 0;
    canvas.TakeRows(first, last);
    if (!mValid) {
        first = 0;
        last = mHeight;
    }
    last = std::min(last, mHeight);
    const uint8* content = canvas.Content();
    const uint8* overlay = canvas.OverlayShown() ? canvas.Overlay() : nullptr;
    const size_t width = size_t(mWidth);
    for (int32 y = first; y < last; ++y) {
        const uint8* row = content + size_t(y) * width;
        if (overlay != nullptr) {
            const uint8* over = overlay + size_t(y) * width;
            for (size_t x = 0; x < width; ++x) mRow[x] = over[x] != kSystemTransparentIndex ? over[x] : row[x];
            row = mRow.data();
        }
        uint8* shown = mShown.data() + size_t(y) * width;
        const bool rowChanged = std::memcmp(row, shown, width) != 0;
        for (int32 band = 0; band < bands; ++band) {
            const size_t left = size_t(band) * kBand, bytes = std::min<size_t>(kBand, width - left);
            // A new surface needs every band, changed or not.
            if ((rowChanged && TakeBand(row + left, shown + left, bytes)) || !mValid) {
                if (mRunStart[size_t(band)] < 0) mRunStart[size_t(band)] = y;
            } else if (mRunStart[size_t(band)] >= 0) {
                closeRun(band, y);
            }
        }
    }
    for (int32 band = 0; band < bands; ++band) {
        if (mRunStart[size_t(band)] >= 0) closeRun(band, last);
    }
    mValid = true;
}

void WindowPresenter::Convert(const Target& target, const Span& span) {
    const int32 scale = mPlacement.scale;
    // Clipped to the target, for a window the desktop made smaller than the content.
    const ContentPlacement::Range visible = mPlacement.Visible(target.width, target.height);
    const int32 x0 = std::max(span.left, visible.left), x1 = std::min(span.right, visible.right);
    const int32 y0 = std::max(span.top, visible.top), y1 = std::min(span.bottom, visible.bottom);
    if (x0 >= x1 || y0 >= y1) return;
    const int bytes = target.format->BytesPerPixel;
    const size_t rowBytes = size_t(x1 - x0) * size_t(scale) * size_t(bytes);
    uint8* base = target.pixels;
    for (int32 y = y0; y < y1; ++y) {
        const uint8* src = mShown.data() + size_t(y) * size_t(mWidth);
        uint8* first = base + size_t(mPlacement.top + y * scale) * size_t(target.pitch) +
                       size_t(mPlacement.left + x0 * scale) * size_t(bytes);
        if (bytes == 4) {
            if (ConvertPixels32(src + x0, x1 - x0, scale, first, size_t(target.pitch), mLut)) mStreamed = true;
            continue;
        }
        uint8* dst = first;
        for (int32 x = x0; x < x1; ++x) {
            const uint32 value = mLut[src[x]];
            for (int32 i = 0; i < scale; ++i, dst += bytes) std::memcpy(dst, &value, size_t(bytes));
        }
        for (int32 i = 1; i < scale; ++i) std::memcpy(first + size_t(i) * size_t(target.pitch), first, rowBytes);
    }
    mRects.push_back(SDL_Rect{mPlacement.left + x0 * scale, mPlacement.top + y0 * scale, (x1 - x0) * scale,
                              (y1 - y0) * scale});
}

bool WindowPresenter::ReadBack(std::vector<uint32>& rgb, int32& width, int32& height) const {
    const uint8* pixels = nullptr;
    int32 pitch = 0;
    const SDL_PixelFormat* format = nullptr;
    SDL_Surface* surface = nullptr;
    auto readImage = [&](auto& image) {
        image.WaitRead();
        pixels = image.Pixels();
        pitch = image.Pitch();
        format = image.Format();
        width = image.Width();
        height = image.Height();
    };
    if (mWayland != nullptr && mIdentity == mWayland.get()) {
        readImage(*mWayland);
    } else if (mImage != nullptr && mIdentity == mImage.get()) {
        readImage(*mImage);
    } else {
        surface = static_cast<SDL_Surface*>(const_cast<void*>(mIdentity));
        if (surface == nullptr || mImage != nullptr || mWayland != nullptr || SDL_GetWindowSurface(mWindow) != surface) {
            return false;
        }
        if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
        pixels = static_cast<const uint8*>(surface->pixels);
        pitch = surface->pitch;
        format = surface->format;
        width = surface->w;
        height = surface->h;
    }
    rgb.assign(size_t(width) * size_t(height), 0);
    const int bytes = format->BytesPerPixel;
    for (int32 y = 0; y < height; ++y) {
        const uint8* row = pixels + size_t(y) * size_t(pitch);
        for (int32 x = 0; x < width; ++x) {
            uint32 value = 0;
            std::memcpy(&value, row + size_t(x) * size_t(bytes), size_t(bytes));
            uint8 r = 0, g = 0, b = 0;
            SDL_GetRGB(value, format, &r, &g, &b);
            rgb[size_t(y) * size_t(width) + size_t(x)] = uint32(r) << 16 | uint32(g) << 8 | b;
        }
    }
    if (surface != nullptr && SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return true;
}

template <class Image>
void WindowPresenter::PutImage(Image& image, const Target& target, bool whole) {
    image.WaitRead();
    for (const Span& span : mSpans) Convert(target, span);
    // The streamed lines must be in memory before the other side is told to read them.
    if (mStreamed) FenceStreamed();
    mStreamed = false;
    // The desktop lost the window's pixels, or never had the black around them.
    const SDL_Rect all{0, 0, target.width, target.height};
    if (whole) {
        image.Put(&all, 1);
    } else {
        image.Put(mRects.data(), int(mRects.size()));
    }
}

bool WindowPresenter::Present(WindowCanvas& canvas, bool exposed) {
    Target target;
    if (!Acquire(target)) return false;
    const bool fresh = Follow(target);
    TakeChanges(canvas);
    if (mSpans.empty() && !exposed && !fresh) return true;
    mRects.clear();
    if (target.surface == nullptr) {
        if (mWayland != nullptr) {
            PutImage(*mWayland, target, exposed || fresh);
        } else {
            PutImage(*mImage, target, exposed || fresh);
        }
        return true;
    }
    SDL_Surface* surface = target.surface;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    for (const Span& span : mSpans) Convert(target, span);
    if (mStreamed) FenceStreamed();
    mStreamed = false;
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (exposed || fresh) return SDL_UpdateWindowSurface(mWindow) == 0;
    return mRects.empty() || SDL_UpdateWindowSurfaceRects(mWindow, mRects.data(), int(mRects.size())) == 0;
}

}  // namespace zorbalt::platform::sdl
