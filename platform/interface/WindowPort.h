// Where other threads (the display server, menu items changed from the
// application thread) post to a window. The window clears it before it is
// destroyed, so nothing is ever posted to a deleted window.
#pragma once

#include <atomic>
#include <mutex>

class BLooper;
class BMessage;

namespace zorbalt::platform {

class WindowPort {
public:
    explicit WindowPort(BLooper* looper) : mLooper(looper) {}
    // False once cleared.
    bool Post(BMessage* message);
    bool Post(unsigned what);
    void Clear();
    BLooper* Looper();
    // Menu changes come in bursts (an item marked and another unmarked);
    // at most one redraw request waits in the window's queue, which would
    // otherwise fill and drop the last one.
    void PostMenusChanged();
    void MenusRedrawn() { mMenusPending.store(false, std::memory_order_release); }

private:
    std::mutex mMutex;
    BLooper* mLooper;
    std::atomic<bool> mMenusPending{false};
};

}  // namespace zorbalt::platform
