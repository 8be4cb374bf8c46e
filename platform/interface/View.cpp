/*
 * Holds a view's geometry, scroll origin and colour, and copies 8-bit bitmaps into the window's
 * canvas. A view point becomes a window pixel by subtracting the scroll origin and adding the
 * frame's corner. BWindow sets the window pointer in AddChild and clears it in RemoveChild; while
 * it is null, drawing and focus changes do nothing and a resize just alters the frame.
 */
#include "platform/interface/View.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

#include "platform/app/AppDefs.h"
#include "platform/app/Message.h"
#include "platform/interface/Bitmap.h"
#include "platform/interface/ViewInternal.h"
#include "platform/interface/Window.h"
#include "platform/interface/WindowCanvas.h"
#include "platform/interface/WindowInternal.h"

// Floor, not a plain cast, so negative positions round the same way as positive ones: -0.5 becomes
// -1, where a cast would give 0.
int32 BView::Internal::Left() const { return int32(std::floor(frame.left)); }
int32 BView::Internal::Top() const { return int32(std::floor(frame.top)); }

BView::BView(BRect frame, const char* name, uint32 resizingMode, uint32 flags)
    : BHandler(name), mInternal(std::make_unique<Internal>()) {
    mInternal->frame = frame;
    mInternal->resizingMode = resizingMode;
    mInternal->flags = flags;
}

BView::~BView() {
    // RemoveChild calls DetachedFromWindow, but the derived part is already gone here, so BView's
    // empty hook runs. A subclass that needs the hook must be removed from its window before it is
    // deleted.
    if (mInternal->window != nullptr) mInternal->window->RemoveChild(this);
}

void BView::AttachedToWindow() {}
void BView::DetachedFromWindow() {}
void BView::Draw(BRect) {}
void BView::MouseDown(BPoint) {}
void BView::MouseMoved(BPoint, uint32, const BMessage*) {}
void BView::KeyDown(const char*, int32) {}
void BView::FrameResized(float, float) {}

// The old platform had no release hook: the release came as a message. Hand
// it on, so views that watch for B_MOUSE_UP in MessageReceived still see it.
void BView::MouseUp(BPoint) {
    BWindow* window = mInternal->window;
    BMessage* current = window != nullptr ? window->CurrentMessage() : nullptr;
    // The check on what matters when MouseUp is called while some other message, or none, is being
    // handled: then nothing is handed on.
    if (current != nullptr && current->what == B_MOUSE_UP) MessageReceived(current);
}

void BView::MessageReceived(BMessage* message) { BHandler::MessageReceived(message); }

BWindow* BView::Window() const { return mInternal->window; }
BRect BView::Frame() const { return mInternal->frame; }

BRect BView::Bounds() const {
    const BRect& f = mInternal->frame;
    const BPoint& s = mInternal->scroll;
    // The size comes from the frame and the origin from the scroll: a frame of (10, 20, 109, 69)
    // scrolled to (5, 0) gives (5, 0, 104, 49).
    return BRect(s.x, s.y, s.x + f.Width(), s.y + f.Height());
}

uint32 BView::ResizingMode() const { return mInternal->resizingMode; }

void BView::ResizeTo(float width, float height) {
    BRect& f = mInternal->frame;
    if (f.Width() == width && f.Height() == height) return;
    f.right = f.left + width;
    f.bottom = f.top + height;
    if (mInternal->window == nullptr) return;
    if (mInternal->flags & B_FRAME_EVENTS) {
        BMessage resized(B_VIEW_RESIZED);
        resized.AddFloat("width", width);
        resized.AddFloat("height", height);
        // Sent as a message so that FrameResized runs on the window's thread whichever thread
        // resized the view; BWindow::DispatchMessage unpacks it.
        mInternal->window->PostMessage(&resized, this);
    }
    mInternal->window->GetInternal()->RequestUpdate();
}

// The picture moves at the view's next Draw. No redraw is asked for: it
// would have the window's thread read the view's bitmap while its owner
// (the game's engine thread, which redraws every frame) writes it unlocked.
void BView::ScrollTo(BPoint where) { mInternal->scroll = where; }

BPoint BView::ScrollOffset() const { return mInternal->scroll; }

void BView::SetViewColor(rgb_color color) { mInternal->viewColor = color; }
rgb_color BView::ViewColor() const { return mInternal->viewColor; }

