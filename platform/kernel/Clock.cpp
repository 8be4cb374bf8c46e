#include <cerrno>
#include <ctime>

#include "platform/kernel/Kernel.h"

bigtime_t system_time() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return bigtime_t(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

status_t snooze(bigtime_t microseconds) {
    if (microseconds <= 0) return B_OK;
    timespec ts{time_t(microseconds / 1000000), long(microseconds % 1000000) * 1000};
    while (clock_nanosleep(CLOCK_MONOTONIC, 0, &ts, &ts) == EINTR) {
    }
    return B_OK;
}
