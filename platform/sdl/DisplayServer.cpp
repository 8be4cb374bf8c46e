#include "platform/sdl/DisplayServer.h"

#include <cstdio>
#include <cstdlib>
#include <future>

#include <SDL.h>
#include <unistd.h>

#include "platform/app/OutsideQuit.h"
#include "platform/app/PortMessage.h"
#include "platform/interface/AlertWindow.h"
#include "platform/kernel/Kernel.h"
#include "platform/kernel/ThreadTraits.h"
#include "platform/sdl/DesktopLink.h"
#include "platform/sdl/DisplayWindows.h"
#include "platform/sdl/InputRouter.h"
#include "platform/sdl/SdlLibrary.h"
#include "platform/sdl/WindowRetirement.h"

namespace zorbalt::platform::sdl {

// State only the server's thread touches.
struct DisplayServer::Loop {
    explicit Loop(PresentRecord& record) : windows(record), input(windows) {}
    DisplayWindows windows;
    InputRouter input;
};

DisplayServer::DisplayServer() : mWait(std::make_unique<DesktopWait>()) {}

DisplayServer& DisplayServer::Instance() {
    static DisplayServer* server = [] {
        auto* s = new DisplayServer;  // lives as long as the process
        std::atexit([] { DisplayServer::Instance().Stop(); });
        return s;
    }();
    return *server;
}

void DisplayServer::Begin() {
    std::lock_guard<std::mutex> guard(mMutex);
    BeginLocked();
}

void DisplayServer::WaitStarted() {
    std::unique_lock<std::mutex> lock(mMutex);
    mChanged.wait(lock, [this] { return mState != State::kStarting; });
}

bool DisplayServer::Start(std::string* reason) {
    std::unique_lock<std::mutex> lock(mMutex);
    BeginLocked();
    mChanged.wait(lock, [this] { return mState != State::kStarting; });
    if (mState == State::kRunning) return true;
    if (reason != nullptr) *reason = mState == State::kFailed ? mFailure : "the display has closed";
    return false;
}

void DisplayServer::BeginLocked() {
    if (mState != State::kIdle) return;
    mState = State::kStarting;
    mLoop = std::make_unique<Loop>(mPresented);
    mThread = std::thread([this] { Run(); });
}

void DisplayServer::Run() {
    kernel::NameThisThread("zorbalt-display");  // told apart in per-thread figures
    if (!StartVideo()) return;
    for (;;) {
        SDL_Event event;
        if (WaitForWork(event)) mLoop->input.HandleAll(event);
        mWakePending.store(false, std::memory_order_release);
        if (RunPass()) break;
    }
    mLoop->windows.CloseAll();
    DestroyRetiredWindows();
    QuitSubsystems(SDL_INIT_VIDEO);
    SDL_TLSCleanup();
}

bool DisplayServer::StartVideo() {
    // Ctrl+C stays the process's, not a desktop quit event.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Left unset, SDL backs a window surface with an OpenGL texture,
    // which without a GPU driver is a software OpenGL costing many
    // times the game; the plain surface goes to the X server as is.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // An alert over the game in full screen must not send it away.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    ChooseShowingVideoDrivers();
    const bool ok = InitSubsystems(SDL_INIT_VIDEO);
    std::lock_guard<std::mutex> guard(mMutex);
    if (!ok) {
        mFailure = SDL_GetError();
        if (mFailure.empty()) mFailure = "no video device";
        mState = State::kFailed;
        mChanged.notify_all();
        SDL_TLSCleanup();  // SDL keeps its error text per thread
        return false;
    }
    WatchDesktopConnection([] { DisplayServer::Instance().Lost(); });
    mWait->SetSdlEvent(SDL_RegisterEvents(1));
    mState = State::kRunning;
    mRunning.store(true, std::memory_order_release);
    mChanged.notify_all();
    return true;
}

// Without a window SDL cannot wait for events (it polls every millisecond),
// so the commands' own signal wakes the thread; with one, it waits on the
// desktop and on Wake's signal.
bool DisplayServer::WaitForWork(SDL_Event& event) {
    if (!mLoop->windows.Empty()) return mWait->Wait(event, mWakePending, mLoop->windows.HoldInputUntil());
    std::unique_lock<std::mutex> lock(mMutex);
    mWork.wait(lock, [this] {
        return !mCommands.empty() || mState != State::kRunning || mWakePending.load(std::memory_order_acquire);
    });
    lock.unlock();
    return SDL_PollEvent(&event) != 0;
}

bool DisplayServer::RunPass() {
    std::deque<std::function<void()>> commands;
    bool stopping = false;
    {
        std::lock_guard<std::mutex> guard(mMutex);
        ++mPassesBegun;
        commands.swap(mCommands);
        stopping = mState == State::kStopped;
    }
    for (auto& command : commands) command();
    mLoop->windows.PresentAll();
    {
        std::lock_guard<std::mutex> guard(mMutex);
        ++mPassesDone;
        mChanged.notify_all();
    }
    return stopping;
}

void DisplayServer::Stop() {
    std::thread thread;
    {
        std::unique_lock<std::mutex> lock(mMutex);
        if (mState == State::kIdle) {
            mState = State::kStopped;
            return;
        }
        // Started early and still reaching the desktop: the thread must not
        // be left inside SDL while the process ends.
        if (mThread.get_id() != std::this_thread::get_id()) {
            mChanged.wait(lock, [this] { return mState != State::kStarting; });
        }
        if (mState == State::kStarting) return;
        if (mState == State::kRunning) mState = State::kStopped;
        mRunning.store(false, std::memory_order_release);
        mWork.notify_all();
        if (mLost) {
            // The thread that noticed the loss keeps Xlib's display lock for
            // good, and the X libraries' own clean-up at exit would wait for
            // it: the game has quit by now, so end here with its status.
            std::fflush(nullptr);
            _exit(0);
        }
        // exit() called on the server's own thread cannot wait for it.
        if (mThread.get_id() == std::this_thread::get_id()) return;
        thread.swap(mThread);
    }
    if (thread.joinable()) {
        mWait->Signal();
        thread.join();
    }
}

void DisplayServer::Wake() {
    if (!mRunning.load(std::memory_order_acquire)) return;
    // Sequentially consistent, as DesktopWait::Signal needs.
    if (mWakePending.exchange(true)) return;
    mWait->Signal();
    // Taken so that the notice cannot fall between the thread's look at the
    // flag and its wait; the thread never waits for anything with it held.
    { std::lock_guard<std::mutex> guard(mMutex); }
    mWork.notify_all();
}

void DisplayServer::Post(std::function<void()> command) {
    {
        std::lock_guard<std::mutex> guard(mMutex);
        if (mState != State::kRunning) return;
        mCommands.push_back(std::move(command));
    }
    Wake();
}

bool DisplayServer::Call(std::function<void()> command) {
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    {
        std::lock_guard<std::mutex> guard(mMutex);
        if (mState != State::kRunning) return false;
        mCommands.push_back([command = std::move(command), done] {
            command();
            done->set_value();
        });
    }
    Wake();
    // The server may lose the desktop before it gets to the command, and
    // then never runs it.
    while (finished.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
        std::lock_guard<std::mutex> guard(mMutex);
        if (mLost) return false;
    }
    return true;
}

void DisplayServer::Lost() {
    {
        std::lock_guard<std::mutex> guard(mMutex);
        mLost = true;
        mState = State::kFailed;
        mFailure = "the display has closed";
        mRunning.store(false, std::memory_order_release);
        mChanged.notify_all();
    }
    std::fprintf(stderr, "%s: the display has closed; quitting\n", ProgramName());
    NoteDesktopGone();
    AlertWindow::DismissAll();
    RequestQuit();
}

bool DisplayServer::WaitPresented(bigtime_t timeout) {
    std::unique_lock<std::mutex> lock(mMutex);
    if (mState != State::kRunning) return true;
    const uint64 wanted = mPassesBegun + 1;
    lock.unlock();
    mWakePending.store(false, std::memory_order_release);
    Wake();
    lock.lock();
    return mChanged.wait_for(lock, std::chrono::microseconds(timeout), [&] {
        return mPassesDone >= wanted || mState != State::kRunning;
    });
}

int32 DisplayServer::OpenWindow(const WindowSetup& setup, std::shared_ptr<WindowCanvas> canvas,
                                std::shared_ptr<WindowPort> port, std::string* reason) {
    int32 id = 0;
    std::string failure = "the display has closed";
    Call([&] { id = mLoop->windows.Open(setup, canvas, port, *mWait, failure); });
    if (id == 0 && reason != nullptr) *reason = failure;
    return id;
}

void DisplayServer::CloseWindow(int32 id) {
    Post([this, id] {
        mLoop->input.Forget(id);
        mLoop->windows.Close(id);
    });
}

void DisplayServer::ShowWindow(int32 id, bool shown) {
    Post([this, id, shown] {
        DisplayWindow* entry = mLoop->windows.ById(id);
        if (entry != nullptr) mLoop->windows.Show(*entry, shown);
    });
}

void DisplayServer::ActivateWindow(int32 id) {
    Post([this, id] {
        DisplayWindow* entry = mLoop->windows.ById(id);
        if (entry != nullptr && entry->shown) mLoop->windows.Focus(*entry);
    });
}

int32 DisplayServer::ScaleOf(int32 id) {
    int32 scale = 1;
    Call([&] {
        DisplayWindow* entry = mLoop->windows.ById(id);
        if (entry != nullptr) scale = mLoop->windows.ScaleOf(*entry);
    });
    return scale;
}

bool DisplayServer::IsFullScreen(int32 id) {
    bool fullScreen = false;
    Call([&] {
        DisplayWindow* entry = mLoop->windows.ById(id);
        if (entry != nullptr) fullScreen = entry->fullScreen;
    });
    return fullScreen;
}

void DisplayServer::SwitchFullScreen(int32 id) {
    Call([&] {
        DisplayWindow* entry = mLoop->windows.ById(id);
        if (entry != nullptr && !entry->modal) mLoop->windows.SwitchFullScreen(*entry);
    });
}

bool DisplayServer::ReadPresented(int32 id, std::vector<uint32>& rgb, int32& width, int32& height) {
    bool read = false;
    Call([&] {
        DisplayWindow* entry = mLoop->windows.ById(id);
        if (entry != nullptr) read = mLoop->windows.ReadPresented(*entry, rgb, width, height);
    });
    return read;
}

std::string DisplayServer::PresentationOf(int32 id) {
    std::string name = "none";
    Call([&] {
        DisplayWindow* entry = mLoop->windows.ById(id);
        if (entry != nullptr) name = mLoop->windows.PresentationOf(*entry);
    });
    return name;
}

DesktopWaitCounts DisplayServer::WaitCounts() const { return mWait->Counts(); }

}  // namespace zorbalt::platform::sdl
