/*
 * Sets and reads the kernel's WakeLead() value; relaxed order means the store publishes no other
 * data.
 */
#include "platform/testing/KernelWakeSeam.h"

#include "platform/kernel/KernelPrivate.h"

namespace zorbalt::kernel::testing {

void LeadTimedWakes(bigtime_t microseconds) { WakeLead().store(microseconds, std::memory_order_relaxed); }
bigtime_t TimedWakesLead() { return WakeLead().load(std::memory_order_relaxed); }

}  // namespace zorbalt::kernel::testing
