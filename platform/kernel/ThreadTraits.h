// What the system may know of a thread beyond the kernel's own record, set
// by the thread itself, where the system has such settings.
#pragma once

#include "platform/kernel/KernelTypes.h"

namespace zorbalt::kernel {

// Lets the thread's timed sleeps end close to when they were asked to.
void TightenTimerSlack();
// How long before a timed wait's end the system's own sleep should end, the
// rest watched instead: 0 where sleeps end on time once the slack is tight.
bigtime_t TimedWakeLead();
// Whether that lead follows how late the sleeps are seen to end, from the
// value above.
bool TimedWakeLeadLearns();
// The name tools such as top and a debugger show (the first 15 characters).
void NameThisThread(const char* name);

}  // namespace zorbalt::kernel
