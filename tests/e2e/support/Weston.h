// A private Wayland compositor (weston) for one test: its X11 back-end
// shows its output in the test's own X server, which gives it a seat for
// xdotool's pointer and keys; its runtime folder and socket are the test's
// own (a short path under /tmp: a socket's path has room for 107 bytes),
// removed with the object. Started with --debug, so its scene graph says
// where windows lie.
#pragma once

#include <map>
#include <string>
#include <sys/types.h>

#include "tests/e2e/support/Desktop.h"

namespace zorbalt::e2e {

class Weston {
public:
    Weston() = default;
    ~Weston();
    Weston(const Weston&) = delete;
    Weston& operator=(const Weston&) = delete;

    // Its output fills the X display, width x height, at its top-left.
    // False, with the reason in error, when it did not come up.
    bool start(const std::string& xDisplay, int width, int height, const std::string& logPath, std::string& error);
    void stop();

    // What a client needs to reach it.
    std::map<std::string, std::string> clientEnvironment() const;

    // Where the top-level window of that exact title lies on the output
    // (the window's own surface, without its frame), waiting up to timeout.
    bool waitForToplevel(const std::string& title, double timeoutSeconds, WindowGeometry& out);
    bool waitForToplevelGone(const std::string& title, double timeoutSeconds);
    // The X window that shows the output: it takes the keyboard for the compositor.
    const std::string& outputWindow() const { return mOutputWindow; }
    const std::string& lastError() const { return mLastError; }
    pid_t pid() const { return mPid; }

private:
    std::string sceneGraph();
    bool toplevel(const std::string& title, WindowGeometry& out);

    pid_t mPid = -1;
    std::string mRuntimeDir;
    std::string mSocket;
    std::string mOutputWindow;
    std::string mLastError;
};

}  // namespace zorbalt::e2e
