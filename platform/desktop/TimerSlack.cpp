#include <sys/prctl.h>

#include "platform/kernel/KernelPrivate.h"

namespace zorbalt::kernel {

// Linux lets a sleeping thread overrun by 50 us by default; the frame clock
// wants its wake-ups within a microsecond.
void TightenTimerSlack() { prctl(PR_SET_TIMERSLACK, 1000UL, 0UL, 0UL, 0UL); }

}  // namespace zorbalt::kernel
