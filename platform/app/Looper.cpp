// BLooper: a FIFO queue, a recursive lock and a loop that dispatches under it.
//
// Threads that share a looper's State: its own thread (the loop, the
// dispatch, its deletion) and any thread that posts, locks or quits it. The
// State is held by shared_ptr, so that Quit() from another thread can still
// wait on it while the looper deletes itself.

#include "platform/app/Looper.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/app/AppDefs.h"
#include "platform/app/Message.h"
#include "platform/kernel/Kernel.h"

namespace {

struct Posted {
    std::unique_ptr<BMessage> message;
    BHandler* handler;  // null: the looper itself
};

}  // namespace

struct BLooper::State {
    std::string name;
    int32 priority = B_NORMAL_PRIORITY;
    size_t capacity = 200;

    // The recursive lock. Guarded by lockMutex.
    std::mutex lockMutex;
    std::condition_variable lockCv;
    std::thread::id owner;
    int32 depth = 0;
    bool dead = false;  // the looper object is gone; Lock fails

    // The queue. Guarded by queueMutex.
    std::mutex queueMutex;
    std::condition_variable queueCv;
    std::deque<Posted> queue;
    bool quitting = false;

    // Set before the loop starts, by Run or AdoptCallingThread.
    std::atomic<thread_id> thread{-1};
    std::atomic<bool> started{false};
    // The loop runs on a thread of its own (Run) and deletes the looper.
    bool ownThread = false;
    // Deleted by someone else while its loop ran: its thread must not delete.
    std::atomic<bool> deletedElsewhere{false};

    // Written by the looper thread under the looper lock.
    BMessage* current = nullptr;

    std::mutex handlersMutex;
    std::vector<BHandler*> handlers;

    bool Quitting() {
        std::lock_guard<std::mutex> g(queueMutex);
        return quitting;
    }

    // Gives the lock up whatever its depth; the caller must hold it.
    void ReleaseFully() {
        std::lock_guard<std::mutex> g(lockMutex);
        if (owner != std::this_thread::get_id()) return;
        depth = 0;
        owner = std::thread::id();
        lockCv.notify_all();
    }

    bool Belongs(BLooper* looper, BHandler* handler) {
        if (handler == looper) return true;
        std::lock_guard<std::mutex> g(handlersMutex);
        return std::find(handlers.begin(), handlers.end(), handler) != handlers.end();
    }

    static void Loop(BLooper* looper, const std::shared_ptr<State>& st) {
        for (;;) {
            Posted posted;
            {
                std::unique_lock<std::mutex> q(st->queueMutex);
                st->queueCv.wait(q, [&] { return st->quitting || !st->queue.empty(); });
                if (st->quitting) return;
                posted = std::move(st->queue.front());
                st->queue.pop_front();
            }
            looper->Lock();
            if (st->Quitting()) {
                looper->Unlock();
                return;
            }
            BHandler* handler = posted.handler ? posted.handler : looper;
            if (st->Belongs(looper, handler)) {
                st->current = posted.message.get();
                looper->DispatchMessage(posted.message.get(), handler);
                st->current = nullptr;
            }
            looper->Unlock();
        }
    }

    static int32 Entry(void* data) {
        auto* looper = static_cast<BLooper*>(data);
        std::shared_ptr<State> st = looper->mState;
        Loop(looper, st);
        if (!st->deletedElsewhere.load()) {
            looper->Lock();
            delete looper;
            // The lock outlives the looper in the State; let it go so that
            // anyone still waiting for it wakes and sees the looper dead.
            st->ReleaseFully();
        }
        return B_OK;
    }
};

BLooper::BLooper(const char* name, int32 priority, int32 portCapacity)
    : BHandler(name), mState(std::make_shared<State>()) {
    mState->name = name ? name : "looper";
    mState->priority = priority;
    mState->capacity = portCapacity > 0 ? size_t(portCapacity) : 200;
    mLooper = this;
}

BLooper::~BLooper() {
    std::shared_ptr<State> st = mState;
    if (st->started.load() && st->ownThread && find_thread(nullptr) != st->thread.load()) {
        // Deleted from outside while its loop may still run: not how the old
        // platform allowed it, but stop the loop and wait rather than crash.
        st->deletedElsewhere.store(true);
        StopLoop();
        if (IsLocked()) st->ReleaseFully();
        wait_for_thread(st->thread.load(), nullptr);
    }
    {
        std::lock_guard<std::mutex> g(st->lockMutex);
        st->dead = true;
        st->lockCv.notify_all();
    }
    {
        std::lock_guard<std::mutex> g(st->handlersMutex);
        for (BHandler* h : st->handlers) h->mLooper = nullptr;
        st->handlers.clear();
    }
    mLooper = nullptr;
    std::deque<Posted> dropped;
    {
        std::lock_guard<std::mutex> g(st->queueMutex);
        dropped.swap(st->queue);
        st->quitting = true;
    }
}

