#include "platform/kernel/ThreadTraits.h"

namespace zorbalt::kernel {

// A browser's workers have neither setting.
void TightenTimerSlack() {}
void NameThisThread(const char* /*name*/) {}

}  // namespace zorbalt::kernel
