// The clock and sleeping. snooze waits on the calling thread's own record so
// that kill_thread can end the sleep at once (see Threads.cpp).

#include <ctime>

#include "platform/kernel/Kernel.h"
#include "platform/kernel/KernelPrivate.h"
#include "platform/kernel/ThreadTraits.h"

using namespace zorbalt::kernel;

bigtime_t system_time() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return bigtime_t(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

std::atomic<bigtime_t>& zorbalt::kernel::WakeLead() {
    static std::atomic<bigtime_t> lead{TimedWakeLead()};
    return lead;
}

status_t snooze(bigtime_t microseconds) {
    if (status_t s = Checkpoint(); s != B_OK) return s;
    if (microseconds <= 0) return B_OK;
    std::shared_ptr<ThreadRecord> self = CurrentThreadShared();
    std::unique_lock<std::mutex> lock(self->mutex);
    status_t s = WaitFor(self, lock, MakeDeadline(B_RELATIVE_TIMEOUT, microseconds),
                         [] { return false; });
    return s == B_TIMED_OUT ? B_OK : s;
}
