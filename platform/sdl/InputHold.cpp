/*
 * Predicts the next picture by repeating the last gap between pictures and holds input until
 * shortly before it, using the times and report counts that Presented rolls over at each picture.
 */
#include "platform/sdl/InputHold.h"

#include <algorithm>

namespace zorbalt::platform::sdl {

void InputHold::Presented(bigtime_t when) {
    std::copy(mTimes + 1, mTimes + kPictures, mTimes);
    mTimes[kPictures - 1] = when;
    mCount = std::min(mCount + 1, kPictures);
    mReportsBefore = mReports;
    mReports = 0;
    mReportsAsked = 0;
}

bool InputHold::Steady() const {
    // After Forget, four new pictures must replace the old times before any gap is judged.
    if (mCount < kPictures) return false;
    bigtime_t shortest = kLongestFrame, longest = 0;
    for (int i = 1; i < kPictures; ++i) {
        const bigtime_t frame = mTimes[i] - mTimes[i - 1];
        shortest = std::min(shortest, frame);
        longest = std::max(longest, frame);
    }
    return shortest >= kShortestFrame && longest <= kLongestFrame && longest - shortest <= kJitter;
}

bigtime_t InputHold::Until(bigtime_t now) {
    const bool moved = mReports > mReportsAsked;
    mReportsAsked = mReports;
    // Counting the previous frame too lets a fast pointer be held from its first report in a new
    // one.
    if (!moved || std::max(mReports, mReportsBefore) <= kReportsPerFrame || !Steady()) return 0;
    const bigtime_t last = mTimes[kPictures - 1];
    const bigtime_t due = last + (last - mTimes[kPictures - 2]);
    if (now > due + kLongestFrame) return 0;  // the pictures have stopped
    const bigtime_t until = due - kLead;
    // With pictures at 150000 and 200000, a call at 210000 gives 242000; at 241000 only 1000 is
    // left, so it gives 245000.
    return until - now >= kShortestHold ? until : now + kSlice;
}

}  // namespace zorbalt::platform::sdl
