/*
 * Lets two threads share one ticket: mDone is set under the mutex, so a punch that comes before
 * the wait still counts.
 */
#include "platform/interface/SyncTicket.h"

#include <chrono>

namespace zorbalt::platform {

void SyncTicket::Punch(SyncTicket* ticket) {
    {
        std::lock_guard<std::mutex> guard(ticket->mMutex);
        ticket->mDone = true;
        ticket->mPunched.notify_all();
    }
    // Outside the guard's scope, because this may delete the mutex too.
    ticket->Release();
}

bool SyncTicket::WaitAndRelease(bigtime_t timeout) {
    bool done = false;
    {
        std::unique_lock<std::mutex> lock(mMutex);
        done = mPunched.wait_for(lock, std::chrono::microseconds(timeout), [this] { return mDone; });
    }
    Release();
    return done;
}

void SyncTicket::Release() {
    if (mRefs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

}  // namespace zorbalt::platform
