#include "platform/desktop/SharedImage.h"

#include <atomic>

#include <SDL_syswm.h>
#include <X11/Xutil.h>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace zorbalt::platform::sdl {

namespace {

// Only the display server's thread talks to the X server, so the handler
// can be swapped around the one request whose failure we must see.
std::atomic<bool> sAttachFailed{false};

int NoteAttachError(Display*, XErrorEvent*) {
    sAttachFailed.store(true);
    return 0;
}

}  // namespace

std::unique_ptr<SharedImage> SharedImage::Create(SDL_Window* window, int32 width, int32 height) {
    if (width <= 0 || height <= 0) return nullptr;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    Display* display = info.info.x11.display;
    if (!XShmQueryExtension(display)) return nullptr;
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, info.info.x11.window, &attributes) == 0) return nullptr;
    const Visual* visual = attributes.visual;
    // SDL picks a DirectColor visual where there is one and fills its colour
    // map so that pixels read as with TrueColor.
    if (visual == nullptr || (visual->c_class != TrueColor && visual->c_class != DirectColor)) return nullptr;

    std::unique_ptr<SharedImage> image(new SharedImage);
    image->mDisplay = display;
    image->mWindow = info.info.x11.window;
    image->mWidth = width;
    image->mHeight = height;
    // Whole 64-byte lines a row: 16 pixels of 4 bytes.
    const int32 rowPixels = (width + 15) & ~15;
    image->mImage = XShmCreateImage(display, attributes.visual, unsigned(attributes.depth), ZPixmap, nullptr,
                                    &image->mSegment, unsigned(rowPixels), unsigned(height));
    if (image->mImage == nullptr) return nullptr;
    if (image->mImage->bits_per_pixel != 32 || image->mImage->bytes_per_line % 64 != 0) return nullptr;
    const Uint32 format = SDL_MasksToPixelFormatEnum(32, Uint32(visual->red_mask), Uint32(visual->green_mask),
                                                     Uint32(visual->blue_mask), 0);
    if (format == SDL_PIXELFORMAT_UNKNOWN || (image->mFormat = SDL_AllocFormat(format)) == nullptr) return nullptr;

    const size_t bytes = size_t(image->mImage->bytes_per_line) * size_t(height);
    image->mSegment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (image->mSegment.shmid < 0) return nullptr;
    void* address = shmat(image->mSegment.shmid, nullptr, 0);
    // Removed now, it goes when both sides have let it go, however we end.
    shmctl(image->mSegment.shmid, IPC_RMID, nullptr);
    if (address == reinterpret_cast<void*>(-1)) return nullptr;
    image->mSegment.shmaddr = image->mImage->data = static_cast<char*>(address);
    image->mSegment.readOnly = False;

    // The server tells us only by an error that it cannot reach the memory.
    XSync(display, False);
    sAttachFailed.store(false);
    auto previous = XSetErrorHandler(NoteAttachError);
    const bool sent = XShmAttach(display, &image->mSegment) != 0;
    XSync(display, False);
    XSetErrorHandler(previous);
    if (!sent || sAttachFailed.load()) return nullptr;
    image->mAttached = true;

    image->mGc = XCreateGC(display, image->mWindow, 0, nullptr);
    if (image->mGc == nullptr) return nullptr;
    return image;
}

SharedImage::~SharedImage() {
    if (mAttached) XShmDetach(mDisplay, &mSegment);
    if (mGc != nullptr) XFreeGC(mDisplay, mGc);
    if (mDisplay != nullptr) XFlush(mDisplay);
    if (mSegment.shmaddr != nullptr) shmdt(mSegment.shmaddr);
    if (mImage != nullptr) {
        mImage->data = nullptr;  // the segment, not Xlib's to free
        XDestroyImage(mImage);
    }
    if (mFormat != nullptr) SDL_FreeFormat(mFormat);
}

void SharedImage::WaitRead() {
    if (!mPutPending) return;
    mPutPending = false;
    // Every reply and event carries the number of the last request the
    // server had handled; one at or past the put means the put is done.
    if (static_cast<long>(LastKnownRequestProcessed(mDisplay) - mLastPut) >= 0) {
        mQuietPuts = 0;
        return;
    }
    XSync(mDisplay, False);
    ++mQuietPuts;
}

void SharedImage::Put(const SDL_Rect* rects, int count) {
    for (int i = 0; i < count; ++i) {
        const SDL_Rect& r = rects[i];
        XShmPutImage(mDisplay, mWindow, mGc, mImage, r.x, r.y, r.x, r.y, unsigned(r.w), unsigned(r.h), False);
    }
    if (count <= 0) return;
    // With no input nothing comes back to say a put was read, and asking in
    // the same write costs less than asking apart before the next; every
    // eighth put is left unasked, to notice when events come again.
    if (mQuietPuts >= 2 && ++mPutsAsked % 8 != 0) {
        XSync(mDisplay, False);
        return;
    }
    mLastPut = NextRequest(mDisplay) - 1;
    mPutPending = true;
    XFlush(mDisplay);
}

}  // namespace zorbalt::platform::sdl
