/*
 * Process-wide counters that let a caller make a set number of calls fail.
 */
#include "platform/kernel/KernelRefusals.h"

namespace zorbalt::kernel {

Refusals& RefusedCalls() {
    static Refusals refusals;
    return refusals;
}

bool TakeRefusal(std::atomic<int32>& left) {
    // With 1 left, two threads may both pass the load, but only the one whose fetch_sub returns 1
    // gets true.
    return left.load() > 0 && left.fetch_sub(1) > 0;
}

}  // namespace zorbalt::kernel
