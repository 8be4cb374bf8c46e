/*
 * Exercises BLooper with real threads: the order of messages, the recursive lock, the ways of
 * quitting and the routing to handlers. TestLooper and TestHandler note what they receive in a
 * Journal, which the test's thread reads after a bounded wait. Loopers are made with new and end
 * by deleting themselves, so a test must not touch the pointer after Quit, nor after an accepted
 * quit request. The Journal is declared first in each test that uses one because the looper's
 * destructor still writes to it. A running looper is locked before Quit is called on it.
 */
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/app/AppDefs.h"
#include "platform/app/Handler.h"
#include "platform/app/Looper.h"
#include "platform/app/Message.h"
#include "platform/kernel/Kernel.h"

namespace {

// What the test loopers saw. Outlives the loopers, which delete themselves.
struct Journal {
    // Guards the three vectors, which grow together: index n in each belongs to the same message.
    std::mutex mutex;
    std::vector<uint32> codes;
    std::vector<int32> values;
    std::vector<std::string> handlers;
    std::atomic<bool> deleted{false};
    // This flag and currentMatched start true and are only ever cleared, so one bad dispatch among
    // many is still seen at the end.
    std::atomic<bool> lockedWhileDispatching{true};
    std::atomic<bool> currentMatched{true};
    std::atomic<thread_id> dispatchThread{-1};
    std::atomic<thread_id> deleteThread{-1};

