/*
 * Checks the numbers at the end of the kernel names that the thread and semaphore wrappers give
 * out, including that a refused creation still uses one up. The exact names hold only if nothing
 * earlier in the process took a number.
 */
#include <gtest/gtest.h>

#include "tests/system/Probe.h"

namespace {

std::atomic<bool> gGo{false};
void WaitForGo() {
    while (!gGo.load()) snooze(1000);
}

TEST(CThreadNumbers, FirstThreadAndPortAndSemaphoreCarryOneAndAFailedSpawnUsesANumber) {
    ProbeThread first;
    ASSERT_TRUE(first.init());
    ASSERT_TRUE(first.launch(WaitForGo, 1));
    EXPECT_EQ(first.ThreadName(), "bCThread_1");
    EXPECT_EQ(first.PortName(), "bCThread_1");

    ProbeThread refused;
    zorbalt::kernel::testing::RefuseNextSpawns(1);
    EXPECT_FALSE(refused.launch(WaitForGo, 1));
    EXPECT_EQ(refused.Thread(), -1);
    EXPECT_EQ(refused.Port(), -1);

    ProbeThread third;
    // No init() on this object, yet its port has a name afterwards: launch() alone is enough.
    ASSERT_TRUE(third.launch(WaitForGo, 0));
    EXPECT_EQ(third.ThreadName(), "bCThread_3");
    EXPECT_EQ(third.PortName(), "bCThread_3");

    // The semaphore counter is its own.
    ProbeSem sem;
    ASSERT_TRUE(sem.init());
    EXPECT_EQ(sem.Name(), "bCSem_1");
    ProbeSem refusedSem;
    zorbalt::kernel::testing::RefuseNextSems(1);
    EXPECT_FALSE(refusedSem.init());
    EXPECT_EQ(refusedSem.Sem(), -1);
    ProbeSem third_sem;
    ASSERT_TRUE(third_sem.init());
    EXPECT_EQ(third_sem.Name(), "bCSem_3");

    // Both running threads loop until this store, so it has to come before the waits.
    gGo.store(true);
    first.waitForEnd();
    third.waitForEnd();
}

}  // namespace
