// A picture in memory shared with the desktop as a way to present: any
// image class with
//   static std::unique_ptr<Image> Create(SDL_Window*, int32 width, int32 height)
//     (null where it does not apply),
//   Pixels(), Pitch(), Width(), Height(), Format(),
//   WaitRead()  (returns once the buffer may be written and holds the last picture sent),
//   Put(const SDL_Rect*, int)  (sends those rectangles).
// The image is made again whenever the window's size changes; a desktop
// that refuses it then makes the window choose another way.
#pragma once

#include <memory>

#include "platform/sdl/PresentTarget.h"

namespace zorbalt::platform::sdl {

template <typename Image>
class ImageTarget final : public PresentTarget {
public:
    static std::unique_ptr<PresentTarget> Create(SDL_Window* window, const char* name) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        std::unique_ptr<Image> image = Image::Create(window, w, h);
        if (image == nullptr) return nullptr;
        return std::unique_ptr<PresentTarget>(new ImageTarget(window, name, std::move(image)));
    }

    const char* Name() const override { return mName; }

    Readiness Acquire(Picture& picture) override {
        int w = 0, h = 0;
        SDL_GetWindowSize(mWindow, &w, &h);
        if (w <= 0 || h <= 0) return Readiness::kNotNow;
        Readiness readiness = mSent ? Readiness::kSame : Readiness::kFresh;
        if (mImage == nullptr || mImage->Width() != w || mImage->Height() != h) {
            mImage.reset();  // before the next, which may need its memory
            mImage = Image::Create(mWindow, w, h);
            if (mImage == nullptr) return Readiness::kRefused;
            mSent = false;
            readiness = Readiness::kFresh;
        }
        picture = Describe();
        return readiness;
    }

    bool BeginWrite() override {
        mImage->WaitRead();
        return true;
    }

    bool Send(const SDL_Rect* rects, int count, bool whole) override {
        const SDL_Rect all{0, 0, mImage->Width(), mImage->Height()};
        if (whole) {
            mImage->Put(&all, 1);
        } else {
            mImage->Put(rects, count);
        }
        mSent = true;
        return true;
    }

    bool BeginRead(Picture& picture) override {
        if (mImage == nullptr || !mSent) return false;
        mImage->WaitRead();
        picture = Describe();
        return true;
    }

private:
    ImageTarget(SDL_Window* window, const char* name, std::unique_ptr<Image> image)
        : mWindow(window), mName(name), mImage(std::move(image)) {}

    Picture Describe() const {
        return Picture{mImage->Pixels(), mImage->Pitch(), mImage->Width(), mImage->Height(), mImage->Format()};
    }

    SDL_Window* mWindow;
    const char* mName;
    std::unique_ptr<Image> mImage;
    bool mSent = false;  // the image has had a whole picture
};

}  // namespace zorbalt::platform::sdl
