// A one-shot rendezvous between a test waiting for a window and the
// window's thread: the window punches the ticket when it reaches it in its
// queue. Both sides hold a reference; the last to let go frees it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "platform/kernel/KernelTypes.h"

namespace zorbalt::platform {

class SyncTicket {
public:
    static SyncTicket* Create() { return new SyncTicket; }
    // Window side: marks it punched and lets go.
    static void Punch(SyncTicket* ticket);
    // Waiter side: waits, then lets go. True when punched in time.
    bool WaitAndRelease(bigtime_t timeout);
    // Waiter side, when the window could not be reached.
    void Release();

private:
    SyncTicket() = default;
    std::mutex mMutex;
    std::condition_variable mPunched;
    bool mDone = false;
    std::atomic<int> mRefs{2};
};

}  // namespace zorbalt::platform
