#include "platform/sdl/DesktopWait.h"

#include <cerrno>
#include <ctime>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <wayland-client.h>

#include "platform/kernel/Kernel.h"
#include "platform/sdl/DesktopLink.h"

namespace zorbalt::platform::sdl {

DesktopWait::DesktopWait() : mWakeFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    // Without the counter every wait goes through SDL.
    if (mWakeFd < 0) mThroughSdl.store(true);
}

DesktopWait::~DesktopWait() {
    if (mWakeFd >= 0) close(mWakeFd);
}

void DesktopWait::Attach(SDL_Window* window) {
    if (mAttached) return;
    mAttached = true;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (mWakeFd >= 0 && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        mDisplay = info.info.x11.display;
        mConnection = ConnectionNumber(mDisplay);
        return;
    }
    if (mWakeFd >= 0 && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_WAYLAND &&
        info.info.wl.display != nullptr) {
        mWayland = info.info.wl.display;
        mConnection = wl_display_get_fd(mWayland);
        return;
    }
    mThroughSdl.store(true);  // before the waits read `pending`: see Signal
}

// The caller has set `pending` first. Either this sees mThroughSdl set, or
// the server's thread, which sets it before it next reads `pending`, sees
// the work waiting and does not sleep (both are sequentially consistent).
void DesktopWait::Signal() {
    if (mWakeFd >= 0) {
        const uint64_t one = 1;
        ssize_t written;
        do {
            written = write(mWakeFd, &one, sizeof one);
        } while (written < 0 && errno == EINTR);
    }
    if (mThroughSdl.load()) {
        SDL_Event event{};
        event.type = mSdlEvent.load(std::memory_order_acquire);
        if (event.type != 0) SDL_PushEvent(&event);
    }
}

DesktopWaitCounts DesktopWait::Counts() const {
    return {mOnX.load(std::memory_order_relaxed), mInSdl.load(std::memory_order_relaxed),
            mFallbacks.load(std::memory_order_relaxed), mOnWayland.load(std::memory_order_relaxed)};
}

bool DesktopWait::WaitInSdl(SDL_Event& event) {
    mInSdl.fetch_add(1, std::memory_order_relaxed);
    return SDL_WaitEvent(&event) != 0;
}

bool DesktopWait::Wait(SDL_Event& event, const std::atomic<bool>& pending, bigtime_t holdUntil) {
    if (pending.load()) return SDL_PollEvent(&event) != 0;
    if (mDisplay == nullptr && mWayland == nullptr) return WaitInSdl(event);
    if (mWayland != nullptr && wl_display_get_error(mWayland) != 0) DesktopConnectionLost();
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return SDL_PollEvent(&event) != 0;
    if (holdUntil > 0) {
        // Whatever came meanwhile is taken now, in one go.
        HoldOff(pending, holdUntil);
        return SDL_PollEvent(&event) != 0;
    }
    if (!(mDisplay != nullptr ? WaitOnX(pending) : WaitOnWayland(pending))) {
        // The connection is no longer a descriptor to wait on.
        mFallbacks.fetch_add(1, std::memory_order_relaxed);
        mDisplay = nullptr;
        mWayland = nullptr;
        mThroughSdl.store(true);
        if (!pending.load()) return WaitInSdl(event);
    }
    return SDL_PollEvent(&event) != 0;
}

// Asleep on our own counter only, so that the desktop's input cannot wake
// the thread before `until`.
void DesktopWait::HoldOff(const std::atomic<bool>& pending, bigtime_t until) {
    Flush();
    for (;;) {
        const bigtime_t left = until - system_time();
        if (left <= 0 || pending.load()) break;
        pollfd wake = {mWakeFd, POLLIN, 0};
        const timespec timeout = {time_t(left / 1000000), long(left % 1000000) * 1000};
        const int woken = ppoll(&wake, 1, &timeout, nullptr);
        if (woken > 0 || (woken < 0 && errno != EINTR)) break;
    }
    uint64_t count = 0;
    while (read(mWakeFd, &count, sizeof count) < 0 && errno == EINTR) {
    }
}

// What SDL asked of the desktop must reach it before we sleep.
void DesktopWait::Flush() {
    if (mDisplay != nullptr) XFlush(mDisplay);
    // A full socket keeps the rest until the compositor has read some; the
    // wait on Wayland then also wakes for room to write.
    if (mWayland != nullptr) wl_display_flush(mWayland);
}

// False only when the descriptors cannot be waited on.
bool DesktopWait::WaitOnX(const std::atomic<bool>& pending) {
    // What SDL asked of the server must reach it before we sleep, and replies
    // waited for since may have brought events that are already read.
    XFlush(mDisplay);
    if (mFailXWaits.load(std::memory_order_relaxed)) return false;
    mOnX.fetch_add(1, std::memory_order_relaxed);
    if (XEventsQueued(mDisplay, QueuedAlready) == 0 && !pending.load()) {
        pollfd waits[2] = {{mConnection, POLLIN, 0}, {mWakeFd, POLLIN, 0}};
        if (poll(waits, 2, -1) < 0 && errno != EINTR) return false;
        if (((waits[0].revents | waits[1].revents) & POLLNVAL) != 0) return false;
        if ((waits[1].revents & POLLIN) == 0) return true;  // only the desktop: no count to clear
    }
    uint64_t count = 0;
    while (read(mWakeFd, &count, sizeof count) < 0 && errno == EINTR) {
    }
    return true;
}

// SDL reads the connection only when its queue is empty, and dispatches
// what its queue holds whenever it looks for events; so the thread sleeps
// only with SDL's queue empty, and what it reads is left queued for SDL's
// next look, which follows at once. False only when the descriptors cannot
// be waited on.
bool DesktopWait::WaitOnWayland(const std::atomic<bool>& pending) {
    mOnWayland.fetch_add(1, std::memory_order_relaxed);
    short events = POLLIN;
    if (wl_display_flush(mWayland) < 0) {
        if (errno != EAGAIN) DesktopConnectionLost();
        events |= POLLOUT;
    }
    if (wl_display_prepare_read(mWayland) != 0) return true;
    pollfd waits[2] = {{mConnection, events, 0}, {mWakeFd, POLLIN, 0}};
    const int woken = pending.load() ? 0 : poll(waits, 2, -1);
    if (woken > 0 && (waits[0].revents & (POLLIN | POLLERR | POLLHUP)) != 0) {
        if (wl_display_read_events(mWayland) < 0) DesktopConnectionLost();
    } else {
        wl_display_cancel_read(mWayland);
    }
    if (woken < 0 && errno != EINTR) return false;
    if (((waits[0].revents | waits[1].revents) & POLLNVAL) != 0) return false;
    if (woken > 0 && (waits[1].revents & POLLIN) == 0) return true;  // only the desktop: no count to clear
    uint64_t count = 0;
    while (read(mWakeFd, &count, sizeof count) < 0 && errno == EINTR) {
    }
    return true;
}

}  // namespace zorbalt::platform::sdl
