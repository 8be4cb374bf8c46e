// When the display server may leave the desktop's input waiting: only while
// pictures come at a game's steady pace and the pointer reports faster than
// them, and only until shortly before the next picture is due, then for
// short slices.
#include <vector>

#include <gtest/gtest.h>

#include "platform/sdl/InputHold.h"

namespace {

using zorbalt::platform::sdl::InputHold;

constexpr bigtime_t kMs = 1000;
constexpr bigtime_t kStart = 5000 * kMs;

struct Pace {
    std::vector<bigtime_t> frames;  // between pictures, in ms
    int reportsBefore;              // pointer reports in the last frame
    int reports;                    // and since the last picture
};

// Pictures at the pace given; returns the time of the last.
bigtime_t Play(InputHold& hold, const Pace& pace) {
    bigtime_t when = kStart;
    hold.Presented(when);
    for (size_t i = 0; i < pace.frames.size(); ++i) {
        if (i + 1 == pace.frames.size())
            for (int r = 0; r < pace.reportsBefore; ++r) hold.PointerMoved();
        hold.Presented(when += pace.frames[i] * kMs);
    }
    for (int r = 0; r < pace.reports; ++r) hold.PointerMoved();
    return when;
}

TEST(InputHoldTest, HoldsOnlyForAFastPointerAtASteadyPaceUntilTheLeadBeforeTheNextPicture) {
    struct Case {
        const char* name;
        Pace pace;
        bigtime_t after;  // the time asked about, in ms after the last picture
        bigtime_t until;  // in ms after the last picture; -1 for no hold
    };
    const Case cases[] = {
        {"25 frames a second, a fast pointer", {{40, 40, 40}, 25, 1}, 1, 40 - 8},
        {"a pointer getting fast", {{40, 40, 40}, 0, 3}, 3, 40 - 8},
        {"a little jitter", {{38, 42, 40}, 25, 1}, 1, 40 - 8},
        {"the pace of the last frame counts", {{40, 38, 41}, 25, 1}, 5, 41 - 8},
        {"a pointer no faster than the frames", {{40, 40, 40}, 2, 2}, 1, -1},
        {"a pointer at rest since the last picture", {{40, 40, 40}, 25, 0}, 1, -1},
        {"too few pictures yet", {{40, 40}, 25, 1}, 1, -1},
        {"an uneven pace", {{40, 30, 40}, 25, 1}, 1, -1},
        {"faster than a game's frames", {{10, 10, 10}, 25, 1}, 1, -1},
        {"slower than a game's frames", {{150, 150, 150}, 25, 1}, 1, -1},
        {"close to the next picture: a slice", {{40, 40, 40}, 25, 1}, 31, 31 + 4},
        {"a late picture: a slice", {{40, 40, 40}, 25, 1}, 45, 45 + 4},
        {"the pictures have stopped", {{40, 40, 40}, 25, 1}, 150, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputHold hold;
        const bigtime_t last = Play(hold, c.pace);
        const bigtime_t expected = c.until < 0 ? 0 : last + c.until * kMs;
        EXPECT_EQ(hold.Until(last + c.after * kMs), expected);
    }
}

TEST(InputHoldTest, EachHoldFollowsAMotionTakenSinceTheLast) {
    InputHold hold;
    const bigtime_t last = Play(hold, {{40, 40, 40}, 25, 1});
    EXPECT_EQ(hold.Until(last + kMs), last + 32 * kMs);
    EXPECT_EQ(hold.Until(last + 2 * kMs), 0) << "no motion since: nothing to wait for";
    hold.PointerMoved();
    hold.PointerMoved();
    EXPECT_EQ(hold.Until(last + 32 * kMs), last + 36 * kMs) << "the reports held, and then a slice";
    EXPECT_EQ(hold.Until(last + 36 * kMs), 0) << "the pointer stopped";
    hold.Presented(last + 40 * kMs);
    EXPECT_EQ(hold.Until(last + 41 * kMs), 0) << "not moved since the picture";
    hold.PointerMoved();
    EXPECT_EQ(hold.Until(last + 41 * kMs), last + 72 * kMs) << "fast in the frame before";
}

TEST(InputHoldTest, ABrokenPaceHoldsNothingUntilItIsSteadyAgain) {
    InputHold hold;
    bigtime_t when = Play(hold, {{40, 40, 40, 40}, 25, 5});
    ASSERT_NE(hold.Until(when + kMs), 0);
    hold.Forget();
    for (int i = 0; i < 4; ++i) {
        for (int r = 0; r < 5; ++r) hold.PointerMoved();
        EXPECT_EQ(hold.Until(when + kMs), 0) << "after " << i << " pictures";
        hold.Presented(when += 40 * kMs);
    }
    hold.PointerMoved();
    EXPECT_EQ(hold.Until(when + kMs), when + 32 * kMs);
}

}  // namespace
