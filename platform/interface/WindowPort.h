// Where other threads (the display server, menu items changed from the
// application thread) post to a window. The window clears it before it is
// destroyed, so nothing is ever posted to a deleted window.
#pragma once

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

private:
    std::mutex mMutex;
    BLooper* mLooper;
};

}  // namespace zorbalt::platform
