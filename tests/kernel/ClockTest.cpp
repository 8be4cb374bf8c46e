/*
 * Checks that system_time never steps back and that snooze sleeps at least the microseconds asked,
 * with zero and negative times accepted.
 */
#include <gtest/gtest.h>

#include "platform/kernel/Kernel.h"

namespace {

TEST(Clock, SystemTimeOnlyGrows) {
    bigtime_t last = system_time();
    EXPECT_GT(last, 0);
    for (int i = 0; i < 10000; ++i) {
        bigtime_t now = system_time();
        ASSERT_GE(now, last);
        last = now;
    }
}

TEST(Clock, SnoozeSleepsAtLeastThatLong) {
    bigtime_t start = system_time();
    EXPECT_EQ(snooze(20000), B_OK);
    bigtime_t took = system_time() - start;
    EXPECT_GE(took, 20000);
    // Loose on purpose, so a busy machine still passes.
    EXPECT_LT(took, 2000000);
    EXPECT_EQ(snooze(0), B_OK);
    EXPECT_EQ(snooze(-5), B_OK);
}

}  // namespace
