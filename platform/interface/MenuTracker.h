// The window's open menu: which title is open, which item is lit, and the
// mouse and keys while it is open. Runs on the window's thread. A menu opens
// on a press on its title, lights the item under the pointer, and closes on
// a choice, a press elsewhere or Escape.
#pragma once

#include "platform/interface/Geometry.h"
#include "platform/interface/MenuLayout.h"

class BWindow;

namespace zorbalt::platform {

class MenuTracker {
public:
    explicit MenuTracker(BWindow* window) : mWindow(window) {}

    bool IsOpen() const { return mOpen >= 0; }
    int32 OpenIndex() const { return mOpen; }
    // Each is true when the menus took the event.
    bool MouseDown(BPoint where);
    bool MouseMoved(BPoint where);
    bool MouseUp(BPoint where);
    bool KeyDown(const char* bytes);
    void Open(int32 index);
    void Close();
    // Repaints the bar and the open menu (items may have changed).
    void Redraw();

private:
    int32 TitleAt(BPoint where) const;
    void Choose(int32 item);
    void Light(int32 item);
    void PaintOverlay();

    BWindow* mWindow;
    int32 mOpen = -1;
    int32 mLit = -1;
    DropDown mDrop;
};

}  // namespace zorbalt::platform
