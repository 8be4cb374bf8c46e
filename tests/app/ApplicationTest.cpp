/*
 * Checks how BApplication starts, handles messages, quits along with its windows and finds its own
 * program file. TestApp and FakeWindow add a line to one Shared trace from whichever thread calls
 * them, and most tests compare the whole trace, so a missing, extra or misplaced callback fails.
 * Shared is declared before the application in each test because windows may still write to it
 * while the application is being destroyed. Run blocks the test's thread, so a quit must already
 * be queued or come from another thread.
 */
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/app/AppDefs.h"
#include "platform/app/Application.h"
#include "platform/app/Message.h"
#include "platform/kernel/Kernel.h"
#include "platform/testing/ProgramPathOverride.h"

namespace {

using Trace = std::vector<std::string>;

// Windows run on their own threads, so both methods take the mutex, and Get hands out a copy that
// stays stable while others go on adding.
struct Shared {
    std::mutex mutex;
    Trace trace;
    void Add(std::string s) {
        std::lock_guard<std::mutex> g(mutex);
        trace.push_back(std::move(s));
    }
    Trace Get() {
        std::lock_guard<std::mutex> g(mutex);
        return trace;
    }
};

// A stand-in for a window: a looper that registers with the application and
// refuses its first quit request by posting a new one to the application,
// as the game's window does.
class FakeWindow : public BLooper {
public:
    // Registers through be_app, so a TestApp must exist before any window is made.
    FakeWindow(Shared* s, bool forward) : BLooper("fake window"), mShared(s), mForward(forward) {
        be_app->RegisterWindow(this);
    }
    ~FakeWindow() override {
        mShared->Add("window deleted");
        // be_app is null once the application has been destroyed, so the test guards a window that
        // ends after it.
        if (be_app) be_app->UnregisterWindow(this);
    }
    // With mForward set, the first request is traced as "1", passed to the application and
    // refused; the next is traced as "0" and accepted.
    bool QuitRequested() override {
        mShared->Add(std::string("window QuitRequested ") + (mForward ? "1" : "0") +
                     (IsLocked() ? " locked" : " unlocked"));
        if (mForward) {
            be_app->PostMessage(B_QUIT_REQUESTED);
            // Cleared so that the refusal happens once. Otherwise each quit of the application
            // would be refused and post another, without end.
            mForward = false;
            return false;
        }
        return true;
    }

private:
    Shared* mShared;
    bool mForward;
};

class TestApp : public BApplication {
public:
    explicit TestApp(Shared* s) : BApplication("application/x-test"), mShared(s) {}
    void ReadyToRun() override { mShared->Add("ReadyToRun"); }
    void AboutRequested() override { mShared->Add("AboutRequested"); }
    void MessageReceived(BMessage* m) override {
        if (m->what == FourCC("cEnd")) {
            mShared->Add("cEnd " + std::to_string(m->FindInt32("nerd")) + " " +
                         std::to_string(m->FindInt32("shoot")));
            return;
        }
        if (m->what == FourCC("oops")) {
            mShared->Add("oops");
            return;
        }
        BApplication::MessageReceived(m);
    }
    bool QuitRequested() override {
        mShared->Add("app QuitRequested");
        EXPECT_EQ(find_thread(nullptr), Thread());
        // The base class is what asks the windows, so the application's trace line comes before
        // theirs.
        return BApplication::QuitRequested();
    }

private:
    Shared* mShared;
};

TEST(Application, RunCallsReadyToRunThenHandlesQueuedMessagesAndReturnsAfterQuit) {
    Shared s;
    TestApp app(&s);
    EXPECT_EQ(be_app, &app);
    EXPECT_STREQ(app.Signature(), "application/x-test");
    BMessage end(FourCC("cEnd"));
    end.AddInt32("nerd", 0);
    end.AddInt32("shoot", 312);
    app.PostMessage(&end);
    app.PostMessage(FourCC("cEnd"));  // no fields: reads as 0
    app.PostMessage(B_ABOUT_REQUESTED);
    app.PostMessage(B_QUIT_REQUESTED);
    app.PostMessage(FourCC("oops"));  // after the quit: never handled
    thread_id self = find_thread(nullptr);
    // Run returns the caller's own thread id: the application's loop runs on the calling thread,
    // unlike a window's.
    EXPECT_EQ(app.Run(), self);
    EXPECT_EQ(s.Get(), (Trace{"ReadyToRun", "cEnd 0 312", "cEnd 0 0", "AboutRequested",
                              "app QuitRequested"}));
}

TEST(Application, AnotherThreadsPostsArriveWhileItRuns) {
    Shared s;
    TestApp app(&s);
    // These posts may land before or after Run begins; the expected trace is the same either way.
    // The quit is posted last from the same thread, so the three messages are handled before it.
    std::thread engine([&] {
        for (int i = 0; i < 3; ++i) {
            BMessage m(FourCC("cEnd"));
            m.AddInt32("nerd", i);
            app.PostMessage(&m);
        }
        app.PostMessage(B_QUIT_REQUESTED);
    });
    app.Run();
    engine.join();
    EXPECT_EQ(s.Get(), (Trace{"ReadyToRun", "cEnd 0 0", "cEnd 1 0", "cEnd 2 0",
                              "app QuitRequested"}));
}

TEST(Application, QuitAsksEachWindowWhichRefusesOnceAndThenCloses) {
    Shared s;
    TestApp app(&s);
    auto* window = new FakeWindow(&s, true);
    window->Run();
    EXPECT_EQ(app.CountWindows(), 1);
    EXPECT_EQ(app.WindowAt(0), window);
    EXPECT_EQ(app.WindowAt(1), nullptr);
    app.PostMessage(B_QUIT_REQUESTED);
    app.Run();
    // The first quit meets the window's refusal, which posts the second quit; that one finds
    // mForward false, so the window agrees and is deleted before Run returns.
    EXPECT_EQ(s.Get(), (Trace{"ReadyToRun", "app QuitRequested", "window QuitRequested 1 locked",
                              "app QuitRequested", "window QuitRequested 0 locked",
                              "window deleted"}));
    EXPECT_EQ(app.CountWindows(), 0);
}

TEST(Application, WindowCloseRequestRunsTheApplicationsQuitOnce) {
    Shared s;
    TestApp app(&s);
    auto* window = new FakeWindow(&s, true);
    window->Run();
    // The window's thread handles this while the application is not yet running; the quit it
    // forwards waits in the application's queue.
    window->PostMessage(B_QUIT_REQUESTED);  // the close box
    // Let the window refuse first, so that the trace has one order.
    for (int i = 0; i < 5000 && s.Get().empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    app.Run();
    Trace t = s.Get();
    // One "app QuitRequested" here, not two: the window spent its refusal before Run, so the
    // forwarded quit succeeds at once.
    EXPECT_EQ(t, (Trace{"window QuitRequested 1 locked", "ReadyToRun", "app QuitRequested",
                        "window QuitRequested 0 locked", "window deleted"}));
}

TEST(Application, DestructorQuitsWindowsStillOpen) {
    Shared s;
    {
        // The inner scope destroys the application before the trace is read, while s lives on for
        // the windows' last entries.
        TestApp app(&s);
        auto* window = new FakeWindow(&s, true);
        window->Run();
        auto* never = new FakeWindow(&s, true);
        (void)never;
    }
    // No "QuitRequested" lines: the destructor closes windows without asking, both the running one
    // and the one whose Run was never called.
    EXPECT_EQ(s.Get(), (Trace{"window deleted", "window deleted"}));
    EXPECT_EQ(be_app, nullptr);
}

TEST(Application, AppInfoNamesTheRunningProgramFile) {
    Shared s;
    TestApp app(&s);
    app_info info;
    ASSERT_EQ(app.GetAppInfo(&info), B_OK);
    EXPECT_STREQ(info.signature, "application/x-test");
    char link[4096] = {};
    // readlink adds no terminator, so the zeroed array and the size less one keep the path a valid
    // string.
    ASSERT_GT(readlink("/proc/self/exe", link, sizeof link - 1), 0);
    EXPECT_EQ(info.ref.path, std::string(link));
    zorbalt::platform::testing::SetProgramFilePath("/tmp/somewhere/zorbalt");
    ASSERT_EQ(app.GetAppInfo(&info), B_OK);
    EXPECT_EQ(info.ref.path, "/tmp/somewhere/zorbalt");
    // Null removes the override. It must not stay set, or later tests in this process would see
    // the false path.
    zorbalt::platform::testing::SetProgramFilePath(nullptr);
    ASSERT_EQ(app.GetAppInfo(&info), B_OK);
    EXPECT_EQ(info.ref.path, std::string(link));
    EXPECT_EQ(app.GetAppInfo(nullptr), B_BAD_VALUE);
}

}  // namespace
