// Kernel threads over native threads.
//
// How kill and suspend work, and why nothing is freed under a thread.
// A native thread cannot be ended or paused safely from outside: it may hold
// a lock, or be inside malloc. So both are cooperative. Every thread has a
// record (its id, name, state, exit status) held by shared_ptr: by the global
// table below, by the native thread itself while it runs, and by each caller
// of a thread call for the length of the call. A record is therefore never
// freed while anyone uses it, and a bad or ended id finds either no record
// (an error) or an ended one (a state check), never freed memory.
// kill_thread marks the record killed and wakes whatever the thread is
// blocked on (a port, a semaphore, snooze, another thread); from then on its
// blocking kernel calls return B_INTERRUPTED at once, and the thread ends when
// its function returns. Nothing of the killed thread is freed by the killer:
// its stack and whatever its function owns are unwound by the thread itself.
// A thread killed before it was ever resumed is marked ended and never runs.
// suspend_thread sets a flag that the thread obeys at its next blocking call
// (ports, semaphores, snooze, wait_for_thread): it pauses there until resumed
// or killed. Ended records stay in the table, so that waiting for a thread
// that has ended returns at once with its exit status; ids are never reused.
// Priorities are recorded only: the host schedules every thread alike.
//
// Timed waits: every kernel thread (spawned or adopted) asks Linux for a
// timer slack of 1 us instead of the default 50 us, so that a relative
// time-out (the engine's frame clock) ends close to when it was asked to.

#include <pthread.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <thread>
#include <unordered_map>

#include "platform/kernel/Kernel.h"
#include "platform/kernel/KernelPrivate.h"
#include "platform/kernel/KernelRefusals.h"
#include "platform/kernel/ThreadTraits.h"

