/*
 * Boils the collected frame times, in microseconds, down to percentiles and the timedemo's closing
 * line.
 */
#include "port/replay/CFrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

bigtime_t CFrameStats::percentile(double percent) const {
    if (mWork.empty()) return 0;
    // Copied because nth_element reorders what it searches.
    std::vector<bigtime_t> sorted(mWork);
    // Ranks count from 1: of 10 frames, the median is rank 5, at index 4, and p99 is rank 10, at
    // index 9.
    const size_t rank = size_t(std::ceil(percent / 100.0 * double(sorted.size())));
    const size_t at = rank == 0 ? 0 : std::min(rank, sorted.size()) - 1;
    std::nth_element(sorted.begin(), sorted.begin() + long(at), sorted.end());
    return sorted[at];
}

std::string CFrameStats::summary(bigtime_t elapsed) const {
    const double seconds = double(elapsed) / 1e6;
    const double fps = seconds > 0 ? double(mWork.size()) / seconds : 0.0;
    char line[160];
    std::snprintf(
        line, sizeof line, "timedemo: %zu frames, %.3f s, %.1f fps, frame work median %.3f ms, p99 %.3f ms",
        mWork.size(), seconds, fps, double(percentile(50)) / 1000.0, double(percentile(99)) / 1000.0);
    return line;
}
