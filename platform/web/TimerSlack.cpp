#include "platform/kernel/KernelPrivate.h"

namespace zorbalt::kernel {

// A browser's timers have no such setting.
void TightenTimerSlack() {}

}  // namespace zorbalt::kernel
