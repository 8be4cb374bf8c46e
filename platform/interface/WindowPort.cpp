/*
 * Passes messages to a window's looper while there is one; the mutex stays held during the post,
 * so Clear returns only once a post under way has finished.
 */
#include "platform/interface/WindowPort.h"

#include "platform/app/Looper.h"
#include "platform/app/Message.h"
#include "platform/interface/InputMessages.h"

namespace zorbalt::platform {

bool WindowPort::Post(BMessage* message) {
    std::lock_guard<std::mutex> guard(mMutex);
    return mLooper != nullptr && mLooper->PostMessage(message) == B_OK;
}

bool WindowPort::Post(unsigned what) {
    BMessage message(what);
    return Post(&message);
}

void WindowPort::PostMenusChanged() {
    if (mMenusPending.exchange(true, std::memory_order_acq_rel)) return;
    // A failed post takes the flag back, or later menu changes would be swallowed with no request
    // queued.
    if (!Post(kWindowMenusChanged)) mMenusPending.store(false, std::memory_order_release);
}

void WindowPort::Clear() {
    std::lock_guard<std::mutex> guard(mMutex);
    mLooper = nullptr;
}

BLooper* WindowPort::Looper() {
    std::lock_guard<std::mutex> guard(mMutex);
    return mLooper;
}

}  // namespace zorbalt::platform
