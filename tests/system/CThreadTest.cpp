#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "tests/system/Probe.h"

namespace {

// The game's engine thread entry is a plain void (*)(); these stand-ins
// reach the test through globals, as the engine reaches gThreadMoteur.
std::atomic<bool> gGo{false};
std::atomic<int> gRuns{0};
std::atomic<bool> gKilledSeen{false};

void WaitForGo() {
    gRuns.fetch_add(1);
    while (!gGo.load()) {
        if (snooze(500) != B_OK) {
            gKilledSeen.store(true);
            return;
        }
    }
}
void ReturnAtOnce() { gRuns.fetch_add(1); }
// A thread killed before its body began never runs it; wait until it has.
void WaitForRuns(int n) {
    for (int i = 0; i < 5000 && gRuns.load() < n; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}
void SleepUntilKilled() {
    gRuns.fetch_add(1);
    while (snooze(1000) == B_OK) {
    }
    gKilledSeen.store(true);
}

class CThreadTest : public ::testing::Test {
protected:
    void SetUp() override {
        gGo.store(false);
        gRuns.store(0);
        gKilledSeen.store(false);
    }
    void TearDown() override { gGo.store(true); }
};

TEST_F(CThreadTest, PriorityMapIsTheOriginalTable) {
    EXPECT_EQ(CThread::mPriorityMap[0], 5);
    EXPECT_EQ(CThread::mPriorityMap[1], 10);
    EXPECT_EQ(CThread::mPriorityMap[2], 15);
    EXPECT_EQ(CThread::mPriorityMap[3], 110);
}

TEST_F(CThreadTest, ANewObjectHasNoThreadOrPortAndInitDoesNothingElse) {
    ProbeThread t;
    EXPECT_EQ(t.Thread(), -1);
    EXPECT_EQ(t.Port(), -1);
    EXPECT_TRUE(t.init());
    EXPECT_EQ(t.Thread(), -1);
    EXPECT_EQ(t.Port(), -1);
}

TEST_F(CThreadTest, LaunchNamesThreadAndPortAlikeWithTheNextNumberAndThePriority) {
    ProbeThread a, b;
    ASSERT_TRUE(a.launch(WaitForGo, 1));
    ASSERT_TRUE(b.launch(WaitForGo, 3));
    EXPECT_EQ(a.ThreadName().rfind("bCThread_", 0), 0u);
    EXPECT_EQ(a.ThreadName(), a.PortName());
    EXPECT_EQ(b.ThreadName(), b.PortName());
    EXPECT_EQ(NumberOf(b.ThreadName()), NumberOf(a.ThreadName()) + 1);
    thread_info info;
    ASSERT_EQ(get_thread_info(a.Thread(), &info), B_OK);
    EXPECT_EQ(info.priority, B_NORMAL_PRIORITY);
    ASSERT_EQ(get_thread_info(b.Thread(), &info), B_OK);
    EXPECT_EQ(info.priority, B_URGENT_PRIORITY);
    port_info port;
    ASSERT_EQ(get_port_info(a.Port(), &port), B_OK);
    EXPECT_EQ(port.capacity, 128);
    gGo.store(true);
    a.waitForEnd();
    b.waitForEnd();
}

TEST_F(CThreadTest, ASecondLaunchIsRefusedAndLeavesTheThreadAlone) {
    ProbeThread t;
    ASSERT_TRUE(t.launch(WaitForGo, 1));
    thread_id thread = t.Thread();
    port_id port = t.Port();
    EXPECT_FALSE(t.launch(ReturnAtOnce, 1));
    EXPECT_EQ(t.Thread(), thread);
    EXPECT_EQ(t.Port(), port);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(gRuns.load(), 1);
    gGo.store(true);
    t.waitForEnd();
}

TEST_F(CThreadTest, AFailedSpawnUsesUpANumber) {
    ProbeThread before, refused, after;
    ASSERT_TRUE(before.launch(ReturnAtOnce, 1));
    zorbalt::kernel::testing::RefuseNextSpawns(1);
    EXPECT_FALSE(refused.launch(ReturnAtOnce, 1));
    EXPECT_EQ(refused.Thread(), -1);
    ASSERT_TRUE(after.launch(ReturnAtOnce, 1));
    EXPECT_EQ(NumberOf(after.PortName()), NumberOf(before.PortName()) + 2);
    before.waitForEnd();
    after.waitForEnd();
}

TEST_F(CThreadTest, ARefusedPortLeavesANeverRunThreadThatTheDestructorKills) {
    thread_id thread = -1;
    {
        ProbeThread t;
        zorbalt::kernel::testing::RefuseNextPorts(1);
        EXPECT_FALSE(t.launch(ReturnAtOnce, 1));
        thread = t.Thread();
        EXPECT_GT(thread, 0);
        EXPECT_EQ(t.Port(), -1);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(gRuns.load(), 0);
    }
    status_t exit = 0;
    EXPECT_EQ(wait_for_thread(thread, &exit), B_OK);
    EXPECT_EQ(exit, B_INTERRUPTED);
    EXPECT_EQ(gRuns.load(), 0) << "the never-resumed thread ran";
}

TEST_F(CThreadTest, ThreadEntryPointCallsTheBodyAndReturnsZero) {
    EXPECT_EQ(CThread::threadEntryPoint(reinterpret_cast<void*>(&ReturnAtOnce)), 0);
    EXPECT_EQ(gRuns.load(), 1);
}

TEST_F(CThreadTest, ReceiveOnAnEmptyPortOrWithoutPortIsFalseAtOnce) {
    ProbeThread none;
    unsigned long code = 1, value = 2;
    void* data = &code;
    EXPECT_FALSE(none.receiveMessage(code, value, data));
    ProbeThread t;
    ASSERT_TRUE(t.launch(WaitForGo, 1));
    bigtime_t start = system_time();
    EXPECT_FALSE(t.receiveMessage(code, value, data));
    EXPECT_LT(system_time() - start, 500000);
    EXPECT_EQ(code, 1u);
    gGo.store(true);
    t.waitForEnd();
}

TEST_F(CThreadTest, ThreeMessagesComeOutOnePerPollInPostingOrder) {
    ProbeThread engine;
    ASSERT_TRUE(engine.launch(WaitForGo, 1));
    // Called as the game does: on the target itself, data an integer.
    engine.postMessage(&engine, FourCC("mFuz"), 640, reinterpret_cast<void*>(uintptr_t(360)));
    engine.postMessage(&engine, FourCC("mArm"), 3, nullptr);
    engine.postMessage(&engine, FourCC("rdrw"), 0xFFFFFFFFul, reinterpret_cast<void*>(uintptr_t(7)));
    struct Expected {
        unsigned long code, value;
        uintptr_t data;
    } expected[] = {{0x6D46757A, 640, 360}, {0x6D41726D, 3, 0}, {FourCC("rdrw"), 0xFFFFFFFFul, 7}};
    for (const Expected& e : expected) {
        unsigned long code = 0, value = 0;
        void* data = nullptr;
        ASSERT_TRUE(engine.receiveMessage(code, value, data));
        EXPECT_EQ(code, e.code);
        EXPECT_EQ(value, e.value);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(data), e.data);
    }
    unsigned long code, value;
    void* data;
    EXPECT_FALSE(engine.receiveMessage(code, value, data));
    gGo.store(true);
    engine.waitForEnd();
}

TEST_F(CThreadTest, PostingToNullOrToAnObjectWithoutPortDoesNothing) {
    ProbeThread idle;
    idle.postMessage(nullptr, 1, 2, nullptr);
    idle.postMessage(&idle, 1, 2, nullptr);
    unsigned long code, value;
    void* data;
    EXPECT_FALSE(idle.receiveMessage(code, value, data));
}

TEST_F(CThreadTest, AMessageOfAnotherSizeIsTakenAndRefused) {
    ProbeThread t;
    ASSERT_TRUE(t.launch(WaitForGo, 1));
    uint32 eight[2] = {1, 2};
    ASSERT_EQ(write_port(t.Port(), 5, eight, sizeof eight), B_OK);
    char twenty[20] = {};
    ASSERT_EQ(write_port(t.Port(), 6, twenty, sizeof twenty), B_OK);
    t.postMessage(&t, 7, 8, nullptr);
    unsigned long code = 0, value = 0;
    void* data = nullptr;
    EXPECT_FALSE(t.receiveMessage(code, value, data));
    EXPECT_FALSE(t.receiveMessage(code, value, data));
    ASSERT_TRUE(t.receiveMessage(code, value, data));
    EXPECT_EQ(code, 7u);
    EXPECT_EQ(value, 8u);
    gGo.store(true);
    t.waitForEnd();
}

TEST_F(CThreadTest, APostToAFullPortIsDroppedAtOnceAndTheTakenOnesKeepTheirOrder) {
    ProbeThread t;
    ASSERT_TRUE(t.launch(WaitForGo, 1));
    for (unsigned long i = 0; i < 128; ++i) t.postMessage(&t, 1, i, nullptr);
    // From another thread too: neither waits, both are dropped.
    t.postMessage(&t, 2, 128, nullptr);
    std::thread poster([&] { t.postMessage(&t, 2, 129, nullptr); });
    poster.join();
    unsigned long code, value;
    void* data;
    ASSERT_TRUE(t.receiveMessage(code, value, data));
    EXPECT_EQ(value, 0u);
    t.postMessage(&t, 3, 500, nullptr);  // room again for one
    for (unsigned long i = 1; i < 128; ++i) {
        ASSERT_TRUE(t.receiveMessage(code, value, data));
        EXPECT_EQ(value, i);
    }
    ASSERT_TRUE(t.receiveMessage(code, value, data));
    EXPECT_EQ(code, 3u);
    EXPECT_EQ(value, 500u);
    EXPECT_FALSE(t.receiveMessage(code, value, data));
    gGo.store(true);
    t.waitForEnd();
}

// A long sleep, as the engine's closing pause, cut short: the thread runs on
// to its end (its later waits return at once too) and can be waited for.
void SleepLongThenCount() {
    gRuns.fetch_add(1);
    snooze(60 * 1000000);
    snooze(60 * 1000000);
    gRuns.fetch_add(1);
}

TEST_F(CThreadTest, InterruptWaitsLetsASleepingThreadRunToItsEnd) {
    ProbeThread t;
    ASSERT_TRUE(t.launch(SleepLongThenCount, 1));
    WaitForRuns(1);  // asleep, or about to be
    t.interruptWaits();
    t.waitForEnd();
    EXPECT_EQ(gRuns.load(), 2);
    ProbeThread never;
    never.interruptWaits();  // nothing to interrupt
}

TEST_F(CThreadTest, WaitForEndReturnsAtOnceWhenEndedOrNeverLaunchedAndMayBeRepeated) {
    ProbeThread never;
    never.waitForEnd();
    ProbeThread t;
    ASSERT_TRUE(t.launch(ReturnAtOnce, 1));
    t.waitForEnd();
    EXPECT_EQ(gRuns.load(), 1);
    thread_id id = t.Thread();
    bigtime_t start = system_time();
    t.waitForEnd();  // the application's second quit request waits again
    EXPECT_LT(system_time() - start, 500000);
    EXPECT_EQ(t.Thread(), id);
}

TEST_F(CThreadTest, TheDestructorKillsARunningThreadAndDeletesThePort) {
    thread_id thread;
    port_id port;
    {
        ProbeThread t;
        ASSERT_TRUE(t.launch(SleepUntilKilled, 1));
        WaitForRuns(1);
        thread = t.Thread();
        port = t.Port();
    }
    // The destructor returns only once the killed thread has left its body,
    // so nothing it uses can be freed under it.
    EXPECT_TRUE(gKilledSeen.load());
    EXPECT_EQ(wait_for_thread(thread, nullptr), B_OK);
    EXPECT_EQ(port_count(port), B_BAD_PORT_ID);
}

// The thread takes one token a turn and hands one back; a suspended thread
// pauses at its next kernel wait, so it hands back at most the turn it was in.
sem_id gTurn = -1;
sem_id gDone = -1;
void TakeTurns() {
    gRuns.fetch_add(1);
    while (acquire_sem(gTurn) == B_OK) release_sem(gDone);
    gKilledSeen.store(true);
}
// A turn handed back within the time-out (long: a guard, not a speed check).
bool TurnDone(bigtime_t timeout = 10000000) {
    return acquire_sem_etc(gDone, 1, B_RELATIVE_TIMEOUT, timeout) == B_OK;
}

TEST_F(CThreadTest, KillSleepAndWake) {
    gTurn = create_sem(0, "turn");
    gDone = create_sem(0, "done");
    ProbeThread t;
    ASSERT_TRUE(t.launch(TakeTurns, 1));
    release_sem(gTurn);
    ASSERT_TRUE(TurnDone());  // running

    t.sleep();
    release_sem(gTurn);
    TurnDone(300000);  // taken only if the thread was inside its wait already
    release_sem(gTurn);
    // Asleep: the turn stays untaken. Only a thread still running can beat
    // the time-out, so it never fails a correct sleep.
    EXPECT_FALSE(TurnDone(300000));

    t.wake();
    EXPECT_TRUE(TurnDone());
    EXPECT_FALSE(gKilledSeen.load());

    t.kill();  // ends its wait for the next turn
    t.waitForEnd();
    EXPECT_TRUE(gKilledSeen.load());
    delete_sem(gTurn);
    delete_sem(gDone);

    ProbeThread idle;  // without a thread the three do nothing
    idle.kill();
    idle.wake();
    idle.sleep();
}

}  // namespace
