#include "tests/e2e/support/Weston.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <thread>

#include "tests/e2e/support/Command.h"

namespace fs = std::filesystem;

namespace zorbalt::e2e {

namespace {

bool Ended(pid_t pid) {
    int status = 0;
    return waitpid(pid, &status, WNOHANG) == pid;
}

template <class Done>
bool Poll(double timeoutSeconds, Done done) {
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(static_cast<long>(timeoutSeconds * 1000));
    for (;;) {
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

}  // namespace

Weston::~Weston() { stop(); }

bool Weston::start(const std::string& xDisplay, int width, int height, const std::string& logPath,
                   std::string& error) {
    char folder[] = "/tmp/zorbalt-wayland-XXXXXX";  // made private to us, as a runtime folder must be
    if (mkdtemp(folder) == nullptr) {
        error = "cannot make a runtime folder";
        return false;
    }
    mRuntimeDir = folder;
    mSocket = "wayland-zorbalt";
    // Its pixman renderer is the software one a desktop without a GPU uses.
    mPid = SpawnTied({"weston", "--backend=x11-backend.so", "--socket=" + mSocket,
                      "--width=" + std::to_string(width), "--height=" + std::to_string(height),
                      "--use-pixman", "--debug", "--idle-time=0", "--log=" + logPath},
                     MergedEnvironment({{"DISPLAY", xDisplay}, {"XDG_RUNTIME_DIR", mRuntimeDir},
                                        {"WAYLAND_DISPLAY", ""}, {"WAYLAND_SOCKET", ""}}),
                     "", "", logPath + ".out");
    if (mPid < 0) {
        error = "cannot start weston";
        return false;
    }
    const fs::path socket = fs::path(mRuntimeDir) / mSocket;
    bool exited = false;
    // Its shell draws the background after the socket is there.
    const bool up = Poll(30, [&] {
        exited = Ended(mPid);
        return exited || (fs::exists(socket) && sceneGraph().find("background for output") != std::string::npos);
    });
    CommandResult window = RunCommand({"xdotool", "search", "--class", "Weston"}, {{"DISPLAY", xDisplay}});
    std::istringstream(window.output) >> mOutputWindow;
    if (!up || exited || !window.ok() || mOutputWindow.empty()) {
        if (exited) mPid = -1;
        error = "weston did not come up (see " + logPath + ")";
        return false;
    }
    // Its X11 back-end moves its own pointer by the X pointer's steps, from
    // wherever each started: a sweep into two opposite corners, where its
    // pointer stops at the edge, brings the two together.
    const int corners[2][2] = {{0, 0}, {width - 1, height - 1}};
    for (const auto& corner : corners) {
        if (!RunCommand({"xdotool", "mousemove", std::to_string(corner[0]), std::to_string(corner[1])},
                        {{"DISPLAY", xDisplay}})
                 .ok()) {
            error = "cannot move the pointer";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

void Weston::stop() {
    if (mPid > 0) {
        kill(mPid, SIGTERM);
        if (!Poll(5, [&] { return Ended(mPid); })) {
            kill(mPid, SIGKILL);
            waitpid(mPid, nullptr, 0);
        }
        mPid = -1;
    }
    std::error_code ignored;
    if (!mRuntimeDir.empty()) fs::remove_all(mRuntimeDir, ignored);
    mRuntimeDir.clear();
}

std::map<std::string, std::string> Weston::clientEnvironment() const {
    return {{"XDG_RUNTIME_DIR", mRuntimeDir}, {"WAYLAND_DISPLAY", mSocket}};
}

// The scene graph is a stream that stays open: what came in its first
// moments is the whole graph. It is kept in mLastError, to say what was there.
std::string Weston::sceneGraph() {
    CommandResult r = RunCommand({"weston-debug", "scene-graph"}, clientEnvironment(), 0.7);
    mLastError = "weston's scene graph:\n" + r.output;
    return r.output;
}

// Each view is a line that names it and a line with its position:
// "position: (x, y) -> (x2, y2)".
bool Weston::toplevel(const std::string& title, WindowGeometry& out) {
    const std::string name = "top-level window '" + title + "' of ";
    std::istringstream lines(sceneGraph());
    for (std::string line; std::getline(lines, line);) {
        if (line.find("role xdg_toplevel") == std::string::npos || line.find(name) == std::string::npos) continue;
        std::string next;
        if (!std::getline(lines, next)) return false;
        const size_t at = next.find("position:");
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        if (at == std::string::npos ||
            std::sscanf(next.c_str() + at, "position: (%d, %d) -> (%d, %d)", &x0, &y0, &x1, &y1) != 4) {
            return false;
        }
        out = {x0, y0, x1 - x0, y1 - y0};
        return true;
    }
    return false;
}

bool Weston::waitForToplevel(const std::string& title, double timeoutSeconds, WindowGeometry& out) {
    return Poll(timeoutSeconds, [&] { return toplevel(title, out); });
}

bool Weston::waitForToplevelGone(const std::string& title, double timeoutSeconds) {
    WindowGeometry ignored;
    return Poll(timeoutSeconds, [&] { return !toplevel(title, ignored); });
}

}  // namespace zorbalt::e2e