thread_id BLooper::Run() {
    State& st = *mState;
    if (st.started.load()) return B_BAD_VALUE;
    thread_id t = spawn_thread(State::Entry, st.name.c_str(), st.priority, this);
    if (t < 0) return t;
    st.ownThread = true;
    st.thread.store(t);
    st.started.store(true);
    status_t s = resume_thread(t);
    if (s != B_OK) {
        st.started.store(false);
        st.thread.store(-1);
        return s;
    }
    return t;
}

void BLooper::Quit() {
    std::shared_ptr<State> st = mState;
    if (!st->started.load()) {
        // Never run: nothing else uses it.
        delete this;
        return;
    }
    thread_id loopThread = st->thread.load();
    if (find_thread(nullptr) == loopThread) {
        StopLoop();  // the loop ends after this message, then deletes us
        return;
    }
    // Stop first, then let the lock go: the loop, once it has the lock,
    // sees the stop and dispatches nothing more.
    StopLoop();
    if (IsLocked()) st->ReleaseFully();
    if (st->ownThread) wait_for_thread(loopThread, nullptr);
}

bool BLooper::QuitRequested() { return true; }

void BLooper::DispatchMessage(BMessage* message, BHandler* handler) {
    if (!message) return;
    if (!handler) handler = this;
    if (message->what == B_QUIT_REQUESTED && handler == this) {
        if (QuitRequested()) Quit();
        return;
    }
    handler->MessageReceived(message);
}

status_t BLooper::PostMessage(uint32 what) {
    BMessage message(what);
    return PostMessage(&message);
}

status_t BLooper::PostMessage(BMessage* message, BHandler* handler) {
    if (!message) return B_BAD_VALUE;
    // Held to the end: once the message is in, the loop may take it and
    // delete the looper before this returns.
    const std::shared_ptr<State> keep = mState;
    State& st = *keep;
    if (handler && !st.Belongs(this, handler)) return B_MISMATCHED_VALUES;
    auto copy = std::make_unique<BMessage>(*message);
    {
        std::lock_guard<std::mutex> g(st.queueMutex);
        if (st.quitting) return B_BAD_VALUE;
        if (st.queue.size() >= st.capacity) return B_WOULD_BLOCK;
        st.queue.push_back(Posted{std::move(copy), handler == this ? nullptr : handler});
    }
    // Signalled with the queue let go: woken under it, the loop would only
    // block on the queue's mutex and be woken a second time.
    st.queueCv.notify_one();
    return B_OK;
}

bool BLooper::Lock() { return LockWithTimeout(B_INFINITE_TIMEOUT) == B_OK; }

void BLooper::Unlock() {
    State& st = *mState;
    std::lock_guard<std::mutex> g(st.lockMutex);
    if (st.owner != std::this_thread::get_id() || st.depth == 0) return;
    if (--st.depth == 0) {
        st.owner = std::thread::id();
        st.lockCv.notify_all();
    }
}

status_t BLooper::LockWithTimeout(bigtime_t timeout) {
    std::shared_ptr<State> st = mState;
    const std::thread::id me = std::this_thread::get_id();
    std::unique_lock<std::mutex> g(st->lockMutex);
    if (st->dead) return B_BAD_VALUE;
    if (st->owner == me) {
        ++st->depth;
        return B_OK;
    }
    auto free = [&] { return st->dead || st->depth == 0; };
    if (timeout == B_INFINITE_TIMEOUT || timeout > bigtime_t(1) << 50) {
        st->lockCv.wait(g, free);
    } else if (!st->lockCv.wait_for(g, std::chrono::microseconds(std::max<bigtime_t>(timeout, 0)),
                                    free)) {
        return B_TIMED_OUT;
    }
    if (st->dead) return B_BAD_VALUE;
    st->owner = me;
    st->depth = 1;
    return B_OK;
}

bool BLooper::IsLocked() const {
    State& st = *mState;
    std::lock_guard<std::mutex> g(st.lockMutex);
    return st.depth > 0 && st.owner == std::this_thread::get_id();
}

BMessage* BLooper::CurrentMessage() const { return mState->current; }

thread_id BLooper::Thread() const { return mState->thread.load(); }

void BLooper::AddHandler(BHandler* handler) {
    if (!handler || handler == this) return;
    if (handler->mLooper == this) return;
    if (handler->mLooper) handler->mLooper->RemoveHandler(handler);
    std::lock_guard<std::mutex> g(mState->handlersMutex);
    handler->mLooper = this;
    mState->handlers.push_back(handler);
}

bool BLooper::RemoveHandler(BHandler* handler) {
    if (!handler || handler == this) return false;
    std::lock_guard<std::mutex> g(mState->handlersMutex);
    auto& hs = mState->handlers;
    auto it = std::find(hs.begin(), hs.end(), handler);
    if (it == hs.end()) return false;
    hs.erase(it);
    handler->mLooper = nullptr;
    return true;
}

void BLooper::RunOnCallingThread() {
    AdoptCallingThread();
    State::Loop(this, mState);
}

void BLooper::StopLoop() {
    State& st = *mState;
    std::lock_guard<std::mutex> g(st.queueMutex);
    st.quitting = true;
    st.queueCv.notify_all();
}

void BLooper::AdoptCallingThread() {
    mState->thread.store(find_thread(nullptr));
    mState->started.store(true);
}