namespace zorbalt::kernel {
namespace {

struct ThreadTable {
    std::mutex mutex;
    std::unordered_map<thread_id, std::shared_ptr<ThreadRecord>> threads;
    thread_id nextId = 1;
};

// Never destroyed: threads may still use it while the process exits.
ThreadTable& Table() {
    static ThreadTable* table = new ThreadTable;
    return *table;
}

std::shared_ptr<ThreadRecord> Find(thread_id id) {
    if (id <= 0) return nullptr;
    ThreadTable& t = Table();
    std::lock_guard<std::mutex> g(t.mutex);
    auto it = t.threads.find(id);
    return it == t.threads.end() ? nullptr : it->second;
}

thread_id Insert(const std::shared_ptr<ThreadRecord>& record) {
    ThreadTable& t = Table();
    std::lock_guard<std::mutex> g(t.mutex);
    if (t.nextId == INT32_MAX) return B_NO_MORE_THREADS;
    record->id = t.nextId++;
    t.threads.emplace(record->id, record);
    return record->id;
}

// Holds the calling thread's record; for an adopted thread it marks the
// record ended when the native thread goes away.
struct CurrentHolder {
    std::shared_ptr<ThreadRecord> record;
    ~CurrentHolder() {
        if (record && record->adopted) {
            std::lock_guard<std::mutex> g(record->mutex);
            record->state = ThreadRecord::State::kEnded;
            record->cv.notify_all();
        }
    }
};
thread_local CurrentHolder tCurrent;

struct ThreadExit {
    status_t status;
};

void WakeKilled(const std::shared_ptr<ThreadRecord>& record) {
    {
        std::lock_guard<std::mutex> g(record->mutex);
        record->killed.store(true);
        record->cv.notify_all();
    }
    std::shared_ptr<WaitObject> blockedOn;
    {
        std::lock_guard<std::mutex> g(record->waitMutex);
        blockedOn = record->waitingOn.lock();
    }
    if (blockedOn) {
        std::lock_guard<std::mutex> g(blockedOn->mutex);
        blockedOn->cv.notify_all();
    }
}

void RunThread(std::shared_ptr<ThreadRecord> record) {
    tCurrent.record = record;
    TightenTimerSlack();
    NameThisThread(record->name.c_str());
    status_t status = B_INTERRUPTED;
    if (!record->killed.load()) {
        try {
            status = record->func(record->data);
        } catch (const ThreadExit& e) {
            status = e.status;
        }
    }
    std::lock_guard<std::mutex> g(record->mutex);
    record->state = ThreadRecord::State::kEnded;
    record->exitStatus = status;
    record->cv.notify_all();
}

// Starts a created thread; the record's mutex is held by the caller.
status_t StartLocked(const std::shared_ptr<ThreadRecord>& record) {
    record->state = ThreadRecord::State::kRunning;
    try {
        std::thread(RunThread, record).detach();
    } catch (const std::system_error&) {
        record->state = ThreadRecord::State::kEnded;
        record->exitStatus = B_NO_MORE_THREADS;
        record->cv.notify_all();
        return B_NO_MORE_THREADS;
    }
    return B_OK;
}

}  // namespace

std::shared_ptr<ThreadRecord> CurrentThreadShared() {
    if (!tCurrent.record) {
        auto record = std::make_shared<ThreadRecord>();
        record->adopted = true;
        record->state = ThreadRecord::State::kRunning;
        record->name = "adopted thread";
        TightenTimerSlack();
        if (Insert(record) < 0) record->id = INT32_MAX;  // still usable, not findable
        tCurrent.record = record;
    }
    return tCurrent.record;
}

ThreadRecord* CurrentThread() { return CurrentThreadShared().get(); }

status_t Checkpoint() {
    ThreadRecord* self = CurrentThread();
    if (self->suspendRequested.load()) {
        std::unique_lock<std::mutex> lock(self->mutex);
        self->cv.wait(lock, [self] { return !self->suspended || self->killed.load(); });
        self->suspendRequested.store(self->suspended);
    }
    return self->killed.load() ? B_INTERRUPTED : B_OK;
}

Deadline MakeDeadline(uint32 flags, bigtime_t timeout) {
    // Beyond this the steady clock's nanoseconds could overflow: forever.
    constexpr bigtime_t kForeverAfter = bigtime_t(1000000) * 3600 * 24 * 365 * 31;
    Deadline d;
    if (flags & B_ABSOLUTE_TIMEOUT) {
        timeout -= system_time();
        if (timeout <= 0) {
            d.kind = Deadline::Kind::kAt;
            d.at = Clock::now();
            return d;
        }
    } else if (!(flags & B_RELATIVE_TIMEOUT)) {
        return d;
    } else if (timeout <= 0) {
        d.kind = Deadline::Kind::kNow;
        return d;
    }
    if (timeout >= kForeverAfter) return d;
    d.kind = Deadline::Kind::kAt;
    d.at = Clock::now() + std::chrono::microseconds(timeout);
    return d;
}

}  // namespace zorbalt::kernel

using namespace zorbalt::kernel;

thread_id spawn_thread(thread_func func, const char* name, int32 priority, void* data) {
    if (!func) return B_BAD_VALUE;
    if (TakeRefusal(RefusedCalls().spawns)) return B_NO_MORE_THREADS;
    auto record = std::make_shared<ThreadRecord>();
    record->func = func;
    record->data = data;
    record->priority = priority;
    record->name = name ? std::string(name).substr(0, B_OS_NAME_LENGTH - 1) : "unnamed thread";
    return Insert(record);
}

status_t resume_thread(thread_id thread) {
    auto record = Find(thread);
    if (!record) return B_BAD_THREAD_ID;
    std::lock_guard<std::mutex> g(record->mutex);
    switch (record->state) {
        case ThreadRecord::State::kCreated:
            return StartLocked(record);
        case ThreadRecord::State::kRunning:
            if (!record->suspended) return B_BAD_THREAD_STATE;
            record->suspended = false;
            record->cv.notify_all();
            return B_OK;
        case ThreadRecord::State::kEnded:
            break;
    }
    return B_BAD_THREAD_ID;
}

