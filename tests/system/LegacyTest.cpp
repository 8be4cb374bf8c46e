// The legacy build's wrappers: the same names and port behaviour, no kill,
// wake or sleep, and a CSem with only init and destruction.
#include <gtest/gtest.h>

#include "tests/system/Probe.h"

namespace {

// A missing member makes the concept false instead of breaking the build, because the call depends
// on T. That lets the static_asserts below prove absence at compile time.
template <class T> concept Kills = requires(T& t) { t.kill(); };
template <class T> concept Wakes = requires(T& t) { t.wake(); };
template <class T> concept Sleeps = requires(T& t) { t.sleep(); };
template <class T> concept Acquires = requires(T& s) { s.acquire(); };
template <class T> concept Releases = requires(T& s) { s.release(); };
template <class T> concept Attempts = requires(T& s) { s.attempt(); };
static_assert(ZORBALT_LEGACY);
static_assert(!Kills<CThread> && !Wakes<CThread> && !Sleeps<CThread>);
static_assert(!Acquires<CSem> && !Releases<CSem> && !Attempts<CSem>);

std::atomic<bool> gGo{false};
void WaitForGo() {
    while (!gGo.load()) snooze(500);
}

TEST(Legacy, ThreadsPortsAndSemaphoresWorkAndAreNamedAlike) {
    ProbeThread t;
    ASSERT_TRUE(t.init());
    ASSERT_TRUE(t.launch(WaitForGo, 1));
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the number open.
    EXPECT_EQ(t.ThreadName().rfind("bCThread_", 0), 0u);
    EXPECT_EQ(t.ThreadName(), t.PortName());
    // The object posts to itself and the test's own thread reads the message back. The 20 travels
    // as a pointer value and is never dereferenced.
    t.postMessage(&t, FourCC("mExp"), 10, reinterpret_cast<void*>(uintptr_t(20)));
    unsigned long code = 0, value = 0;
    void* data = nullptr;
    ASSERT_TRUE(t.receiveMessage(code, value, data));
    EXPECT_EQ(code, FourCC("mExp"));
    EXPECT_EQ(value, 10u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(data), 20u);
    gGo.store(true);
    t.waitForEnd();

    ProbeSem s;
    ASSERT_TRUE(s.init());
    EXPECT_EQ(s.Name().rfind("bCSem_", 0), 0u);
    EXPECT_EQ(s.Count(), 1);
}

}  // namespace
