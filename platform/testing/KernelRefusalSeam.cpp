/*
 * Sets the counts kept by RefusedCalls(), one per kind of call; a new count replaces the old,
 * never adding.
 */
#include "platform/testing/KernelRefusalSeam.h"

#include "platform/kernel/KernelRefusals.h"

namespace zorbalt::kernel::testing {

void RefuseNextSpawns(int32 count) { RefusedCalls().spawns.store(count); }
void RefuseNextPorts(int32 count) { RefusedCalls().ports.store(count); }
void RefuseNextSems(int32 count) { RefusedCalls().sems.store(count); }

}  // namespace zorbalt::kernel::testing
