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

bool WindowPresenter::Choose() {
    mTarget = ChoosePresentTarget(mWindow);
    mNeedFresh = true;
    return mTarget != nullptr;
}

// A way the desktop stops taking (a new size it cannot share) hands the
// window to the next way that works.
bool WindowPresenter::Acquire(Picture& picture, bool& fresh) {
    while (mTarget != nullptr) {
        switch (mTarget->Acquire(picture)) {
            case PresentTarget::Readiness::kSame:
                fresh = mNeedFresh;
                return true;
            case PresentTarget::Readiness::kFresh:
                fresh = true;
                return true;
            case PresentTarget::Readiness::kNotNow:
                return false;
            case PresentTarget::Readiness::kRefused:
                mTarget = ChoosePresentTarget(mWindow, mTarget->Name());
                break;
        }
    }
    return false;
}

// A new picture (the first, or after a resize) gets the whole content; its
// pixel format decides the colour table.
void WindowPresenter::Follow(const Picture& picture) {
    mPlacement = ContentPlacement::Fit(mWidth, mHeight, picture.width, picture.height);
    const auto& map = SystemColorMap();
    for (int i = 0; i < 256; ++i) mLut[i] = SDL_MapRGB(picture.format, map[i].red, map[i].green, map[i].blue);
    mValid = false;
}

void WindowPresenter::FillBlack(const Picture& picture) {
    const Uint32 black = SDL_MapRGB(picture.format, 0, 0, 0);
    const int bytes = picture.format->BytesPerPixel;
    for (int32 y = 0; y < picture.height; ++y) {
        uint8* row = picture.pixels + size_t(y) * size_t(picture.pitch);
        if (bytes == 4) {
            std::fill_n(reinterpret_cast<uint32*>(row), size_t(picture.width), black);
            continue;
        }
        for (int32 x = 0; x < picture.width; ++x) std::memcpy(row + size_t(x) * size_t(bytes), &black, size_t(bytes));
    }
}

// Under the canvas lock only as long as it takes to find and copy what
// changed; the conversion works from our own copy afterwards. The picture
// is compared in bands a few sprites wide: a walking crowd touches most
// rows, but only a part of each.
void WindowPresenter::TakeChanges(WindowCanvas& canvas) {
    std::lock_guard<std::mutex> guard(canvas.Mutex());
    // Rows nobody wrote since the last look are as they were sent.
    int32 first = 0, last = 0;
    canvas.TakeRows(first, last);
    CompareRows(canvas.Content(), canvas.OverlayShown() ? canvas.Overlay() : nullptr, first, last);
}

void WindowPresenter::CompareRows(const uint8* content, const uint8* overlay, int32 first, int32 last) {
    mSpans.clear();
    const int32 bands = (mWidth + kBand - 1) / kBand;
    mRunStart.assign(size_t(bands), -1);
    auto closeRun = [&](int32 band, int32 bottom) {
        const int32 left = band * kBand;
        mSpans.push_back(Span{mRunStart[size_t(band)], bottom, left, std::min(left + kBand, mWidth)});
        mRunStart[size_t(band)] = -1;
    };
    // A new surface needs every row.
    if (!mValid) {
        first = 0;
        last = mHeight;
    }
    last = std::min(last, mHeight);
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

void WindowPresenter::Convert(const Picture& target, const Span& span) {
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

bool WindowPresenter::ReadBack(std::vector<uint32>& rgb, int32& width, int32& height) {
    Picture picture;
    if (mTarget == nullptr || !mTarget->BeginRead(picture)) return false;
    width = picture.width;
    height = picture.height;
    rgb.assign(size_t(width) * size_t(height), 0);
    const int bytes = picture.format->BytesPerPixel;
    for (int32 y = 0; y < height; ++y) {
        const uint8* row = picture.pixels + size_t(y) * size_t(picture.pitch);
        for (int32 x = 0; x < width; ++x) {
            uint32 value = 0;
            std::memcpy(&value, row + size_t(x) * size_t(bytes), size_t(bytes));
            uint8 r = 0, g = 0, b = 0;
            SDL_GetRGB(value, picture.format, &r, &g, &b);
            rgb[size_t(y) * size_t(width) + size_t(x)] = uint32(r) << 16 | uint32(g) << 8 | b;
        }
    }
    mTarget->EndRead();
    return true;
}

bool WindowPresenter::Present(WindowCanvas& canvas, bool exposed) {
    Picture picture;
    bool fresh = false;
    if (!Acquire(picture, fresh)) return false;
    if (fresh) Follow(picture);
    TakeChanges(canvas);
    return SendChanges(picture, fresh, exposed);
}

bool WindowPresenter::PresentPicture(const uint8* pixels, int32 first, int32 last, bool exposed) {
    Picture picture;
    bool fresh = false;
    if (!Acquire(picture, fresh)) return false;
    if (fresh) Follow(picture);
    CompareRows(pixels, nullptr, first, last);
    return SendChanges(picture, fresh, exposed);
}

bool WindowPresenter::SendChanges(const Picture& picture, bool fresh, bool exposed) {
    if (mSpans.empty() && !exposed && !fresh) return true;
    if (!mTarget->BeginWrite()) {
        mNeedFresh = true;  // what was taken never reached the picture
        return false;
    }
    mNeedFresh = false;
    mRects.clear();
    if (fresh) FillBlack(picture);
    for (const Span& span : mSpans) Convert(picture, span);
    // The streamed lines must be in memory before the desktop is told to read them.
    if (mStreamed) FenceStreamed();
    mStreamed = false;
    // The desktop lost the window's pixels, or never had the black around them.
    return mTarget->Send(mRects.data(), int(mRects.size()), exposed || fresh);
}

}  // namespace zorbalt::platform::sdl