    size_t Count() {
        std::lock_guard<std::mutex> g(mutex);
        return codes.size();
    }
    // Polls up to 5000 times with a 1 ms sleep, so a lost message fails the test after some
    // seconds instead of hanging it. True means at least n messages, not exactly n.
    bool WaitFor(size_t n) {
        for (int i = 0; i < 5000; ++i) {
            if (Count() >= n) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
};

class TestLooper : public BLooper {
public:
    explicit TestLooper(Journal* j, bool agreeToQuit = true)
        : BLooper("test looper"), mJournal(j), mAgree(agreeToQuit) {}
    ~TestLooper() override {
        // Stored before deleted is set, so a test that sees deleted as true can rely on the thread
        // id.
        mJournal->deleteThread.store(find_thread(nullptr));
        mJournal->deleted.store(true);
    }
    // The checks come before the base class passes the message on, so once the Journal counts a
    // message, its dispatch thread and flags are already recorded.
    void DispatchMessage(BMessage* m, BHandler* h) override {
        if (!IsLocked()) mJournal->lockedWhileDispatching.store(false);
        if (CurrentMessage() != m) mJournal->currentMatched.store(false);
        mJournal->dispatchThread.store(find_thread(nullptr));
        BLooper::DispatchMessage(m, h);
    }
    void MessageReceived(BMessage* m) override { Note(m, "looper"); }
    bool QuitRequested() override { return mAgree; }
    void Note(BMessage* m, const char* who) {
        std::lock_guard<std::mutex> g(mJournal->mutex);
        mJournal->codes.push_back(m->what);
        // A message posted by its code alone has no "v" field and is noted as 0.
        mJournal->values.push_back(m->FindInt32("v"));
        mJournal->handlers.push_back(who);
    }

private:
    Journal* mJournal;
    bool mAgree;
};

class TestHandler : public BHandler {
public:
    TestHandler(TestLooper* l, const char* name) : BHandler(name), mLooper(l) {}
    void MessageReceived(BMessage* m) override { mLooper->Note(m, Name()); }

private:
    // Borrowed for Note only; the handler does not own the looper.
    TestLooper* mLooper;
};

bool WaitForFlag(const std::atomic<bool>& flag) {
    for (int i = 0; i < 5000 && !flag.load(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return flag.load();
}

TEST(Looper, DispatchesInPostingOrderOnItsOwnThreadUnderItsLock) {
    Journal j;
    auto* looper = new TestLooper(&j);
    // Posted before Run: they wait in the queue.
    for (int32 i = 0; i < 5; ++i) {
        BMessage m(100);
        m.AddInt32("v", i);
        ASSERT_EQ(looper->PostMessage(&m), B_OK);
    }
    thread_id t = looper->Run();
    ASSERT_GT(t, 0);
    EXPECT_EQ(looper->Thread(), t);
    // The looper is already running, so these are posted while it may still be working through the
    // first five. The values 0 to 49 must nevertheless arrive in one unbroken order.
    for (int32 i = 5; i < 50; ++i) {
        BMessage m(100);
        m.AddInt32("v", i);
        ASSERT_EQ(looper->PostMessage(&m), B_OK);
    }
    ASSERT_TRUE(j.WaitFor(50));
    {
        std::lock_guard<std::mutex> g(j.mutex);
        for (int32 i = 0; i < 50; ++i) EXPECT_EQ(j.values[size_t(i)], i);
    }
    EXPECT_TRUE(j.lockedWhileDispatching.load());
    EXPECT_TRUE(j.currentMatched.load());
    EXPECT_EQ(j.dispatchThread.load(), t);
    ASSERT_TRUE(looper->Lock());
    looper->Quit();
    EXPECT_TRUE(j.deleted.load());  // Quit from another thread waited for the end
    // The test's thread called Quit, but the looper was deleted on its own thread.
    EXPECT_EQ(j.deleteThread.load(), t);
}

TEST(Looper, KeepsEachPostersOrderAcrossThreads) {
    Journal j;
    auto* looper = new TestLooper(&j);
    looper->Run();
    constexpr int kThreads = 4, kEach = 40;
    std::vector<std::thread> posters;
    for (int p = 0; p < kThreads; ++p) {
        posters.emplace_back([looper, p] {
            for (int32 i = 0; i < kEach; ++i) {
                // The code carries the poster's number and "v" its sequence number, so each
                // poster's order can be checked apart from the others.
                BMessage m{uint32(p)};
                m.AddInt32("v", i);
                while (looper->PostMessage(&m) == B_WOULD_BLOCK) std::this_thread::yield();
            }
        });
    }
    for (auto& t : posters) t.join();
    ASSERT_TRUE(j.WaitFor(kThreads * kEach));
    {
        std::lock_guard<std::mutex> g(j.mutex);
        // next[p] is the value expected from poster p; how the posters interleave is left free.
        int32 next[kThreads] = {};
        for (size_t n = 0; n < j.codes.size(); ++n) {
            EXPECT_EQ(j.values[n], next[j.codes[n]]);
            // Set from the value seen, not counted up, so one gap is reported once: after 0, 1, 3
            // the failure is at 3, and 4 is expected next.
            next[j.codes[n]] = j.values[n] + 1;
        }
    }
    looper->Lock();
    looper->Quit();
}

TEST(Looper, AnotherThreadHoldingTheLockKeepsTheLooperWaiting) {
    Journal j;
    auto* looper = new TestLooper(&j);
    looper->Run();
    ASSERT_TRUE(looper->Lock());
    ASSERT_TRUE(looper->Lock());  // recursive
    EXPECT_TRUE(looper->IsLocked());
    looper->PostMessage(7);
    // Gives the looper time to dispatch wrongly. A slow machine could hide such a fault here but
    // not cause a false failure.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(j.Count(), 0u);
    looper->Unlock();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(j.Count(), 0u) << "one Unlock of two released the lock";
    looper->Unlock();
    EXPECT_FALSE(looper->IsLocked());
    ASSERT_TRUE(j.WaitFor(1));
    looper->Lock();
    looper->Quit();
}

TEST(Looper, LockWithTimeoutTimesOutWhileHeldElsewhere) {
    Journal j;
    auto* looper = new TestLooper(&j);
    looper->Run();
    std::atomic<bool> held{false}, release{false};
    // The lock is recursive for its owner, so only a different thread holding it can make the wait
    // below time out.
    std::thread holder([&] {
        looper->Lock();
        held.store(true);
        while (!release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        looper->Unlock();
    });
    ASSERT_TRUE(WaitForFlag(held));
    // The timeout is in microseconds: 10000 is 10 ms, and the later 1000000 is one second.
    EXPECT_EQ(looper->LockWithTimeout(10000), B_TIMED_OUT);
    // IsLocked answers for the calling thread, so it is false even though the holder has the lock
    // at this moment.
    EXPECT_FALSE(looper->IsLocked());
    release.store(true);
    holder.join();
    // A successful timed wait takes the lock, which is why Quit can follow without a separate
    // Lock.
    EXPECT_EQ(looper->LockWithTimeout(1000000), B_OK);
    looper->Quit();
}

TEST(Looper, QuitFromAnotherThreadReleasesANestedLockAndWaits) {
    Journal j;
    auto* looper = new TestLooper(&j);
    looper->Run();
    ASSERT_TRUE(looper->Lock());
    ASSERT_TRUE(looper->Lock());
    ASSERT_TRUE(looper->Lock());
    looper->Quit();  // must not deadlock on the three-deep lock
    // Read straight after Quit with no polling, which shows that Quit waited for the looper's end.
    EXPECT_TRUE(j.deleted.load());
}

TEST(Looper, QuitFromAnotherThreadDispatchesNothingMore) {
    // Repeated because the fault looked for is a race: a message slipping out between Quit's
    // release of the lock and the end of the loop.
    for (int round = 0; round < 20; ++round) {
        Journal j;
        auto* looper = new TestLooper(&j);
        looper->Run();
        ASSERT_TRUE(looper->Lock());
        // Posted while this thread holds the lock, so none can be dispatched before Quit discards
        // them.
        for (int i = 0; i < 10; ++i) looper->PostMessage(uint32(i));
        looper->Quit();
        EXPECT_TRUE(j.deleted.load());
        EXPECT_EQ(j.Count(), 0u) << "round " << round;
    }
}

TEST(Looper, QuitRequestedMessageAsksAndQuitsOnItsOwnThread) {
    Journal j;
    auto* looper = new TestLooper(&j);
    thread_id t = looper->Run();
    looper->PostMessage(B_QUIT_REQUESTED);
    // Nothing here calls Quit, so the end has to be polled for; the thread id was saved because
    // the looper deletes itself.
    ASSERT_TRUE(WaitForFlag(j.deleted));
    EXPECT_EQ(j.deleteThread.load(), t);
    EXPECT_EQ(wait_for_thread(t, nullptr), B_OK);
}

TEST(Looper, RefusedQuitRequestKeepsItRunning) {
    Journal j;
    auto* looper = new TestLooper(&j, false);
    looper->Run();
    looper->PostMessage(B_QUIT_REQUESTED);
    // Queued behind the refused request, so its arrival proves that the loop went on.
    looper->PostMessage(5);
    ASSERT_TRUE(j.WaitFor(1));
    EXPECT_FALSE(j.deleted.load());
    looper->Lock();
    // Quit does not ask: the looper is deleted although its QuitRequested returns false.
    looper->Quit();
    EXPECT_TRUE(j.deleted.load());
}

TEST(Looper, NeverRunLooperIsDeletedByQuit) {
    Journal j;
    auto* looper = new TestLooper(&j);
    looper->PostMessage(1);
    // With Run never called there is no thread to end, so Quit needs no lock here and the queued
    // message is simply dropped.
    looper->Quit();
    EXPECT_TRUE(j.deleted.load());
}

TEST(Looper, MessagesForAHandlerGoToItsMessageReceived) {
    Journal j;
    auto* looper = new TestLooper(&j);
    // Both handlers live on the stack, so the looper must unlink them at its end and not delete
    // them.
    TestHandler view(looper, "view");
    TestHandler stranger(looper, "stranger");
    looper->AddHandler(&view);
    EXPECT_EQ(view.Looper(), looper);
    looper->Run();
    BMessage m(42);
    EXPECT_EQ(looper->PostMessage(&m, &view), B_OK);
    EXPECT_EQ(looper->PostMessage(&m), B_OK);
    // The stranger was never added to this looper, so the post is refused at once and only three
    // of the four posts arrive.
    EXPECT_EQ(looper->PostMessage(&m, &stranger), B_MISMATCHED_VALUES);
    EXPECT_EQ(looper->PostMessage(&m, looper), B_OK);
    ASSERT_TRUE(j.WaitFor(3));
    {
        std::lock_guard<std::mutex> g(j.mutex);
        EXPECT_EQ(j.handlers, (std::vector<std::string>{"view", "looper", "looper"}));
    }
    // The looper is running, so its handlers are changed only under its lock.
    looper->Lock();
    EXPECT_TRUE(looper->RemoveHandler(&view));
    EXPECT_EQ(view.Looper(), nullptr);
    EXPECT_FALSE(looper->RemoveHandler(&view));
    // Added again so that Quit has a handler to unlink.
    looper->AddHandler(&view);
    looper->Quit();
    EXPECT_EQ(view.Looper(), nullptr);  // the looper's end unlinked it
}

TEST(Looper, AMessageForAHandlerThatLeftIsDropped) {
    Journal j;
    auto* looper = new TestLooper(&j);
    auto* view = new TestHandler(looper, "view");
    looper->AddHandler(view);
    // Locked before Run so that the new thread cannot dispatch the first message until the handler
    // has been deleted.
    looper->Lock();
    looper->Run();
    BMessage m(1);
    looper->PostMessage(&m, view);
    delete view;  // leaves the looper
    looper->PostMessage(2);
    looper->Unlock();
    ASSERT_TRUE(j.WaitFor(1));
    // Leaves time for the first message to turn up wrongly before the codes are compared.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    {
        std::lock_guard<std::mutex> g(j.mutex);
        EXPECT_EQ(j.codes, (std::vector<uint32>{2}));
    }
    looper->Lock();
    looper->Quit();
}

TEST(Looper, AFullQueueRefusesPostsWithoutWaiting) {
    Journal j;
    // The last argument is the queue's capacity. The looper is never run, so nothing drains the
    // queue: three posts fill it and the fourth must fail.
    auto* looper = new BLooper("small", B_NORMAL_PRIORITY, 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(looper->PostMessage(uint32(i)), B_OK);
    bigtime_t start = system_time();
    EXPECT_EQ(looper->PostMessage(9u), B_WOULD_BLOCK);
    // Half a second is a generous bound: it only has to tell an immediate refusal from a wait.
    EXPECT_LT(system_time() - start, 500000);
    looper->Quit();
}

}  // namespace
