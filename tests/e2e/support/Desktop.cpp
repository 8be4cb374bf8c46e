/*
 * Turns desktop actions into runs of xdotool or import on mDisplay, except closeWindow, which
 * talks to the X server through Xlib. Windows are known by the decimal id text that waitForWindow
 * returns and that geometry, focus and closeWindow take. A failed command leaves its reason in
 * mLastError; a later success does not clear it, so read it straight after a failure.
 */
#include "tests/e2e/support/Desktop.h"

#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>
#include <vector>

#include "tests/e2e/support/Command.h"

namespace zorbalt::e2e {

bool Desktop::xdotool(const std::vector<std::string>& args, std::string* output,
                      double timeoutSeconds) {
    std::vector<std::string> argv = {"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    CommandResult r = RunCommand(argv, {{"DISPLAY", mDisplay}}, timeoutSeconds);
    if (output != nullptr) *output = r.output;
    if (!r.ok()) {
        mLastError = "xdotool";
        for (const auto& a : args) mLastError += " " + a;
        mLastError += ": " + r.output;
    }
    return r.ok();
}

std::string Desktop::waitForWindow(const std::string& titleRegex, double timeoutSeconds) {
    std::string out;
    // --sync makes the search itself wait for a match, so the time-out that ends it is
    // RunCommand's, and that counts as no window.
    if (!xdotool({"search", "--sync", "--onlyvisible", "--name", titleRegex}, &out,
                 timeoutSeconds))
        return "";
    std::istringstream lines(out);
    std::string first;
    lines >> first;
    return first;
}

bool Desktop::windowExists(const std::string& titleRegex) {
    std::string out;
    // Success alone is not enough: a digit in the output shows that an id was printed.
    return xdotool({"search", "--onlyvisible", "--name", titleRegex}, &out) &&
           out.find_first_of("0123456789") != std::string::npos;
}

bool Desktop::waitForWindowGone(const std::string& titleRegex, double timeoutSeconds) {
    auto deadline = std::chrono::steady_clock::now() +
                    std::chrono::milliseconds(static_cast<long>(timeoutSeconds * 1000));
    while (std::chrono::steady_clock::now() < deadline) {
        if (!windowExists(titleRegex)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

bool Desktop::geometry(const std::string& window, WindowGeometry& g) {
    std::string out;
    if (!xdotool({"getwindowgeometry", "--shell", window}, &out)) return false;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        // WIDTH=640 splits at 5 into WIDTH and 640; names other than the four below are passed
        // over.
        auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string name = line.substr(0, eq);
        int value = std::atoi(line.c_str() + eq + 1);
        if (name == "X") g.x = value;
        if (name == "Y") g.y = value;
        if (name == "WIDTH") g.width = value;
        if (name == "HEIGHT") g.height = value;
    }
    return g.width > 0 && g.height > 0;
}

// Without --sync: it waits for the pointer to move, forever when it is
// already there. The server handles each request before the next command's,
// so a click that follows still lands where the pointer went.
bool Desktop::moveMouse(int x, int y) {
    return xdotool({"mousemove", std::to_string(x), std::to_string(y)});
}

bool Desktop::click(int x, int y, int button) {
    // The button is not pressed when the move failed, or the click would land on whatever lies
    // under the old position.
    return moveMouse(x, y) && xdotool({"click", std::to_string(button)});
}

bool Desktop::mouseDown(int button) { return xdotool({"mousedown", std::to_string(button)}); }
bool Desktop::mouseUp(int button) { return xdotool({"mouseup", std::to_string(button)}); }
bool Desktop::key(const std::string& keys) { return xdotool({"key", keys}); }
bool Desktop::focus(const std::string& window) {
    return xdotool({"windowfocus", "--sync", window});
}

bool Desktop::closeWindow(const std::string& window) {
    Display* display = XOpenDisplay(mDisplay.c_str());
    if (display == nullptr) {
        mLastError = "cannot open display " + mDisplay;
        return false;
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = static_cast<Window>(std::strtoul(window.c_str(), nullptr, 10));
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    // Format 32 makes Xlib take the data as longs, the first naming the protocol and the second
    // its time stamp.
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty mask the event goes to the client that created the window. A non-zero result
    // means only that it was sent, so callers must still wait for the window to go.
    Status sent = XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
    if (sent == 0) mLastError = "XSendEvent failed";
    return sent != 0;
}

bool Desktop::screenshot(const std::string& pngPath, Image& image) {
    // Captures the root window, so pixel positions in image are the same screen coordinates the
    // mouse uses. The png: prefix sets the format whatever the file name's ending.
    CommandResult r =
        RunCommand({"import", "-window", "root", "png:" + pngPath}, {{"DISPLAY", mDisplay}});
    if (!r.ok()) {
        mLastError = "import: " + r.output;
        return false;
    }
    if (!image.load(pngPath)) {
        mLastError = "cannot read " + pngPath;
        return false;
    }
    return true;
}

}  // namespace zorbalt::e2e
