// Timed waits that stop sleeping before their end and watch the clock for
// the rest: they still last their whole time, and still take what arrives,
// or a kill, while they watch.
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "platform/kernel/Kernel.h"
#include "platform/kernel/WakeLeadLearning.h"
#include "platform/testing/KernelWakeSeam.h"

namespace {

using zorbalt::kernel::testing::LeadTimedWakes;
using zorbalt::kernel::testing::TimedWakesLead;

class WakeLead : public ::testing::Test {
protected:
    void SetUp() override { mWas = TimedWakesLead(); }
    void TearDown() override { LeadTimedWakes(mWas); }

private:
    bigtime_t mWas = 0;
};

void AfterMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

TEST_F(WakeLead, TimedWaitsLastTheirWholeTime) {
    LeadTimedWakes(20000);  // all but the first 10 ms watched
    sem_id sem = create_sem(0, "never released");
    port_id port = create_port(1, "never written");
    int32 code = 0;
    char buffer[4];
    struct Case {
        const char* what;
        status_t (*wait)(sem_id, port_id, int32&, char*);
        status_t expected;
    } cases[] = {
        {"acquire_sem_etc", [](sem_id s, port_id, int32&, char*) { return acquire_sem_etc(s, 1, B_RELATIVE_TIMEOUT, 30000); },
         B_TIMED_OUT},
        {"read_port_etc",
         [](sem_id, port_id p, int32& c, char* b) {
             return status_t(read_port_etc(p, &c, b, 4, B_RELATIVE_TIMEOUT, 30000));
         },
         B_TIMED_OUT},
        {"snooze", [](sem_id, port_id, int32&, char*) { return snooze(30000); }, B_OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bigtime_t start = system_time();
        EXPECT_EQ(c.wait(sem, port, code, buffer), c.expected);
        EXPECT_GE(system_time() - start, 30000);
    }
    EXPECT_EQ(delete_sem(sem), B_OK);
    EXPECT_EQ(delete_port(port), B_OK);
}

TEST_F(WakeLead, WhatArrivesWhileWatchedIsTaken) {
    LeadTimedWakes(4000000);  // watched from the start
    sem_id sem = create_sem(0, "released later");
    port_id port = create_port(1, "written later");
    std::thread other([&] {
        AfterMs(50);
        release_sem(sem);
        AfterMs(50);
        write_port(port, 7, "ab", 2);
    });
    EXPECT_EQ(acquire_sem_etc(sem, 1, B_RELATIVE_TIMEOUT, 5000000), B_OK);
    int32 code = 0;
    char buffer[4];
    EXPECT_EQ(read_port_etc(port, &code, buffer, sizeof buffer, B_RELATIVE_TIMEOUT, 5000000), 2);
    EXPECT_EQ(code, 7);
    other.join();
    EXPECT_EQ(delete_sem(sem), B_OK);
    EXPECT_EQ(delete_port(port), B_OK);
}

int32 SnoozeWatched(void*) { return snooze(5000000); }

TEST_F(WakeLead, AKillEndsAWatchedWait) {
    LeadTimedWakes(4900000);  // asleep 0.1 s, then watched
    thread_id t = spawn_thread(SnoozeWatched, "watching", B_NORMAL_PRIORITY, nullptr);
    ASSERT_EQ(resume_thread(t), B_OK);
    AfterMs(300);
    ASSERT_EQ(kill_thread(t), B_OK);
    status_t exit = 0;
    ASSERT_EQ(wait_for_thread(t, &exit), B_OK);
    EXPECT_EQ(exit, B_INTERRUPTED);
}

// Up at once to a sleep seen later than the lead covers; down a little at
// each sleep that ends earlier; never past the most a lead may be.
TEST(WakeLeadLearning, FollowsHowLateSleepsEnd) {
    struct Case {
        bigtime_t lead, late, expected;
    } cases[] = {
        {350, 300, 350},      // covered: down toward 350, already there
        {350, 400, 450},      // later than covered: up with the margin
        {350, 50, 343},       // well covered: down by a 32nd of the gap
        {1000, 0, 971},
        {60, 0, 59},          // never stuck above what is wanted
        {50, 0, 50},          // the margin alone
        {350, 100000, 2000},  // a stall is no measure of the system
        {350, -5, 341},       // a clock read a little early counts as on time
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "lead " << c.lead << ", late " << c.late);
        EXPECT_EQ(zorbalt::kernel::NextWakeLead(c.lead, c.late), c.expected);
    }
    bigtime_t lead = 350;
    for (int i = 0; i < 200; ++i) lead = zorbalt::kernel::NextWakeLead(lead, 80);
    EXPECT_EQ(lead, 130);  // settles on what the sleeps need
}

}  // namespace
