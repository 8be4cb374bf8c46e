/*
 * Runs a private Wayland event queue on a connection shared with another reader. Objects made
 * through the wrapper deliver their events here; RoundTrip sends a sync request and waits in
 * DispatchUntil, which alternates dispatching, flushing and polling. A dispatch or read failure
 * sets mBroken for good, while a timeout leaves the queue usable.
 */
#include "platform/desktop/WaylandQueue.h"

#include <cerrno>
#include <chrono>

#include <poll.h>
#include <wayland-client.h>

namespace zorbalt::platform::sdl {

std::unique_ptr<WaylandQueue> WaylandQueue::Create(wl_display* display) {
    if (display == nullptr || wl_display_get_error(display) != 0) return nullptr;
    std::unique_ptr<WaylandQueue> queue(new WaylandQueue);
    queue->mDisplay = display;
    queue->mQueue = wl_display_create_queue(display);
    if (queue->mQueue == nullptr) return nullptr;
    queue->mWrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    if (queue->mWrapper == nullptr) return nullptr;
    // Proxies made from the wrapper inherit this queue from birth, so no event of theirs can slip
    // onto the default queue first.
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(queue->mWrapper), queue->mQueue);
    return queue;
}

// Every object made on the queue has gone by now (their owners go first).
WaylandQueue::~WaylandQueue() {
    if (mWrapper != nullptr) wl_proxy_wrapper_destroy(mWrapper);
    if (mQueue != nullptr) wl_event_queue_destroy(mQueue);
}

bool WaylandQueue::DispatchPending() {
    if (!mBroken && wl_display_dispatch_queue_pending(mDisplay, mQueue) < 0) mBroken = true;
    return !mBroken;
}

bool WaylandQueue::DispatchUntil(const std::function<bool()>& done, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    const int fd = wl_display_get_fd(mDisplay);
    while (DispatchPending()) {
        if (done()) return true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        // Whole milliseconds: with 0.9 ms left this is 0 and the wait ends, without marking the
        // connection broken.
        if (left <= 0) return false;
        short events = POLLIN;
        if (wl_display_flush(mDisplay) < 0) {
            if (errno != EAGAIN) break;
            events |= POLLOUT;  // the rest of the requests once there is room
        }
        // Another reader (SDL) may have read our events already.
        if (wl_display_prepare_read_queue(mDisplay, mQueue) != 0) continue;
        // A prepared read must end in a read or a cancel, or other reading threads would block.
        pollfd wait = {fd, events, 0};
        const int ready = poll(&wait, 1, int(left));
        if (ready > 0 && (wait.revents & (POLLIN | POLLERR | POLLHUP)) != 0) {
            // What comes for SDL's queue is queued there, for SDL to dispatch.
            if (wl_display_read_events(mDisplay) < 0) break;
        } else {
            wl_display_cancel_read(mDisplay);
            // A timeout or a signal loops again, and the deadline check above decides.
            if (ready < 0 && errno != EINTR) break;
        }
    }
    mBroken = true;
    return false;
}

namespace {
void Answered(void* data, wl_callback*, uint32_t) { *static_cast<bool*>(data) = true; }
constexpr wl_callback_listener kAnswer = {Answered};
}  // namespace

bool WaylandQueue::RoundTrip(int timeoutMs) {
    bool answered = false;
    wl_callback* sync = wl_display_sync(mWrapper);
    if (sync == nullptr) return false;
    wl_callback_add_listener(sync, &kAnswer, &answered);
    const bool ok = DispatchUntil([&] { return answered; }, timeoutMs);
    // After a timeout the callback may still be pending; destroying it keeps a late answer from
    // writing to the dead local.
    wl_callback_destroy(sync);
    return ok && wl_display_get_error(mDisplay) == 0;
}

}  // namespace zorbalt::platform::sdl
