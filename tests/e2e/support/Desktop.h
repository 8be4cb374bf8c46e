// What a player does at the desktop, done with xdotool and screenshots on
// one X display. Coordinates are screen pixels.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/support/Image.h"

namespace zorbalt::e2e {

struct WindowGeometry {
    int x = 0, y = 0, width = 0, height = 0;
};

class Desktop {
public:
    explicit Desktop(std::string display) : mDisplay(std::move(display)) {}

    // The first visible window whose title matches the regular expression,
    // waiting up to timeout; "" when none came.
    std::string waitForWindow(const std::string& titleRegex, double timeoutSeconds);
    // Waits until no visible window matches; true when it went.
    bool waitForWindowGone(const std::string& titleRegex, double timeoutSeconds);
    bool windowExists(const std::string& titleRegex);
    bool geometry(const std::string& window, WindowGeometry& out);

    bool moveMouse(int x, int y);
    bool click(int x, int y, int button = 1);
    bool mouseDown(int button = 1);
    bool mouseUp(int button = 1);
    // An X key name, e.g. "3", "F2", "Return", "alt+q". The pointer decides
    // which window gets it: tests keep it over the window they type into.
    bool key(const std::string& keys);
    bool focus(const std::string& window);
    // Asks the window to close as its close box would (WM_DELETE_WINDOW).
    bool closeWindow(const std::string& window);

    bool screenshot(const std::string& pngPath, Image& image);

    const std::string& lastError() const { return mLastError; }

private:
    bool xdotool(const std::vector<std::string>& args, std::string* output = nullptr,
                 double timeoutSeconds = 20.0);

    std::string mDisplay;
    std::string mLastError;
};

}  // namespace zorbalt::e2e
