// BWindow: a looper with a thread of its own. Its hooks and its views' hooks
// run there; other threads use it only between Lock and Unlock. A window
// that quits deletes itself with its views.
#pragma once

#include <memory>

#include "platform/app/Looper.h"
#include "platform/interface/Geometry.h"
#include "platform/interface/InterfaceDefs.h"

class BMenuBar;
class BView;

class BWindow : public BLooper {
public:
    BWindow(BRect frame, const char* title, window_type type, uint32 flags,
            uint32 workspace = B_CURRENT_WORKSPACE);
    ~BWindow() override;

    // Fails (B_ERROR) when the window could not be created on the display,
    // for example when there is no display, or when Show could not start
    // the window's thread.
    status_t InitCheck() const;

    void AddChild(BView* child, BView* before = nullptr);
    bool RemoveChild(BView* child);
    int32 CountChildren() const;
    BView* ChildAt(int32 index) const;
    BView* FindView(const char* name) const;
    BView* CurrentFocus() const;
    BMenuBar* KeyMenuBar() const;

    void Show();
    void Hide();
    bool IsHidden() const;
    void Activate(bool active = true);
    // Waits until what the views have drawn so far is on the screen, or the
    // timeout has passed; false on time-out. Any thread, holding no lock the
    // display needs.
    bool Sync(bigtime_t timeout) const;

    void Quit() override;
    bool QuitRequested() override;
    // Routes mouse messages to the view under the pointer (or to the view
    // that took the press while a button is held), keys to the focus view,
    // Alt+letter to the menu shortcuts.
    void DispatchMessage(BMessage* message, BHandler* handler) override;
    void MessageReceived(BMessage* message) override;

    BRect Frame() const;
    BRect Bounds() const;
    const char* Title() const;
    uint32 Flags() const;
    window_type Type() const;

    struct Internal;
    Internal* GetInternal() const { return mInternal.get(); }

private:
    std::unique_ptr<Internal> mInternal;
};
