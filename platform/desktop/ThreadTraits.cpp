#include "platform/kernel/ThreadTraits.h"

#include <cstdio>

#include <pthread.h>
#include <sys/prctl.h>

namespace zorbalt::kernel {

// Linux lets a sleeping thread overrun by 50 us by default; the frame clock
// wants its wake-ups within a microsecond.
void TightenTimerSlack() { prctl(PR_SET_TIMERSLACK, 1000UL, 0UL, 0UL, 0UL); }

bigtime_t TimedWakeLead() { return 0; }

bool TimedWakeLeadLearns() { return false; }

void NameThisThread(const char* name) {
    char native[16];
    std::snprintf(native, sizeof native, "%s", name);
    pthread_setname_np(pthread_self(), native);
}

}  // namespace zorbalt::kernel
