// How the display server's thread sleeps until there is work. Under X and
// Wayland it waits on the desktop's connection and on a wake-up counter of
// its own, so that a new picture costs the waking thread one write, not a
// message through the desktop and back; on other desktops it waits in SDL,
// woken by an event.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/kernel/KernelTypes.h"

union SDL_Event;
struct SDL_Window;
struct _XDisplay;
struct wl_display;

namespace zorbalt::platform::sdl {

// What the waits did, for tests: slept on the X connection, slept in SDL,
// gave up waiting on the desktop's connection (no longer to be waited on),
// and slept on the Wayland connection.
struct DesktopWaitCounts {
    uint64_t onX = 0;
    uint64_t inSdl = 0;
    uint64_t fallbacks = 0;
    uint64_t onWayland = 0;
};

class DesktopWait {
public:
    DesktopWait();
    ~DesktopWait();
    DesktopWait(const DesktopWait&) = delete;
    DesktopWait& operator=(const DesktopWait&) = delete;

    // Server thread, once video runs: the event SDL waits are woken with.
    void SetSdlEvent(uint32_t type) { mSdlEvent.store(type, std::memory_order_release); }
    // Server thread, for the first window: finds out which way to wait.
    void Attach(SDL_Window* window);

    // Any thread: ends the current or the next Wait.
    void Signal();

    // Server thread, with at least one window: false when there is nothing
    // in `event`, true with the next one. Returns at once when `pending`
    // (set before each Signal) says work is waiting. Under X, the desktop's
    // input is left waiting until `holdUntil` (system time; 0 for none),
    // unless work comes first. Under Wayland a connection found broken
    // ends the desktop (DesktopConnectionLost), and this never returns.
    bool Wait(SDL_Event& event, const std::atomic<bool>& pending, bigtime_t holdUntil = 0);

    // Any thread.
    DesktopWaitCounts Counts() const;
    // Tests: the next waits on X fail as on a connection gone bad.
    void FailXWaits() { mFailXWaits.store(true, std::memory_order_relaxed); }

private:
    bool WaitInSdl(SDL_Event& event);
    bool WaitOnX(const std::atomic<bool>& pending);
    bool WaitOnWayland(const std::atomic<bool>& pending);
    void Flush();
    void HoldOff(const std::atomic<bool>& pending, bigtime_t until);

    int mWakeFd = -1;
    std::atomic<uint32_t> mSdlEvent{0};
    std::atomic<bool> mThroughSdl{false};
    bool mAttached = false;
    _XDisplay* mDisplay = nullptr;  // server thread only, as the two below
    wl_display* mWayland = nullptr;
    int mConnection = -1;
    // Written by the server's thread, read by any; staleness is harmless.
    std::atomic<uint64_t> mOnX{0};
    std::atomic<uint64_t> mInSdl{0};
    std::atomic<uint64_t> mFallbacks{0};
    std::atomic<uint64_t> mOnWayland{0};
    std::atomic<bool> mFailXWaits{false};
};

}  // namespace zorbalt::platform::sdl
