// How many of the next spawn_thread, create_port and create_sem calls fail
// as if the kernel were out of them. None in the programs: the tests' kernel
// seam sets them to reach the game's failure paths.
#pragma once

#include <atomic>

#include "platform/kernel/KernelTypes.h"

namespace zorbalt::kernel {

struct Refusals {
    std::atomic<int32> spawns{0};
    std::atomic<int32> ports{0};
    std::atomic<int32> sems{0};
};

Refusals& RefusedCalls();

// True, with one refusal fewer left, when the call at hand is to fail.
bool TakeRefusal(std::atomic<int32>& left);

}  // namespace zorbalt::kernel
