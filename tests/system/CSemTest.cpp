/*
 * Checks the semaphore wrapper through a probe that shows its id, name and count: init makes it,
 * attempt and acquire take it, release gives it back, and the destructor deletes it.
 */
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/system/Probe.h"

namespace {

TEST(CSem, InitCreatesACountOfOneNamedWithTheNextNumber) {
    ProbeSem a, b;
    EXPECT_EQ(a.Sem(), -1);
    ASSERT_TRUE(a.init());
    ASSERT_TRUE(b.init());
    EXPECT_EQ(a.Name().rfind("bCSem_", 0), 0u);
    EXPECT_EQ(NumberOf(b.Name()), NumberOf(a.Name()) + 1);
    EXPECT_EQ(a.Count(), 1);
}

TEST(CSem, AttemptTakesAFreeSemaphoreAndFailsAtOnceOnAHeldOne) {
    ProbeSem s;
    ASSERT_TRUE(s.init());
    EXPECT_TRUE(s.attempt());
    EXPECT_EQ(s.Count(), 0);
    // Starts as true, so only a refused attempt can turn it false.
    std::atomic<bool> other{true};
    bigtime_t start = system_time();
    std::thread t([&] { other.store(s.attempt()); });
    t.join();
    EXPECT_FALSE(other.load());
    // In microseconds: half a second tells a refusal from a wait.
    EXPECT_LT(system_time() - start, 500000);
    s.release();
    EXPECT_EQ(s.Count(), 1);
}

TEST(CSem, AcquireIsAMutualExclusionBetweenThreads) {
    ProbeSem s;
    ASSERT_TRUE(s.init());
    // Deliberately not atomic: without exclusion, updates could be lost and the sum miss 3 * 1000.
    int shared = 0;
    std::vector<std::thread> ts;
    for (int i = 0; i < 3; ++i)
        ts.emplace_back([&] {
            for (int n = 0; n < 1000; ++n) {
                s.acquire();
                ++shared;
                s.release();
            }
        });
    for (auto& t : ts) t.join();
    EXPECT_EQ(shared, 3000);
}

TEST(CSem, WithoutASemaphoreNothingHappensAndAttemptIsFalse) {
    ProbeSem s;
    s.acquire();
    s.release();
    EXPECT_FALSE(s.attempt());
    // Makes the next creation fail, so init must report it and leave the id at -1.
    zorbalt::kernel::testing::RefuseNextSems(1);
    EXPECT_FALSE(s.init());
    EXPECT_EQ(s.Sem(), -1);
    EXPECT_FALSE(s.attempt());
}

TEST(CSem, TheDestructorDeletesTheSemaphore) {
    sem_id id;
    {
        ProbeSem s;
        ASSERT_TRUE(s.init());
        id = s.Sem();
    }
    // The copied id outlives the object; the kernel no longer knows it.
    EXPECT_EQ(release_sem(id), B_BAD_SEM_ID);
}

}  // namespace
