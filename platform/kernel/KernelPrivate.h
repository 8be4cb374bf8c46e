// Kernel-internal: what threads, ports, semaphores and the clock share.
// Not for use outside platform/kernel.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/kernel/KernelTypes.h"
#include "platform/kernel/WakeLeadLearning.h"

namespace zorbalt::kernel {

using Clock = std::chrono::steady_clock;  // CLOCK_MONOTONIC in libstdc++

// Anything a kernel call can block on: a port, a semaphore, a thread record.
struct WaitObject {
    std::mutex mutex;
    std::condition_variable cv;
    virtual ~WaitObject() = default;
};

struct ThreadRecord : WaitObject {
    enum class State { kCreated, kRunning, kEnded };

    thread_id id = -1;
    bool adopted = false;  // a thread the kernel did not spawn (main, SDL's)
    // Guarded by mutex.
    std::string name;
    int32 priority = B_NORMAL_PRIORITY;
    thread_func func = nullptr;
    void* data = nullptr;
    State state = State::kCreated;
    bool suspended = false;
    status_t exitStatus = B_OK;

    std::atomic<bool> killed{false};
    std::atomic<bool> suspendRequested{false};

    // What the thread is blocked on now, so that kill_thread can wake it.
    std::mutex waitMutex;
    std::weak_ptr<WaitObject> waitingOn;
};

// The calling thread's record; threads the kernel did not spawn get one on
// first use.
ThreadRecord* CurrentThread();
std::shared_ptr<ThreadRecord> CurrentThreadShared();

// The suspension point of every blocking call: pauses while the thread is
// suspended. B_INTERRUPTED once the thread has been killed, else B_OK.
status_t Checkpoint();

struct Deadline {
    enum class Kind { kForever, kNow, kAt };
    Kind kind = Kind::kForever;
    Clock::time_point at{};
};
// How long before a deadline a timed wait stops sleeping and watches the
// clock instead (the system's TimedWakeLead; the tests' seam may change it).
std::atomic<bigtime_t>& WakeLead();

// From the *_etc flags: no time-out flag waits forever; a relative time-out
// of 0 or less does not wait; an absolute one is on system_time's clock.
Deadline MakeDeadline(uint32 flags, bigtime_t timeout);

class WaitRegistration {
public:
    WaitRegistration(ThreadRecord* self, const std::shared_ptr<WaitObject>& object) : mSelf(self) {
        std::lock_guard<std::mutex> g(mSelf->waitMutex);
        mSelf->waitingOn = object;
    }
    ~WaitRegistration() {
        std::lock_guard<std::mutex> g(mSelf->waitMutex);
        mSelf->waitingOn.reset();
    }
    WaitRegistration(const WaitRegistration&) = delete;
    WaitRegistration& operator=(const WaitRegistration&) = delete;

private:
    ThreadRecord* mSelf;
};

// Waits on object->cv (lock holds object->mutex) until ready() is true.
// B_OK when ready; B_WOULD_BLOCK for a deadline of now; B_TIMED_OUT when the
// deadline passed; B_INTERRUPTED when the calling thread is killed.
template <class Ready>
status_t WaitFor(const std::shared_ptr<WaitObject>& object, std::unique_lock<std::mutex>& lock,
                 const Deadline& deadline, Ready ready) {
    if (ready()) return B_OK;
    if (deadline.kind == Deadline::Kind::kNow) return B_WOULD_BLOCK;
    ThreadRecord* self = CurrentThread();
    WaitRegistration registration(self, object);
    for (;;) {
        if (ready()) return B_OK;
        if (self->killed.load()) return B_INTERRUPTED;
        if (deadline.kind == Deadline::Kind::kForever) {
            object->cv.wait(lock);
            continue;
        }
        const Clock::time_point wakeAt =
            deadline.at - std::chrono::microseconds(WakeLead().load(std::memory_order_relaxed));
        if (Clock::now() < wakeAt) {
            if (object->cv.wait_until(lock, wakeAt) == std::cv_status::no_timeout) continue;
            const Clock::time_point woke = Clock::now();
            if (woke < wakeAt) continue;  // woke early: sleep again
            LearnWakeLead(std::chrono::duration_cast<std::chrono::microseconds>(woke - wakeAt).count());
        }
        if (ready()) return B_OK;
        if (self->killed.load()) return B_INTERRUPTED;
        if (Clock::now() >= deadline.at) return B_TIMED_OUT;
        // The watched stretch: the lock let go each turn, so a release or a
        // kill still gets in.
        lock.unlock();
        std::this_thread::yield();
        lock.lock();
    }
}

}  // namespace zorbalt::kernel
