#include "platform/web/CanvasImageTarget.h"

#include <algorithm>

#include <emscripten/em_asm.h>

namespace zorbalt::platform::sdl {

std::unique_ptr<PresentTarget> CanvasImageTarget::Create(SDL_Window* window, const char* name) {
    // Bytes red, green, blue, alpha in memory, as the canvas's image holds them.
    SDL_PixelFormat* format = SDL_AllocFormat(SDL_PIXELFORMAT_ABGR8888);
    if (format == nullptr) return nullptr;
    return std::unique_ptr<PresentTarget>(new CanvasImageTarget(window, name, format));
}

CanvasImageTarget::~CanvasImageTarget() { SDL_FreeFormat(mFormat); }

PresentTarget::Picture CanvasImageTarget::Describe() {
    return {mPixels.data(), mWidth * 4, mWidth, mHeight, mFormat};
}

PresentTarget::Readiness CanvasImageTarget::Acquire(Picture& picture) {
    int w = 0, h = 0;
    SDL_GetWindowSize(mWindow, &w, &h);
    if (w <= 0 || h <= 0) {
        SDL_SetError("the canvas has no size");
        return Readiness::kNotNow;
    }
    const bool fresh = w != mWidth || h != mHeight || !mSent;
    if (w != mWidth || h != mHeight) {
        mWidth = w;
        mHeight = h;
        mPixels.assign(std::size_t(w) * std::size_t(h) * 4, 0);
        mSent = false;
    }
    picture = Describe();
    return fresh ? Readiness::kFresh : Readiness::kSame;
}

// One put for the rows the changes span: each put has a cost of its own far
// above that of the columns it could leave out. Waits for the page's thread,
// as SDL's own surface does, so the pixels stay as they are while it copies.
bool CanvasImageTarget::Send(const SDL_Rect* rects, int count, bool whole) {
    int32 top = 0, bottom = mHeight, left = 0, right = mWidth;
    if (!whole) {
        if (count == 0) return true;
        top = mHeight, bottom = 0, left = mWidth, right = 0;
        for (int i = 0; i < count; ++i) {
            top = std::min<int32>(top, rects[i].y);
            bottom = std::max<int32>(bottom, rects[i].y + rects[i].h);
            left = std::min<int32>(left, rects[i].x);
            right = std::max<int32>(right, rects[i].x + rects[i].w);
        }
        top = std::clamp<int32>(top, 0, mHeight);
        bottom = std::clamp<int32>(bottom, top, mHeight);
        left = std::clamp<int32>(left, 0, mWidth);
        right = std::clamp<int32>(right, left, mWidth);
        if (top == bottom || left == right) return true;
    }
    mSent = true;
    const int ok = MAIN_THREAD_EM_ASM_INT(
        {
            // One name a line: a comma here would end the macro's argument.
            var pixels = arguments[0];
            var width = arguments[1];
            var height = arguments[2];
            var top = arguments[3];
            var bottom = arguments[4];
            var left = arguments[5];
            var right = arguments[6];
            var canvas = Module.canvas;
            if (!canvas) return 0;
            if (!Module.zorbaltCanvasContext) Module.zorbaltCanvasContext = canvas.getContext('2d');
            var context = Module.zorbaltCanvasContext;
            if (!context) return 0;
            var image = Module.zorbaltCanvasImage;
            if (!image || image.width != width || image.height != height) {
                image = Module.zorbaltCanvasImage = context.createImageData(width, height);
            }
            var from = pixels + top * width * 4;
            image.data.set(HEAPU8.subarray(from, from + (bottom - top) * width * 4), top * width * 4);
            context.putImageData(image, 0, 0, left, top, right - left, bottom - top);
            return 1;
        },
        mPixels.data(), mWidth, mHeight, top, bottom, left, right);
    if (ok == 0) SDL_SetError("the page's canvas takes no picture");
    return ok != 0;
}

bool CanvasImageTarget::BeginRead(Picture& picture) {
    if (!mSent) return false;
    picture = Describe();
    return true;
}

}  // namespace zorbalt::platform::sdl
