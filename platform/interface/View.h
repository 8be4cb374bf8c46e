// BView: a rectangle of a window with its own coordinate system, scroll
// origin and hooks. Hooks run on the window's thread; other threads touch a
// view only with its window locked. Mouse hooks get view coordinates; the
// window's message keeps "where" in window coordinates and carries the
// view's point as "be:view_where". AttachedToWindow runs within AddChild,
// on the caller's thread (which holds the window lock), as on the old platform.
#pragma once

#include <memory>
#include <string>

#include "platform/app/Handler.h"
#include "platform/interface/Geometry.h"
#include "platform/interface/InterfaceDefs.h"

class BBitmap;
class BMessage;
class BWindow;

class BView : public BHandler {
public:
    BView(BRect frame, const char* name, uint32 resizingMode, uint32 flags);
    ~BView() override;

    virtual void AttachedToWindow();
    virtual void DetachedFromWindow();
    virtual void Draw(BRect updateRect);
    virtual void MouseDown(BPoint where);
    virtual void MouseUp(BPoint where);
    virtual void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage);
    virtual void KeyDown(const char* bytes, int32 numBytes);
    virtual void FrameResized(float newWidth, float newHeight);
    void MessageReceived(BMessage* message) override;

    BWindow* Window() const;
    BRect Frame() const;   // in the window's coordinates
    BRect Bounds() const;  // in the view's own, scrolled coordinates
    uint32 ResizingMode() const;

    void ResizeTo(float width, float height);
    void ScrollTo(BPoint where);
    void ScrollTo(float x, float y) { ScrollTo(BPoint(x, y)); }
    BPoint ScrollOffset() const;

    void SetViewColor(rgb_color color);
    void SetViewColor(uint8 r, uint8 g, uint8 b, uint8 a = 255) { SetViewColor(rgb_color{r, g, b, a}); }
    rgb_color ViewColor() const;

    void MakeFocus(bool focus = true);
    bool IsFocus() const;

    // Copies the source rectangle of the bitmap 1:1 into the destination
    // rectangle (view coordinates), clipped to what the window shows of the
    // view. The pixels are taken at call time.
    void DrawBitmap(const BBitmap* bitmap, BRect source, BRect destination);
    void DrawBitmap(const BBitmap* bitmap, BPoint where);

    // Platform-internal state, owned by the display implementation.
    struct Internal;
    Internal* GetInternal() const { return mInternal.get(); }

private:
    friend class BWindow;
    std::unique_ptr<Internal> mInternal;
};
