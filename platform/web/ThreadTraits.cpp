#include "platform/kernel/ThreadTraits.h"

namespace zorbalt::kernel {

// A browser's workers have neither setting.
void TightenTimerSlack() {}

// A worker's timed wait ends late by up to 0.3 ms (rarely more), which makes
// a 40 ms frame 40.2: wake that much early and watch the clock the rest. How
// late depends on the machine and the browser, so the lead follows it.
bigtime_t TimedWakeLead() { return 350; }

bool TimedWakeLeadLearns() { return true; }

void NameThisThread(const char* /*name*/) {}

}  // namespace zorbalt::kernel
