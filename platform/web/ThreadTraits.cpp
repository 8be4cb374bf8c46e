#include "platform/kernel/ThreadTraits.h"

namespace zorbalt::kernel {

// A browser's workers have neither setting.
void TightenTimerSlack() {}

// A worker's timed wait ends 0.1 to 0.3 ms late (rarely more), which makes
// a 40 ms frame 40.2: wake that much early and watch the clock the rest.
bigtime_t TimedWakeLead() { return 350; }

void NameThisThread(const char* /*name*/) {}

}  // namespace zorbalt::kernel
