// The display server's open windows and what is done to them on its
// thread: opening, focus, presentation, full screen, screenshots and
// closing. Server thread only.
//
// The back-end's files define how windows reach the screen: on the desktop
// each is a desktop window of its own (platform/desktop/DesktopWindows.cpp);
// in the browser all share the page's one canvas, the others drawn over
// the game's window (platform/web/CanvasWindows.cpp).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/interface/Geometry.h"
#include "platform/kernel/KernelTypes.h"
#include "platform/sdl/DisplayWindow.h"
#include "platform/sdl/InputHold.h"
#include "platform/sdl/PresentRecord.h"
#include "platform/sdl/WindowSetup.h"

namespace zorbalt::platform::sdl {

class DesktopWait;

class DisplayWindows {
public:
    explicit DisplayWindows(PresentRecord& record);
    ~DisplayWindows();

    // A hidden window for the canvas; 0, with the reason, on failure.
    int32 Open(const WindowSetup& setup, std::shared_ptr<WindowCanvas> canvas, std::shared_ptr<WindowPort> port,
               DesktopWait& wait, std::string& failure);
    // The window that takes the input SDL reports for its window.
    DisplayWindow* Find(uint32 sdlWindowId);
    DisplayWindow* ById(int32 id);
    bool Empty() const { return mEntries.empty(); }

    // A window behind a shown modal one takes no input; the modal one gets
    // the keyboard instead.
    bool Blocked(const DisplayWindow& window);
    void Focus(DisplayWindow& window);
    void Show(DisplayWindow& window, bool shown);
    void Close(int32 id);
    void CloseAll();

    // A point of SDL's window as one in the window's content, and whether
    // it lies on the content.
    BPoint ContentPoint(DisplayWindow& window, uint32 sdlWindowId, int32 x, int32 y);
    bool OverContent(DisplayWindow& window, BPoint where);
    // SDL's window changed size: its picture starts afresh.
    void Resized(DisplayWindow& window);

    // Until when the desktop's input may wait (InputHold), 0 for not at all.
    bigtime_t HoldInputUntil();
    void PointerMoved() { mInputHold.PointerMoved(); }
    void PresentAll();
    void SwitchFullScreen(DisplayWindow& window);
    void SaveScreenshot(DisplayWindow& window);

    // Tests: the scale the window is shown at, what it shows, and how.
    int32 ScaleOf(DisplayWindow& window);
    bool ReadPresented(DisplayWindow& window, std::vector<uint32>& rgb, int32& width, int32& height);
    std::string PresentationOf(DisplayWindow& window);

    // The keyboard's window as the desktop last said, and the last plain
    // window shown or focused.
    int32 focusId = 0;
    int32 lastActiveId = 0;

private:
    struct BackEnd;  // what the back-end keeps beside the windows
    int32 Add(DisplayWindow window);
    // Presents what changed in every shown window, or in this one (with
    // the windows over it, where they share the screen).
    void PresentChanged();
    void Present(DisplayWindow& window);
    // A picture reached the screen; it took since `start`.
    void CountPresented(bigtime_t start);
    // The player's choice of full screen, kept for the next start.
    static void KeepFullScreen(bool fullScreen);

    PresentRecord& mRecord;
    std::map<int32, DisplayWindow> mEntries;
    int32 mNextId = 1;
    InputHold mInputHold;
    std::unique_ptr<BackEnd> mBackEnd;
};

}  // namespace zorbalt::platform::sdl
