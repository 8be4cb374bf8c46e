// The kernel's blocking calls as tables: every call that can block, against
// each kind of time-out, against deletion of what it waits on, and against
// kill_thread of the waiting thread.
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/kernel/Kernel.h"

namespace {

// A fresh object for each row that the call blocks on: a semaphore of count
// 0, an empty port, a full port, a thread that never ends on its own.
struct Blocker {
    // Nothing releases this semaphore, so acquiring even one unit blocks.
    sem_id sem = create_sem(0, "table sem");
    port_id empty = create_port(1, "table empty");
    port_id full = create_port(1, "table full");
    sem_id never = create_sem(0, "never");
    thread_id sleeper = -1;
    Blocker() {
        // Takes the port's only slot, so the next write to it blocks.
        write_port(full, 0, nullptr, 0);
        // The semaphore's id travels inside the data pointer itself, so the sleeper uses no memory
        // of this object.
        sleeper = spawn_thread([](void* d) { return acquire_sem(sem_id(intptr_t(d))); }, "sleeper",
                               B_NORMAL_PRIORITY, reinterpret_cast<void*>(intptr_t(never)));
        resume_thread(sleeper);
    }
    // A row that has already removed its object has it deleted a second time here. That call only
    // returns an error, which is ignored.
    ~Blocker() {
        delete_sem(sem);
        delete_port(empty);
        delete_port(full);
        delete_sem(never);  // ends the sleeper
        // Waiting here keeps the sleeper of one row from living on into the next. The semaphore
        // has to be deleted first, or this wait would not end.
        wait_for_thread(sleeper, nullptr);
    }
};

using Call = std::function<status_t(Blocker&, uint32 flags, bigtime_t timeout)>;

// One blocking call with the means to end it. call and remove must work on the same member of
// Blocker, or the deletion test would wait on an object that nobody deletes.
struct Row {
    const char* name;
    Call call;
    status_t onDelete;  // what a waiter gets when the object is deleted
    std::function<void(Blocker&)> remove;
};

// Scratch space for the read and write rows. Only the status of a call is checked, so the contents
// do not matter.
char gBuffer[16];
int32 gCode;

const Row kRows[] = {
    {"acquire_sem_etc", [](Blocker& b, uint32 f, bigtime_t t) { return acquire_sem_etc(b.sem, 1, f, t); },
     B_BAD_SEM_ID, [](Blocker& b) { delete_sem(b.sem); }},
    {"read_port_etc",
     [](Blocker& b, uint32 f, bigtime_t t) {
         // Converted to status_t so that all rows fit the one Call signature. The tests here
         // expect an error code from it, not a size.
         return status_t(read_port_etc(b.empty, &gCode, gBuffer, sizeof gBuffer, f, t));
     },
     B_BAD_PORT_ID, [](Blocker& b) { delete_port(b.empty); }},
    {"port_buffer_size_etc",
     [](Blocker& b, uint32 f, bigtime_t t) { return status_t(port_buffer_size_etc(b.empty, f, t)); },
     B_BAD_PORT_ID, [](Blocker& b) { delete_port(b.empty); }},
    {"write_port_etc (full)",
     [](Blocker& b, uint32 f, bigtime_t t) { return write_port_etc(b.full, 1, gBuffer, 4, f, t); },
     B_BAD_PORT_ID, [](Blocker& b) { delete_port(b.full); }},
};

struct Timeout {
    const char* name;
    uint32 flags;
    // A function and not a number, because an absolute time-out has to be worked out just before
    // the call. One fixed when the table is built would have passed before the later rows ran.
    std::function<bigtime_t()> value;
    status_t expected;
};

// A relative time-out of zero or less is a mere try and gives B_WOULD_BLOCK. An absolute one that
// has already passed still counts as a time-out and gives B_TIMED_OUT.
const Timeout kTimeouts[] = {
    {"relative 0", B_RELATIVE_TIMEOUT, [] { return bigtime_t(0); }, B_WOULD_BLOCK},
    {"relative negative", B_RELATIVE_TIMEOUT, [] { return bigtime_t(-5); }, B_WOULD_BLOCK},
    {"relative 5 ms", B_RELATIVE_TIMEOUT, [] { return bigtime_t(5000); }, B_TIMED_OUT},
    {"absolute, passed", B_ABSOLUTE_TIMEOUT, [] { return system_time() - 1; }, B_TIMED_OUT},
    {"absolute, in 5 ms", B_ABSOLUTE_TIMEOUT, [] { return system_time() + 5000; }, B_TIMED_OUT},
};

TEST(KernelTable, EveryBlockingCallEndsByItsTimeOut) {
    for (const Row& row : kRows) {
        for (const Timeout& t : kTimeouts) {
            // Made anew for each pair of call and time-out, so no pair depends on what an earlier
            // one left behind.
            Blocker b;
            bigtime_t start = system_time();
            EXPECT_EQ(row.call(b, t.flags, t.value()), t.expected) << row.name << ", " << t.name;
            EXPECT_LT(system_time() - start, 2000000) << row.name << ", " << t.name;
        }
    }
}

TEST(KernelTable, DeletionWakesEveryKindOfWaiterWithItsError) {
    for (const Row& row : kRows) {
        // Each call waits once with no limit (flags 0) and once with a limit of 60 s, which is far
        // too long to run out before the deletion.
        for (bool timed : {false, true}) {
            Blocker b;
            // Holds 1 until the call returns, so the check after the sleep can tell a call that
            // still waits from one that came back.
            std::atomic<status_t> result{1};
            std::thread waiter([&] {
                result.store(row.call(b, timed ? B_RELATIVE_TIMEOUT : 0, timed ? 60000000 : 0));
            });
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            EXPECT_EQ(result.load(), 1) << row.name << " did not block";
            row.remove(b);
            // The waiter uses b and result by reference, so it has to end before either is read
            // for the last time or destroyed.
            waiter.join();
            EXPECT_EQ(result.load(), row.onDelete) << row.name << (timed ? ", timed" : "");
        }
    }
}

// All that the killed thread needs, passed through its single data pointer. It lives on the test's
// stack, so the test must wait for the thread before the row ends.
struct KillCase {
    Blocker* blocker;
    const Row* row;
    std::atomic<status_t>* result;
    std::atomic<bool> started{false};
};

TEST(KernelTable, KillWakesEveryKindOfWaiterWithInterrupted) {
    for (const Row& row : kRows) {
        Blocker b;
        std::atomic<status_t> result{1};
        KillCase c{&b, &row, &result};
        // A thread killed before its body starts never runs it: wait for it.
        thread_id t = spawn_thread(
            [](void* d) {
                auto* k = static_cast<KillCase*>(d);
                k->started.store(true);
                // With flags 0 there is no time-out, so this call stays blocked until the kill.
                // Its status goes out through result, because the exit status is taken by the
                // second call.
                k->result->store(k->row->call(*k->blocker, 0, 0));
                // Once killed, every later blocking call is interrupted at once.
                return k->row->call(*k->blocker, B_RELATIVE_TIMEOUT, 60000000);
            },
            "killed waiter", B_NORMAL_PRIORITY, &c);
        ASSERT_EQ(resume_thread(t), B_OK);
        // Polls for up to 10000 rounds of 1 ms, so a thread that never starts fails the test and
        // does not hang it. The sleep after it covers the short way from started to the blocking
        // call.
        for (int i = 0; i < 10000 && !c.started.load(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(result.load(), 1) << row.name << " did not block";
        ASSERT_EQ(kill_thread(t), B_OK);
        status_t exit = 0;
        ASSERT_EQ(wait_for_thread(t, &exit), B_OK);
        EXPECT_EQ(result.load(), B_INTERRUPTED) << row.name;
        // This is the status of the second call. Had the kill acted only once, that call would
        // have waited its 60 s and ended with B_TIMED_OUT.
        EXPECT_EQ(exit, B_INTERRUPTED) << row.name;
    }
}

// Stands outside kRows because wait_for_thread takes no flags or time-out. The sleeper ends only
// when b is destroyed, after the last check, so B_INTERRUPTED must come from the kill.
TEST(KernelTable, KillWakesAThreadWaitingForAnotherThread) {
    Blocker b;
    thread_id t = spawn_thread(
        [](void* d) { return wait_for_thread(thread_id(intptr_t(d)), nullptr); }, "waits",
        B_NORMAL_PRIORITY, reinterpret_cast<void*>(intptr_t(b.sleeper)));
    ASSERT_EQ(resume_thread(t), B_OK);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(kill_thread(t), B_OK);
    status_t exit = 0;
    ASSERT_EQ(wait_for_thread(t, &exit), B_OK);
    EXPECT_EQ(exit, B_INTERRUPTED);
}

}  // namespace
