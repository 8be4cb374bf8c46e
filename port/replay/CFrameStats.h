// The timedemo's figures: how long each frame's work took, and the line
// that sums them up.
#pragma once

#include <string>
#include <vector>

#include "platform/kernel/KernelTypes.h"

class CFrameStats {
public:
    void reserve(size_t frames) { mWork.reserve(frames); }
    void add(bigtime_t work) { mWork.push_back(work); }
    size_t frames() const { return mWork.size(); }

    // The value below which `percent` of the frames lie (nearest rank); 0
    // without frames.
    bigtime_t percentile(double percent) const;
    // "timedemo: N frames, S s, F fps, frame work median M ms, p99 P ms",
    // given the whole run's time.
    std::string summary(bigtime_t elapsed) const;

private:
    std::vector<bigtime_t> mWork;
};
