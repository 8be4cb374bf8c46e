// The display server: the one thread that makes SDL video calls. It opens
// and closes the windows' desktop windows, shows each window's 8-bit canvas
// (scaled by a whole number on large desktops, or full screen; in the
// browser all in the page's one canvas, see DisplayWindows), and turns
// desktop input into messages posted to the window's looper (InputRouter).
// Every other thread talks to it through the calls below, which are safe
// from any thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/kernel/KernelTypes.h"
#include "platform/sdl/DesktopWait.h"
#include "platform/sdl/PresentRecord.h"
#include "platform/sdl/WindowSetup.h"

namespace zorbalt::platform {
class WindowCanvas;
class WindowPort;
}  // namespace zorbalt::platform

namespace zorbalt::platform::sdl {

class DisplayServer {
public:
    static DisplayServer& Instance();

    // Starts video on the server's thread the first time it is called. False,
    // with the reason, when there is no display; later calls give the same.
    bool Start(std::string* reason);
    // The same without waiting: video gets ready while the caller goes on.
    void Begin();
    // Waits for a start that Begin made to finish, whatever its outcome.
    void WaitStarted();

    using WindowSetup = sdl::WindowSetup;
    // Opens the window hidden, where the back-end shows it (DisplayWindows);
    // 0 on failure, also when no way of presenting works there.
    int32 OpenWindow(const WindowSetup& setup, std::shared_ptr<WindowCanvas> canvas,
                     std::shared_ptr<WindowPort> port, std::string* reason);
    void CloseWindow(int32 id);
    void ShowWindow(int32 id, bool shown);
    void ActivateWindow(int32 id);
    // The whole-number scale the window is shown at (1 when not open).
    int32 ScaleOf(int32 id);
    // Whether the window fills the desktop (F11 or Alt+Enter switch it).
    bool IsFullScreen(int32 id);
    // Tests: switches as the player's keys do; reads back what the desktop was given.
    void SwitchFullScreen(int32 id);
    bool ReadPresented(int32 id, std::vector<uint32>& rgb, int32& width, int32& height);
    // Tests: the way the window's picture reaches the desktop (see
    // PresentTarget), "none" when not open.
    std::string PresentationOf(int32 id);
    // Tests: what the server's waits did (see DesktopWait).
    DesktopWaitCounts WaitCounts() const;
    // Tests: the waits on the X connection fail from now on.
    void FailXWaits() { mWait->FailXWaits(); }

    // A canvas changed: present it at the next pass.
    void Wake();
    // Waits until a full pass of the server, started after this call, has
    // presented every changed canvas. True at once when the server is not
    // running; false on time-out.
    bool WaitPresented(bigtime_t timeout);

    // Ends the server's thread and video (at exit). After Lost, ends the
    // process (status 0) instead: see there.
    void Stop();
    // The desktop has gone (server thread, which never returns from here):
    // later calls fail at once, open alerts are dismissed and the
    // application is asked to quit.
    void Lost();

    // How long the last presentation of a canvas took, from converting its
    // pixels to handing the picture to the desktop (for the benchmark).
    bigtime_t LastPresentTime() const { return mPresented.lastTime.load(std::memory_order_acquire); }
    uint64 PresentCount() const { return mPresented.count.load(std::memory_order_acquire); }

private:
    DisplayServer();
    struct Loop;
    void BeginLocked();
    // The server's thread: starts video, then runs passes until stopped.
    void Run();
    bool StartVideo();
    // Sleeps until there is work; true with the desktop's next event.
    bool WaitForWork(SDL_Event& event);
    // Runs the commands posted and presents what changed; true when stopping.
    bool RunPass();
    void Post(std::function<void()> command);
    bool Call(std::function<void()> command);

    std::mutex mMutex;  // guards everything below but the atomics
    std::condition_variable mChanged;
    std::condition_variable mWork;  // the server's thread waits on it while it has no window
    enum class State { kIdle, kStarting, kRunning, kFailed, kStopped } mState = State::kIdle;
    std::string mFailure;
    std::deque<std::function<void()>> mCommands;
    std::thread mThread;
    uint64 mPassesBegun = 0;
    uint64 mPassesDone = 0;
    std::atomic<bool> mRunning{false};
    bool mLost = false;  // the server's thread sleeps for good in Xlib
    std::atomic<bool> mWakePending{false};
    std::unique_ptr<DesktopWait> mWait;  // made with the server, which is never destroyed
    PresentRecord mPresented;
    std::unique_ptr<Loop> mLoop;  // the server thread's own state
};

}  // namespace zorbalt::platform::sdl
