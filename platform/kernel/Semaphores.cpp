// Counting semaphores. Waiters are served in arrival order, as on the old
// platform: a waiter takes its count only when it is first in line, so a
// large request is not starved by a stream of small ones.

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <list>
#include <unordered_map>

#include "platform/kernel/Kernel.h"
#include "platform/kernel/KernelPrivate.h"
#include "platform/kernel/KernelRefusals.h"

using namespace zorbalt::kernel;

namespace {

struct Waiter {
    int32 count;
};

struct Sem : WaitObject {
    // Guarded by mutex.
    std::string name;
    // Stays within 0 to INT32_MAX; 64 bits keep sums and differences made with it from
    // overflowing.
    int64 count = 0;
    // A list, because each waiter holds an iterator to its own entry while others join and leave.
    std::list<Waiter> line;
    // Set once, for callers that got their pointer from Find before the id was erased.
    bool deleted = false;
};

struct SemTable {
    std::mutex mutex;
    std::unordered_map<sem_id, std::shared_ptr<Sem>> sems;
    sem_id nextId = 1;
};

SemTable& Table() {
    static SemTable* table = new SemTable;
    return *table;
}

// The table's lock is dropped before the caller locks the semaphore, so a delete can come in
// between: acquire, release and count check deleted once they hold its mutex.
std::shared_ptr<Sem> Find(sem_id id) {
    if (id <= 0) return nullptr;
    SemTable& t = Table();
    std::lock_guard<std::mutex> g(t.mutex);
    auto it = t.sems.find(id);
    return it == t.sems.end() ? nullptr : it->second;
}

}  // namespace

sem_id create_sem(int32 count, const char* name) {
    if (count < 0) return B_BAD_VALUE;
    if (TakeRefusal(RefusedCalls().sems)) return B_NO_MORE_SEMS;
    auto sem = std::make_shared<Sem>();
    sem->count = count;
    sem->name = name ? std::string(name).substr(0, B_OS_NAME_LENGTH - 1) : "unnamed sem";
    SemTable& t = Table();
    std::lock_guard<std::mutex> g(t.mutex);
    // Ids are never reused; the last one given is INT32_MAX - 1.
    if (t.nextId == INT32_MAX) return B_NO_MORE_SEMS;
    sem_id id = t.nextId++;
    t.sems.emplace(id, sem);
    return id;
}

status_t delete_sem(sem_id id) {
    std::shared_ptr<Sem> sem;
    {
        SemTable& t = Table();
        std::lock_guard<std::mutex> g(t.mutex);
        auto it = t.sems.find(id);
        if (it == t.sems.end()) return B_BAD_SEM_ID;
        sem = std::move(it->second);
        t.sems.erase(it);
    }
    std::lock_guard<std::mutex> g(sem->mutex);
    sem->deleted = true;
    sem->cv.notify_all();
    return B_OK;
}

status_t acquire_sem(sem_id sem) { return acquire_sem_etc(sem, 1, 0, 0); }

status_t acquire_sem_etc(sem_id id, int32 count, uint32 flags, bigtime_t timeout) {
    if (count < 1) return B_BAD_VALUE;
    auto sem = Find(id);
    if (!sem) return B_BAD_SEM_ID;
    // Done before locking, so a suspended thread pauses without holding up the semaphore's other
    // users; a killed one gets B_INTERRUPTED even when the count is there.
    if (status_t s = Checkpoint(); s != B_OK) return s;
    std::unique_lock<std::mutex> lock(sem->mutex);
    if (sem->deleted) return B_BAD_SEM_ID;
    // With 3 free and a waiter asking for 5, a new request for 1 queues behind it although it
    // could be met.
    if (sem->line.empty() && sem->count >= count) {
        sem->count -= count;
        return B_OK;
    }
    Deadline deadline = MakeDeadline(flags, timeout);
    if (deadline.kind == Deadline::Kind::kNow) return B_WOULD_BLOCK;
    auto me = sem->line.insert(sem->line.end(), Waiter{count});
    status_t s = WaitFor(sem, lock, deadline, [&] {
        return sem->deleted || (me == sem->line.begin() && sem->count >= count);
    });
    bool wasFirst = me == sem->line.begin();
    // Leaves the line on a time-out or interruption too, and before the notify below, so that the
    // next waiter finds itself first.
    sem->line.erase(me);
    // The wait also ends with B_OK on deletion, so that case is told apart here, before any count
    // is taken.
    if (s == B_OK && sem->deleted) s = B_BAD_SEM_ID;
    if (s == B_OK) sem->count -= count;
    // The next in line may now be served (or may now be first).
    if (wasFirst && !sem->line.empty()) sem->cv.notify_all();
    return s;
}

status_t release_sem(sem_id sem) { return release_sem_etc(sem, 1, 0); }

status_t release_sem_etc(sem_id id, int32 count, uint32 /*flags*/) {
    if (count < 1) return B_BAD_VALUE;
    auto sem = Find(id);
    if (!sem) return B_BAD_SEM_ID;
    std::lock_guard<std::mutex> g(sem->mutex);
    if (sem->deleted) return B_BAD_SEM_ID;
    // At 2147483640, a release of 10 is over the limit of 2147483637 and is refused whole.
    if (sem->count > INT32_MAX - int64(count)) return B_BAD_VALUE;
    sem->count += count;
    // Wakes all, since only the first in line can go on and notify_one might pick another.
    if (!sem->line.empty()) sem->cv.notify_all();
    return B_OK;
}

status_t get_sem_count(sem_id id, int32* count) {
    if (!count) return B_BAD_VALUE;
    auto sem = Find(id);
    if (!sem) return B_BAD_SEM_ID;
    std::lock_guard<std::mutex> g(sem->mutex);
    if (sem->deleted) return B_BAD_SEM_ID;
    // As on the old platform, waiters show as a negative count.
    int64 waiting = 0;
    // With a count of 2 and waiters for 5 and 1, the caller gets -4.
    for (const Waiter& w : sem->line) waiting += w.count;
    *count = int32(std::max<int64>(INT32_MIN, sem->count - waiting));
    return B_OK;
}

status_t get_sem_info(sem_id id, sem_info* info) {
    if (!info) return B_BAD_VALUE;
    int32 count = 0;
    // Locks the same mutex itself, so it has to return before the lock below is taken.
    if (status_t s = get_sem_count(id, &count); s != B_OK) return s;
    auto sem = Find(id);
    if (!sem) return B_BAD_SEM_ID;
    std::lock_guard<std::mutex> g(sem->mutex);
    *info = sem_info{};
    info->sem = id;
    info->team = team_id(getpid());
    std::snprintf(info->name, sizeof info->name, "%s", sem->name.c_str());
    info->count = count;
    return B_OK;
}
