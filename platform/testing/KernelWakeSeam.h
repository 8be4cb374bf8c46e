// Test seam into the kernel, tests only: how long before a timed wait's end
// the kernel stops sleeping and watches the clock (as in a browser, where
// sleeps end late), so the watched stretch can be reached on the desktop.
#pragma once

#include "platform/kernel/KernelTypes.h"

namespace zorbalt::kernel::testing {
void LeadTimedWakes(bigtime_t microseconds);
bigtime_t TimedWakesLead();
}  // namespace zorbalt::kernel::testing
