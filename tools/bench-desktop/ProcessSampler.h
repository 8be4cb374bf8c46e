// What one process costs the machine, read from /proc: CPU and context
// switches per thread, and resident memory.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <string>

namespace zorbalt::bench {

struct ThreadSample {
    std::string name;
    uint64_t cpuNs = 0;     // time on a core (schedstat; clock ticks where that is missing)
    uint64_t waits = 0;        // voluntary context switches: the thread slept
    uint64_t preemptions = 0;  // involuntary ones: the scheduler gave its core away
};

struct ProcessSample {
    double seconds = 0;           // monotonic time of the sample
    uint64_t processTicks = 0;    // the whole process, threads that ended included
    std::map<pid_t, ThreadSample> threads;
    long rssKb = 0, peakRssKb = 0;
};

// False when the process has gone.
bool SampleProcess(pid_t pid, ProcessSample& out);

// Per thread name over the interval between two samples: share of one core
// and context switches a second. Threads of one name are summed, and so are
// numbered workers ("llvmpipe-0", "llvmpipe-1": "llvmpipe-*").
struct ThreadLoad {
    double cpuPercent = 0;
    double wakeupsPerSecond = 0;      // after sleeping
    double preemptionsPerSecond = 0;
    int threads = 0;
};
std::map<std::string, ThreadLoad> LoadBetween(const ProcessSample& before, const ProcessSample& after);
double ProcessCpuPercent(const ProcessSample& before, const ProcessSample& after);

double MonotonicSeconds();

}  // namespace zorbalt::bench
