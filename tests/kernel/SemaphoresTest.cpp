/*
 * Checks the kernel's counting semaphores: their counts, time-outs, blocking, order of service,
 * deletion and bad ids. Each test works on a semaphore of its own, from the test's thread alone or
 * with waiters on std::thread. The tests with waiters let them block first, then release or
 * delete, and join them before the last checks. get_sem_count also serves as a probe, since the
 * count falls below zero by one for each waiter and so shows from outside that a thread is in
 * line.
 */
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/kernel/Kernel.h"

namespace {

TEST(Semaphores, CountsAcquiresAndReleases) {
    sem_id s = create_sem(2, "count");
    ASSERT_GT(s, 0);
    int32 count = -99;
    EXPECT_EQ(get_sem_count(s, &count), B_OK);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(acquire_sem(s), B_OK);
    EXPECT_EQ(acquire_sem_etc(s, 1, B_TIMEOUT, 0), B_OK);
    // The two acquires took the count from 2 to 0, so this try has nothing to take and leaves the
    // count alone.
    EXPECT_EQ(acquire_sem_etc(s, 1, B_TIMEOUT, 0), B_WOULD_BLOCK);
    EXPECT_EQ(release_sem_etc(s, 3, 0), B_OK);
    // Takes all three units in one call. It has no time-out but does not block, because the
    // release has just raised the count from 0 to 3.
    EXPECT_EQ(acquire_sem_etc(s, 3, 0, 0), B_OK);
    EXPECT_EQ(get_sem_count(s, &count), B_OK);
    EXPECT_EQ(count, 0);
    // A count of zero units is refused for acquire and release alike. It is not treated as a call
    // that does nothing.
    EXPECT_EQ(acquire_sem_etc(s, 0, 0, 0), B_BAD_VALUE);
    EXPECT_EQ(release_sem_etc(s, 0, 0), B_BAD_VALUE);
    EXPECT_EQ(delete_sem(s), B_OK);
}

TEST(Semaphores, ZeroTimeOutTryReturnsAtOnce) {
    sem_id s = create_sem(0, "try");
    bigtime_t start = system_time();
    EXPECT_EQ(acquire_sem_etc(s, 1, B_TIMEOUT, 0), B_WOULD_BLOCK);
    EXPECT_LT(system_time() - start, 500000);
    delete_sem(s);
}

TEST(Semaphores, RelativeTimeOutWaitsAboutThatLong) {
    sem_id s = create_sem(0, "frame rate sem");
    for (bigtime_t wait : {bigtime_t(1000), bigtime_t(5000), bigtime_t(25000)}) {
        bigtime_t start = system_time();
        EXPECT_EQ(acquire_sem_etc(s, 1, B_RELATIVE_TIMEOUT, wait), B_TIMED_OUT);
        bigtime_t took = system_time() - start;
        // Waiting too briefly is an error at any length, so this bound is exact.
        EXPECT_GE(took, wait);
        EXPECT_LT(took, wait + 1000000);  // generous: never a wall-clock assertion
    }
    delete_sem(s);
}

TEST(Semaphores, AbsoluteTimeOutInThePastDoesNotWait) {
    sem_id s = create_sem(0, "absolute");
    // A deadline already past gives B_TIMED_OUT, unlike the try with a time-out of 0 above, which
    // gives B_WOULD_BLOCK.
    EXPECT_EQ(acquire_sem_etc(s, 1, B_ABSOLUTE_TIMEOUT, system_time() - 1000), B_TIMED_OUT);
    EXPECT_EQ(acquire_sem_etc(s, 1, B_ABSOLUTE_TIMEOUT, system_time() + 5000), B_TIMED_OUT);
    delete_sem(s);
}

TEST(Semaphores, BlockingAcquireWaitsForARelease) {
    sem_id s = create_sem(0, "handoff");
    std::atomic<bool> got{false};
    std::thread t([&] {
        EXPECT_EQ(acquire_sem(s), B_OK);
        got.store(true);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    // After 30 ms the thread should be blocked. The count of -1 below confirms that it is in line
    // and not merely slow to start.
    EXPECT_FALSE(got.load());
    int32 count = 0;
    EXPECT_EQ(get_sem_count(s, &count), B_OK);
    EXPECT_EQ(count, -1);  // one waiter
    EXPECT_EQ(release_sem(s), B_OK);
    t.join();
    EXPECT_TRUE(got.load());
    delete_sem(s);
}

TEST(Semaphores, CountOneIsAMutualExclusion) {
    sem_id s = create_sem(1, "lock");
    // A plain int with no protection but the semaphore. Four threads add 2000 each, and an
    // increment lost to an overlap would leave the sum below 8000.
    int shared = 0;
    std::vector<std::thread> ts;
    for (int i = 0; i < 4; ++i) {
        ts.emplace_back([&] {
            for (int n = 0; n < 2000; ++n) {
                ASSERT_EQ(acquire_sem(s), B_OK);
                ++shared;
                ASSERT_EQ(release_sem(s), B_OK);
            }
        });
    }
    for (auto& t : ts) t.join();
    EXPECT_EQ(shared, 8000);
    delete_sem(s);
}

TEST(Semaphores, WaitersAreServedInArrivalOrder) {
    sem_id s = create_sem(0, "fifo");
    std::vector<int> order;
    std::mutex orderMutex;
    std::vector<std::thread> ts;
    for (int i = 0; i < 4; ++i) {
        // i is captured by value, since the loop changes it while the thread runs.
        ts.emplace_back([&, i] {
            EXPECT_EQ(acquire_sem(s), B_OK);
            std::lock_guard<std::mutex> g(orderMutex);
            order.push_back(i);
        });
        // Let each waiter get in line before the next one.
        for (int spin = 0; spin < 2000; ++spin) {
            int32 c = 0;
            get_sem_count(s, &c);
            // With i + 1 threads in line the count is -(i + 1): for the third thread, i = 2, the
            // loop waits for -3. The number of spins is limited, so a thread that fails to queue
            // does not hang the test here.
            if (c == -(i + 1)) break;
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    }
    // Releases one unit and waits until its waiter has noted its number. With all four released at
    // once, the woken threads would race for orderMutex, and order would no longer show who was
    // served first.
    for (int i = 0; i < 4; ++i) {
        release_sem(s);
        for (int spin = 0; spin < 2000; ++spin) {
            {
                // The inner block gives the lock back before the sleep, so that the waiter can get
                // in to add its number.
                std::lock_guard<std::mutex> g(orderMutex);
                if (int(order.size()) == i + 1) break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    }
    for (auto& t : ts) t.join();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
    delete_sem(s);
}

TEST(Semaphores, DeletionWakesWaitersWithAnError) {
    sem_id s = create_sem(0, "doomed");
    std::vector<std::thread> ts;
    std::atomic<int> woken{0};
    for (int i = 0; i < 3; ++i) {
        ts.emplace_back([&] {
            EXPECT_EQ(acquire_sem(s), B_BAD_SEM_ID);
            woken.fetch_add(1);
        });
    }
    ts.emplace_back([&] {
        // This waiter has a limit of 60 s. It must report the deletion as the untimed ones do, and
        // not a time-out.
        EXPECT_EQ(acquire_sem_etc(s, 1, B_RELATIVE_TIMEOUT, 60000000), B_BAD_SEM_ID);
        woken.fetch_add(1);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(woken.load(), 0);
    EXPECT_EQ(delete_sem(s), B_OK);
    for (auto& t : ts) t.join();
    // Three untimed waiters and one timed.
    EXPECT_EQ(woken.load(), 4);
}

TEST(Semaphores, BadOrDeletedIdsGiveErrors) {
    // Created with count 1, so an acquire that still reached the deleted semaphore would succeed
    // and show up as B_OK.
    sem_id s = create_sem(1, "gone");
    ASSERT_EQ(delete_sem(s), B_OK);
    int32 count;
    for (sem_id bad : {s, sem_id(-1), sem_id(0), sem_id(876543)}) {
        EXPECT_EQ(acquire_sem(bad), B_BAD_SEM_ID);
        EXPECT_EQ(acquire_sem_etc(bad, 1, B_TIMEOUT, 0), B_BAD_SEM_ID);
        EXPECT_EQ(release_sem(bad), B_BAD_SEM_ID);
        EXPECT_EQ(get_sem_count(bad, &count), B_BAD_SEM_ID);
        EXPECT_EQ(delete_sem(bad), B_BAD_SEM_ID);
    }
    // Zero is a valid first count, as other tests here use it; a negative one is refused.
    EXPECT_EQ(create_sem(-1, "negative"), B_BAD_VALUE);
}

}  // namespace
