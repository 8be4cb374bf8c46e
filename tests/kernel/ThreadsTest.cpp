/*
 * Checks the life of kernel threads from spawn to exit status: resume, suspend, kill, early exit,
 * waiting and look-up by name. The small thread functions take their input through one void
 * pointer, which holds either a number or the address of an object on the test's stack. What they
 * return becomes the exit status that wait_for_thread hands back, and most checks rest on it. A
 * test that passes such an address must wait for its thread before it returns. gRuns is shared by
 * the tests, so each compares it with the value it read at its start.
 */
#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "platform/kernel/Kernel.h"

namespace {

std::atomic<int> gRuns{0};

int32 CountRun(void* data) {
    gRuns.fetch_add(1);
    // Returns the number packed into the pointer, so a thread started with AsData(42) exits with
    // 42.
    return int32(reinterpret_cast<intptr_t>(data));
}

// The status of the blocking call becomes the exit status, so a kill shows up as B_INTERRUPTED.
// SnoozeLong and ReadForever work the same way.
int32 BlockOnSem(void* data) { return acquire_sem(sem_id(reinterpret_cast<intptr_t>(data))); }
int32 SnoozeLong(void*) { return snooze(60000000); }
int32 ReadForever(void* data) {
    int32 code = 0;
    char buffer[8];
    return int32(read_port(port_id(reinterpret_cast<intptr_t>(data)), &code, buffer, sizeof buffer));
}

// Shared by a stepping thread and its test, both of which use it while the thread runs; hence the
// atomics.
struct Counter {
    std::atomic<int> steps{0};
    std::atomic<bool> stop{false};
};
int32 StepWithSnooze(void* data) {
    auto* c = static_cast<Counter*>(data);
    while (!c->stop.load()) {
        c->steps.fetch_add(1);
        // The way out for a killed thread: its snooze fails, the loop ends, and the function still
        // returns 7.
        if (snooze(1000) != B_OK) break;
    }
    return 7;
}

void* AsData(intptr_t v) { return reinterpret_cast<void*>(v); }

// Polls about once a millisecond and gives up after ms rounds, so a condition that never comes
// true fails the test and does not hang it.
bool WaitUntil(const std::function<bool()>& done, int ms = 5000) {
    for (int i = 0; i < ms; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

TEST(Threads, SpawnedThreadWaitsForResumeAndReportsItsExitStatus) {
    int before = gRuns.load();
    thread_id t = spawn_thread(CountRun, "paused", B_NORMAL_PRIORITY, AsData(42));
    ASSERT_GT(t, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // A spawned thread stays paused; 20 ms would be ample for it to run if it did not.
    EXPECT_EQ(gRuns.load(), before) << "ran before resume_thread";
    ASSERT_EQ(resume_thread(t), B_OK);
    status_t exit = 0;
    ASSERT_EQ(wait_for_thread(t, &exit), B_OK);
    EXPECT_EQ(exit, 42);
    EXPECT_EQ(gRuns.load(), before + 1);
    // Waiting again for an ended thread returns at once with the same status.
    exit = 0;
    // exit was set back to 0, so the 42 checked next must come from this second call.
    EXPECT_EQ(wait_for_thread(t, &exit), B_OK);
    EXPECT_EQ(exit, 42);
}

TEST(Threads, IdsArePositiveAndDistinct) {
    thread_id a = spawn_thread(CountRun, "a", B_LOW_PRIORITY, nullptr);
    thread_id b = spawn_thread(CountRun, "b", B_URGENT_PRIORITY, nullptr);
    EXPECT_GT(a, 0);
    EXPECT_GT(b, 0);
    EXPECT_NE(a, b);
    // These two were never resumed. The kill keeps them from staying paused after the test.
    EXPECT_EQ(kill_thread(a), B_OK);
    EXPECT_EQ(kill_thread(b), B_OK);
}

TEST(Threads, BadIdsGiveErrors) {
    status_t exit = 0;
    for (thread_id bad : {thread_id(-1), thread_id(0), thread_id(999999)}) {
        EXPECT_EQ(resume_thread(bad), B_BAD_THREAD_ID);
        EXPECT_EQ(suspend_thread(bad), B_BAD_THREAD_ID);
        EXPECT_EQ(kill_thread(bad), B_BAD_THREAD_ID);
        EXPECT_EQ(wait_for_thread(bad, &exit), B_BAD_THREAD_ID);
        EXPECT_EQ(rename_thread(bad, "x"), B_BAD_THREAD_ID);
    }
    EXPECT_EQ(spawn_thread(nullptr, "null", B_NORMAL_PRIORITY, nullptr), B_BAD_VALUE);
}

TEST(Threads, KilledBeforeResumeNeverRuns) {
    int before = gRuns.load();
    thread_id t = spawn_thread(CountRun, "never", B_NORMAL_PRIORITY, AsData(5));
    ASSERT_GT(t, 0);
    EXPECT_EQ(kill_thread(t), B_OK);
    // The kill has ended the thread, so there is nothing left to resume. Its id can still be
    // waited for, and gives B_INTERRUPTED although the function never ran.
    EXPECT_EQ(resume_thread(t), B_BAD_THREAD_ID);
    status_t exit = 0;
    EXPECT_EQ(wait_for_thread(t, &exit), B_OK);
    EXPECT_EQ(exit, B_INTERRUPTED);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(gRuns.load(), before);
}

TEST(Threads, KillingAnEndedThreadIsHarmless) {
    thread_id t = spawn_thread(CountRun, "ends", B_NORMAL_PRIORITY, AsData(3));
    ASSERT_EQ(resume_thread(t), B_OK);
    status_t exit = 0;
    ASSERT_EQ(wait_for_thread(t, &exit), B_OK);
    // An ended thread is a bad id to kill_thread but not to wait_for_thread, and the failed kill
    // leaves its status of 3 as it was.
    EXPECT_EQ(kill_thread(t), B_BAD_THREAD_ID);
    EXPECT_EQ(wait_for_thread(t, &exit), B_OK);
    EXPECT_EQ(exit, 3);
}

TEST(Threads, KillWakesAThreadBlockedInEachKindOfCall) {
    sem_id sem = create_sem(0, "never released");
    port_id port = create_port(4, "never written");
    struct Case {
        thread_func func;
        // Nothing releases the semaphore or writes to the port, and the snooze lasts 60 s, so none
        // of the three would end by itself within the 5 s allowed below.
        void* data;
    } cases[] = {{BlockOnSem, AsData(sem)}, {SnoozeLong, nullptr}, {ReadForever, AsData(port)}};
    for (const Case& c : cases) {
        thread_id t = spawn_thread(c.func, "blocked", B_NORMAL_PRIORITY, c.data);
        ASSERT_EQ(resume_thread(t), B_OK);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // Taken before the kill, so the bound covers both the kill and the wait for the thread's
        // end.
        bigtime_t start = system_time();
        ASSERT_EQ(kill_thread(t), B_OK);
        status_t exit = 0;
        ASSERT_EQ(wait_for_thread(t, &exit), B_OK);
        EXPECT_EQ(exit, B_INTERRUPTED);
        EXPECT_LT(system_time() - start, 5000000);  // at once, generously
    }
    // Deleted only after all three threads have ended. Done earlier, the deletion could have woken
    // them in place of the kill.
    EXPECT_EQ(delete_sem(sem), B_OK);
    EXPECT_EQ(delete_port(port), B_OK);
}

TEST(Threads, SuspendedThreadPausesAtItsNextCallUntilResumed) {
    Counter counter;
    thread_id t = spawn_thread(StepWithSnooze, "stepper", B_NORMAL_PRIORITY, &counter);
    ASSERT_EQ(resume_thread(t), B_OK);
    ASSERT_TRUE(WaitUntil([&] { return counter.steps.load() > 3; }));
    ASSERT_EQ(suspend_thread(t), B_OK);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    // Read 30 ms after the suspend, because the thread pauses only at its next kernel call and may
    // finish a step first. One more step is allowed for; a thread still running would make many in
    // the 50 ms that follow.
    int paused = counter.steps.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_LE(counter.steps.load(), paused + 1);
    EXPECT_EQ(resume_thread(t), B_OK);
    ASSERT_TRUE(WaitUntil([&] { return counter.steps.load() > paused + 3; }));
    EXPECT_EQ(resume_thread(t), B_BAD_THREAD_STATE);  // not suspended
    // Must come before the wait, as the thread's loop ends only on this flag or on a failed
    // snooze.
    counter.stop.store(true);
    status_t exit = 0;
    ASSERT_EQ(wait_for_thread(t, &exit), B_OK);
    EXPECT_EQ(exit, 7);
}

TEST(Threads, KillEndsASuspendedThread) {
    Counter counter;
    thread_id t = spawn_thread(StepWithSnooze, "suspended", B_NORMAL_PRIORITY, &counter);
    ASSERT_EQ(resume_thread(t), B_OK);
    ASSERT_TRUE(WaitUntil([&] { return counter.steps.load() > 0; }));
    ASSERT_EQ(suspend_thread(t), B_OK);
    // No resume comes first: the kill alone has to let the suspended thread run on to its end.
    ASSERT_EQ(kill_thread(t), B_OK);
    status_t exit = 0;
    ASSERT_EQ(wait_for_thread(t, &exit), B_OK);
    EXPECT_EQ(exit, 7);  // its function returned after its snooze failed
}

TEST(Threads, WaitingForANeverResumedThreadStartsIt) {
    int before = gRuns.load();
    thread_id t = spawn_thread(CountRun, "waited", B_NORMAL_PRIORITY, AsData(9));
    status_t exit = 0;
    // Nothing here calls resume_thread. The wait itself sets the thread going, or it would never
    // return.
    ASSERT_EQ(wait_for_thread(t, &exit), B_OK);
    EXPECT_EQ(exit, 9);
    EXPECT_EQ(gRuns.load(), before + 1);
}

int32 ExitEarly(void*) {
    // Does not return, so an exit status of 12 would mean that the call had failed to end the
    // thread.
    exit_thread(11);
    return 12;
}

TEST(Threads, ExitThreadEndsWithItsStatus) {
    thread_id t = spawn_thread(ExitEarly, "exits", B_NORMAL_PRIORITY, nullptr);
    ASSERT_EQ(resume_thread(t), B_OK);
    status_t exit = 0;
    ASSERT_EQ(wait_for_thread(t, &exit), B_OK);
    EXPECT_EQ(exit, 11);
}

int32 ReportOwnId(void* data) {
    *static_cast<thread_id*>(data) = find_thread(nullptr);
    return 0;
}

TEST(Threads, FindThreadByNameAndSelf) {
    thread_id seen = -1;
    thread_id t = spawn_thread(ReportOwnId, "findme_unique", B_NORMAL_PRIORITY, &seen);
    // A thread can be found by name while it is still paused. The odd names keep threads of other
    // tests from matching.
    EXPECT_EQ(find_thread("findme_unique"), t);
    EXPECT_EQ(rename_thread(t, "renamed_unique"), B_OK);
    EXPECT_EQ(find_thread("findme_unique"), B_NAME_NOT_FOUND);
    EXPECT_EQ(find_thread("renamed_unique"), t);
    ASSERT_EQ(resume_thread(t), B_OK);
    ASSERT_EQ(wait_for_thread(t, nullptr), B_OK);
    // Safe to read only after the wait, since the thread writes it.
    EXPECT_EQ(seen, t);
    // The test's own thread did not come from spawn_thread, yet it has an id, and the same one
    // each time it asks.
    thread_id self = find_thread(nullptr);
    EXPECT_GT(self, 0);
    EXPECT_EQ(find_thread(nullptr), self);
    // A thread that waited for itself would never wake, so the call is refused.
    EXPECT_EQ(wait_for_thread(self, nullptr), B_NOT_ALLOWED);
}

}  // namespace