void BView::MakeFocus(bool focus) {
    BWindow* window = mInternal->window;
    if (window == nullptr) return;
    // A reference to the window's own focus slot, so the assignments below change the window.
    // Giving up focus clears the slot just when this view holds it, so a late call cannot take
    // focus from another view.
    BView*& current = window->GetInternal()->focus;
    if (focus) {
        current = this;
    } else if (current == this) {
        current = nullptr;
    }
}

bool BView::IsFocus() const {
    BWindow* window = mInternal->window;
    return window != nullptr && window->GetInternal()->focus == this;
}

void BView::DrawBitmap(const BBitmap* bitmap, BRect source, BRect destination) {
    BWindow* window = mInternal->window;
    // The copy below moves bytes without converting them, so it needs a bitmap with one colour
    // index per byte.
    if (window == nullptr || bitmap == nullptr || !bitmap->IsValid() ||
        bitmap->ColorSpace() != B_CMAP8 || !source.IsValid() || !destination.IsValid()) {
        return;
    }
    // Whole pixels, 1:1: the copy is as large as the smaller rectangle.
    const BRect bounds = bitmap->Bounds();
    // Source coordinates count from the bitmap's own bounds, which need not start at 0.
    int32 srcX = int32(std::floor(source.left - bounds.left));
    int32 srcY = int32(std::floor(source.top - bounds.top));
    // Rectangles include both edges, so a width of 9 covers 10 pixels.
    int32 width = std::min(int32(std::floor(source.Width())), int32(std::floor(destination.Width()))) + 1;
    int32 height = std::min(int32(std::floor(source.Height())), int32(std::floor(destination.Height()))) + 1;
    const int32 bitmapWidth = int32(std::floor(bounds.Width())) + 1;
    const int32 bitmapHeight = bitmap->BitsLength() / std::max<int32>(bitmap->BytesPerRow(), 1);
    // Destination in window pixels.
    int32 dstX = mInternal->Left() + int32(std::floor(destination.left - mInternal->scroll.x));
    int32 dstY = mInternal->Top() + int32(std::floor(destination.top - mInternal->scroll.y));

    zorbalt::platform::WindowCanvas& canvas = *window->GetInternal()->canvas;
    // Clip to the view's frame, the window and the bitmap.
    const BRect& f = mInternal->frame;
    const int32 clipLeft = std::max<int32>(mInternal->Left(), 0);
    const int32 clipTop = std::max<int32>(mInternal->Top(), 0);
    const int32 clipRight = std::min<int32>(int32(std::floor(f.right)), canvas.Width() - 1);
    const int32 clipBottom = std::min<int32>(int32(std::floor(f.bottom)), canvas.Height() - 1);
    // Trims one axis, keeping source and destination in step. A start of -3 with source 0, size 10
    // and low 0 becomes start 0, source 3, size 7. The upper limits come last because the steps
    // before them move both starts.
    auto clip = [](int32& dst, int32& src, int32& size, int32 low, int32 high, int32 srcLimit) {
        if (dst < low) { size -= low - dst; src += low - dst; dst = low; }
        if (src < 0) { size += src; dst -= src; src = 0; }
        size = std::min(size, high - dst + 1);
        size = std::min(size, srcLimit - src);
    };
    clip(dstX, srcX, width, clipLeft, clipRight, bitmapWidth);
    clip(dstY, srcY, height, clipTop, clipBottom, bitmapHeight);
    // No overlap leaves a size of zero or less; it must stop here, since the size_t casts below
    // would turn a negative size into a huge one.
    if (width <= 0 || height <= 0) return;

    const auto* src = static_cast<const uint8*>(bitmap->Bits());
    const int32 srcStride = bitmap->BytesPerRow();
    {
        std::lock_guard<std::mutex> guard(canvas.Mutex());
        uint8* dst = canvas.Content();
        for (int32 row = 0; row < height; ++row) {
            std::memcpy(dst + size_t(dstY + row) * size_t(canvas.Width()) + size_t(dstX),
                        src + size_t(srcY + row) * size_t(srcStride) + size_t(srcX), size_t(width));
        }
    }
    // The second argument is one past the last copied row: three rows from 5 pass 5 and 8.
    canvas.MarkRowsDirty(dstY, dstY + height);
}

void BView::DrawBitmap(const BBitmap* bitmap, BPoint where) {
    if (bitmap == nullptr) return;
    const BRect b = bitmap->Bounds();
    DrawBitmap(bitmap, b, BRect(where.x, where.y, where.x + b.Width(), where.y + b.Height()));
}
