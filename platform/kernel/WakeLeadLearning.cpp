#include "platform/kernel/WakeLeadLearning.h"

#include <algorithm>

#include "platform/kernel/KernelPrivate.h"
#include "platform/kernel/ThreadTraits.h"

namespace zorbalt::kernel {

namespace {
constexpr bigtime_t kMargin = 50;
constexpr bigtime_t kMostLead = 2000;  // a sleep later than this is a stall, not the system's way
constexpr bigtime_t kDecay = 32;       // sleeps to come down most of the way
}  // namespace

bigtime_t NextWakeLead(bigtime_t lead, bigtime_t late) {
    const bigtime_t wanted = std::clamp<bigtime_t>(late + kMargin, 0, kMostLead);
    if (wanted >= lead) return wanted;
    return lead - std::max<bigtime_t>(1, (lead - wanted) / kDecay);
}

void LearnWakeLead(bigtime_t late) {
    static const bool learns = TimedWakeLeadLearns();
    if (!learns) return;
    // Threads that race here each leave a lead one sleep could have given.
    std::atomic<bigtime_t>& lead = WakeLead();
    lead.store(NextWakeLead(lead.load(std::memory_order_relaxed), late), std::memory_order_relaxed);
}

}  // namespace zorbalt::kernel
