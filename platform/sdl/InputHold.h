// How long the desktop's input may wait before the display server takes it.
// A game that shows a picture at a steady pace reads its input once a frame,
// as the frame begins, just before its picture arrives. When the pointer
// reports faster than that, input taken a little before the next frame is
// due is as good to the game as input taken at once, and a mouse reporting
// hundreds of times a second costs a few wake-ups a frame, not one a report
// (each wake-up of a thread costs far more than its work). A pointer no
// faster than the frames, or one at rest, holds nothing back.
#pragma once

#include "platform/kernel/KernelTypes.h"

namespace zorbalt::platform::sdl {

class InputHold {
public:
    // Taken this long before the next picture is due, so that the window's
    // thread has handled it when the frame begins.
    static constexpr bigtime_t kLead = 8000;
    // Only a pace like a game's frames counts as steady: a few pictures in a
    // row, each this long after the last, give or take kJitter.
    static constexpr bigtime_t kShortestFrame = 20000;
    static constexpr bigtime_t kLongestFrame = 100000;
    static constexpr bigtime_t kJitter = 4000;
    // Shorter holds save nothing.
    static constexpr bigtime_t kShortestHold = 2000;
    // Within kLead of the next picture, a fast pointer is taken at most this
    // often: the frame then sees its position at most this much late.
    static constexpr bigtime_t kSlice = 4000;
    // More pointer reports than this in a frame, and the pointer is fast.
    static constexpr int kReportsPerFrame = 2;

    // A picture reached the desktop at `when`.
    void Presented(bigtime_t when);
    // The pointer reported a motion.
    void PointerMoved() { ++mReports; }
    // Anything that breaks the pace (a menu, a second window): hold nothing
    // until pictures come steadily again.
    void Forget() { mCount = 0; }
    // Until when input may wait, or 0 when it may not: only when the fast
    // pointer has moved since the last call. Until kLead before the next
    // picture is due, or for a slice when that is past.
    bigtime_t Until(bigtime_t now);

private:
    bool Steady() const;

    static constexpr int kPictures = 4;
    bigtime_t mTimes[kPictures] = {};  // the latest last
    int mCount = 0;
    int mReports = 0;          // since the last picture
    int mReportsBefore = 0;    // in the frame before it
    int mReportsAsked = 0;     // mReports at the last call of Until
};

}  // namespace zorbalt::platform::sdl
