// The display server's open windows and what is done to them on its
// thread: focus, presentation, full screen, screenshots and closing.
// Server thread only.
#pragma once

#include <map>

#include "platform/kernel/KernelTypes.h"
#include "platform/sdl/DisplayWindow.h"
#include "platform/sdl/InputHold.h"
#include "platform/sdl/PresentRecord.h"

namespace zorbalt::platform::sdl {

class DisplayWindows {
public:
    explicit DisplayWindows(PresentRecord& record) : mRecord(record) {}

    DisplayWindow* Find(uint32 sdlWindowId);
    DisplayWindow* ById(int32 id);
    int32 Add(DisplayWindow window);
    bool Empty() const { return mEntries.empty(); }

    // A window behind a shown modal one takes no input; the modal one gets
    // the keyboard instead.
    bool Blocked(const DisplayWindow& window);
    void Focus(DisplayWindow& window);
    void Show(DisplayWindow& window, bool shown);
    void Close(int32 id);
    void CloseAll();

    // Until when the desktop's input may wait (InputHold), 0 for not at all.
    bigtime_t HoldInputUntil();
    void PointerMoved() { mInputHold.PointerMoved(); }
    void PresentAll();
    void Present(DisplayWindow& window);
    void SwitchFullScreen(DisplayWindow& window);
    void SaveScreenshot(DisplayWindow& window);

    // The keyboard's window as the desktop last said, and the last plain
    // window shown or focused.
    int32 focusId = 0;
    int32 lastActiveId = 0;

private:
    // A window manager tells a window's frame once the window is shown: a
    // scale with which window and frame do not fit is lowered then.
    void FitFramed(DisplayWindow& window);

    PresentRecord& mRecord;
    std::map<int32, DisplayWindow> mEntries;
    int32 mNextId = 1;
    InputHold mInputHold;
};

}  // namespace zorbalt::platform::sdl