status_t suspend_thread(thread_id thread) {
    auto record = Find(thread);
    if (!record) return B_BAD_THREAD_ID;
    {
        std::lock_guard<std::mutex> g(record->mutex);
        if (record->state == ThreadRecord::State::kEnded) return B_BAD_THREAD_ID;
        if (record->state == ThreadRecord::State::kCreated) return B_OK;  // not running yet
        record->suspended = true;
        record->suspendRequested.store(true);
    }
    if (record.get() == CurrentThread()) Checkpoint();
    return B_OK;
}

status_t kill_thread(thread_id thread) {
    auto record = Find(thread);
    if (!record) return B_BAD_THREAD_ID;
    {
        std::lock_guard<std::mutex> g(record->mutex);
        if (record->state == ThreadRecord::State::kEnded) return B_BAD_THREAD_ID;
        if (record->state == ThreadRecord::State::kCreated) {
            // Never resumed: it never runs.
            record->killed.store(true);
            record->state = ThreadRecord::State::kEnded;
            record->exitStatus = B_INTERRUPTED;
            record->cv.notify_all();
            return B_OK;
        }
    }
    WakeKilled(record);
    return B_OK;
}

status_t wait_for_thread(thread_id thread, status_t* exitValue) {
    auto record = Find(thread);
    if (!record) return B_BAD_THREAD_ID;
    if (record.get() == CurrentThread()) return B_NOT_ALLOWED;
    if (status_t s = Checkpoint(); s != B_OK) return s;
    std::unique_lock<std::mutex> lock(record->mutex);
    // As on the old platform, waiting for a thread that was never resumed
    // starts it: otherwise the wait could never end.
    if (record->state == ThreadRecord::State::kCreated) {
        if (status_t s = StartLocked(record); s != B_OK) return s;
    }
    status_t s = WaitFor(record, lock, Deadline{},
                         [&] { return record->state == ThreadRecord::State::kEnded; });
    if (s != B_OK) return s;
    if (exitValue) *exitValue = record->exitStatus;
    return B_OK;
}

thread_id find_thread(const char* name) {
    if (!name) return CurrentThread()->id;
    ThreadTable& t = Table();
    std::lock_guard<std::mutex> g(t.mutex);
    thread_id found = B_NAME_NOT_FOUND;
    for (auto& [id, record] : t.threads) {
        std::lock_guard<std::mutex> rg(record->mutex);
        if (record->state != ThreadRecord::State::kEnded && record->name == name &&
            (found < 0 || id < found)) {
            found = id;
        }
    }
    return found;
}

status_t rename_thread(thread_id thread, const char* name) {
    if (!name) return B_BAD_VALUE;
    auto record = Find(thread);
    if (!record) return B_BAD_THREAD_ID;
    std::lock_guard<std::mutex> g(record->mutex);
    if (record->state == ThreadRecord::State::kEnded) return B_BAD_THREAD_ID;
    record->name = std::string(name).substr(0, B_OS_NAME_LENGTH - 1);
    return B_OK;
}

void exit_thread(status_t status) {
    auto self = CurrentThreadShared();
    if (!self->adopted) throw ThreadExit{status};
    {
        std::lock_guard<std::mutex> g(self->mutex);
        self->exitStatus = status;
    }
    pthread_exit(nullptr);
}

status_t get_thread_info(thread_id thread, thread_info* info) {
    if (!info) return B_BAD_VALUE;
    auto record = Find(thread);
    if (!record) return B_BAD_THREAD_ID;
    std::lock_guard<std::mutex> g(record->mutex);
    if (record->state == ThreadRecord::State::kEnded) return B_BAD_THREAD_ID;
    *info = thread_info{};
    info->thread = record->id;
    info->team = team_id(getpid());
    std::snprintf(info->name, sizeof info->name, "%s", record->name.c_str());
    info->priority = record->priority;
    return B_OK;
}
