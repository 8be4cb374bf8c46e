// An event queue of our own on SDL's Wayland connection, on the display
// server's thread only. Requests made through Display() are answered on
// this queue, so waiting for those answers never dispatches SDL's queue:
// what is read for SDL meanwhile stays queued for SDL's next look.
#pragma once

#include <functional>
#include <memory>

struct wl_display;
struct wl_event_queue;

namespace zorbalt::platform::sdl {

class WaylandQueue {
public:
    // Null when the connection has failed or is out of memory.
    static std::unique_ptr<WaylandQueue> Create(wl_display* display);
    ~WaylandQueue();
    WaylandQueue(const WaylandQueue&) = delete;
    WaylandQueue& operator=(const WaylandQueue&) = delete;

    // The connection, with new objects made through it on this queue.
    wl_display* Display() const { return mWrapper; }
    wl_display* Connection() const { return mDisplay; }

    // Dispatches what has come for this queue, without waiting.
    bool DispatchPending();
    // Reads and dispatches until done() holds; false after timeoutMs, or
    // when the connection failed (then Broken()).
    bool DispatchUntil(const std::function<bool()>& done, int timeoutMs);
    // Until the compositor has handled every request sent so far.
    bool RoundTrip(int timeoutMs);
    bool Broken() const { return mBroken; }

private:
    WaylandQueue() = default;

    wl_display* mDisplay = nullptr;
    wl_event_queue* mQueue = nullptr;
    wl_display* mWrapper = nullptr;
    bool mBroken = false;
};

}  // namespace zorbalt::platform::sdl
