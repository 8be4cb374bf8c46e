// Where the system's sleeps end late by an amount of its own (a browser's
// workers), the timed waits learn how late from their own sleeps: the
// watched stretch before a deadline then covers nearly every sleep and no
// more, since watching costs the clock's reads for all of it.
#pragma once

#include "platform/kernel/KernelTypes.h"

namespace zorbalt::kernel {

// The lead after a sleep that ended `late` past the time it was asked to:
// up at once to cover that, with a margin; else slowly down toward it.
bigtime_t NextWakeLead(bigtime_t lead, bigtime_t late);

// Called by a timed wait whose sleep ran out; the lead changes only where
// the system's traits say it learns.
void LearnWakeLead(bigtime_t late);

}  // namespace zorbalt::kernel
