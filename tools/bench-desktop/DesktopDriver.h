// A second X client beside the program under test: finds its window,
// watches the window's pixels for the first frame, and plays with the
// pointer and the keyboard through XTest (what xdotool uses), so that the
// moment an event is sent is known to the microsecond.
#pragma once

#include <X11/Xlib.h>

#include <string>

namespace zorbalt::bench {

struct WindowBox {
    Window id = 0;
    int x = 0, y = 0, width = 0, height = 0;
    // Where the game's picture lies in window `id`: 0 for its own window,
    // its place on the output for a Wayland compositor's output window.
    int insideX = 0, insideY = 0;
};

class DesktopDriver {
public:
    DesktopDriver() = default;
    ~DesktopDriver();
    DesktopDriver(const DesktopDriver&) = delete;
    DesktopDriver& operator=(const DesktopDriver&) = delete;

    bool open(const std::string& display, std::string& error);

    // The largest viewable top-level window at least 640 wide, if any.
    bool findGameWindow(WindowBox& out);
    // True once one pixel row through the middle of the playfield shows
    // the game's picture (several colours), not an empty window.
    bool showsPlayfield(const WindowBox& window);

    void moveTo(int x, int y);
    void click(int button);
    // Alt held around one key, e.g. 'q'.
    void altKey(const char* keyName);

private:
    Display* mDisplay = nullptr;
};

}  // namespace zorbalt::bench
