// Test seam into the kernel, tests only: the next `count` calls of
// spawn_thread (or create_port, create_sem) are refused as if the kernel
// were out of them.
#pragma once

#include "platform/kernel/KernelTypes.h"

namespace zorbalt::kernel::testing {
void RefuseNextSpawns(int32 count);
void RefuseNextPorts(int32 count);
void RefuseNextSems(int32 count);
}  // namespace zorbalt::kernel::testing
