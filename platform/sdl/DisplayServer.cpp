#include "platform/sdl/DisplayServer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <map>

#include <SDL.h>
#include <dlfcn.h>
#include <pthread.h>
#include <unistd.h>

#include "platform/app/AppDefs.h"
#include "platform/app/OutsideQuit.h"
#include "platform/interface/AlertWindow.h"
#include "platform/interface/InputMessages.h"
#include "platform/interface/SystemColorMap.h"
#include "platform/interface/WindowCanvas.h"
#include "platform/interface/WindowPort.h"
#include "platform/kernel/Kernel.h"
#include "platform/sdl/DesktopLink.h"
#include "platform/sdl/DesktopWait.h"
#include "platform/sdl/FullScreenSwitch.h"
#include "platform/sdl/InputHold.h"
#include "platform/sdl/KeyTranslation.h"
#include "platform/sdl/SdlLibrary.h"
#include "platform/sdl/WindowPresenter.h"
#include "platform/sdl/WindowRetirement.h"
#include "platform/settings/PortSettings.h"
#include "platform/storage/Screenshot.h"

namespace zorbalt::platform::sdl {

namespace {
constexpr int32 kTitleBarAllowance = 32;  // room the desktop's frame takes
constexpr int32 kPlayfieldHeight = 720;

int32 ButtonBit(uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return B_PRIMARY_MOUSE_BUTTON;
        case SDL_BUTTON_RIGHT: return B_SECONDARY_MOUSE_BUTTON;
        case SDL_BUTTON_MIDDLE: return B_TERTIARY_MOUSE_BUTTON;
        default: return 0;
    }
}

int32 ButtonsOf(uint32 sdlState) {
    int32 buttons = 0;
    if (sdlState & SDL_BUTTON_LMASK) buttons |= B_PRIMARY_MOUSE_BUTTON;
    if (sdlState & SDL_BUTTON_RMASK) buttons |= B_SECONDARY_MOUSE_BUTTON;
    if (sdlState & SDL_BUTTON_MMASK) buttons |= B_TERTIARY_MOUSE_BUTTON;
    return buttons;
}

// Xlib's default error handler ends the process. SDL's X11 code can send a
// request for a window that has just gone (a grab released on a window being
// destroyed); such an error is harmless and expected, so it passes silently,
// and any other is reported once and ignored. Looked up at run time because
// SDL loads Xlib itself. Set before SDL opens its connection: SDL chains to
// the handler it finds and puts that one back just before it closes the
// display, when the errors of the last requests (on windows just destroyed)
// arrive.
int IgnoreXError(void*, void* event) {
    struct ErrorEvent {  // the head of Xlib's XErrorEvent
        int type;
        void* display;
        unsigned long resourceId;
        unsigned long serial;
        unsigned char errorCode;
    };
    constexpr unsigned char kBadWindow = 3;
    if (event != nullptr && static_cast<const ErrorEvent*>(event)->errorCode == kBadWindow) return 0;
    static std::atomic<bool> told{false};
    if (!told.exchange(true)) std::fprintf(stderr, "Zorbalt: the X server refused a request; going on\n");
    return 0;
}

void KeepXErrorsNonFatal() {
    using Handler = int (*)(void*, void*);
    using SetHandler = Handler (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(RTLD_DEFAULT, "XSetErrorHandler"))) set(IgnoreXError);
}

// The port's own keys, handled here and never passed to the game.
bool IsFullScreenKey(const SDL_Keysym& key) {
    if (key.sym == SDLK_F11) return (key.mod & (KMOD_ALT | KMOD_CTRL | KMOD_GUI)) == 0;
    return (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) && (key.mod & KMOD_ALT) != 0 &&
           (key.mod & (KMOD_CTRL | KMOD_GUI)) == 0;
}

// A motion followed at once by another of the same window and buttons.
bool SupersededMotion(const SDL_Event& event) {
    if (event.type != SDL_MOUSEMOTION) return false;
    SDL_Event next;
    if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1) return false;
    return next.type == SDL_MOUSEMOTION && next.motion.windowID == event.motion.windowID &&
           next.motion.state == event.motion.state;
}

bool IsScreenshotKey(const SDL_Keysym& key) {
    return key.sym == SDLK_PRINTSCREEN || (key.sym == SDLK_F12 && (key.mod & (KMOD_ALT | KMOD_CTRL | KMOD_GUI)) == 0);
}
}  // namespace

struct DisplayServer::Entry {
    int32 id = 0;
    SDL_Window* window = nullptr;
    std::unique_ptr<WindowPresenter> presenter;
    std::unique_ptr<FullScreenSwitch> fullScreenSwitch;
    bool modal = false;
    bool shown = false;
    bool exposed = true;
    bool fullScreen = false;
    bool pointerInside = false;  // over the content, as opposed to the black around it
    int32 restoreFocus = 0;  // the window to give the keyboard back to
    std::shared_ptr<WindowCanvas> canvas;
    std::shared_ptr<WindowPort> port;
};

// State only the server's thread touches.
struct DisplayServer::Loop {
    explicit Loop(DisplayServer& owner) : server(owner) {}
    DisplayServer& server;
    std::map<int32, Entry> entries;
    int32 nextId = 1;
    int32 pressedId = 0;  // the window that took the press, while a button is held
    int32 buttons = 0;
    int32 focusId = 0;
    int32 lastActiveId = 0;  // the last plain window shown or focused
    // A printable key waits for its text from SDL's text input.
    bool keyPending = false;
    int32 pendingWindow = 0;
    SDL_Keysym pendingKeysym{};
    bool swallowText = false;
    InputHold inputHold;

    Entry* Find(uint32 sdlWindowId);
    Entry* ById(int32 id);
    bool Blocked(const Entry& entry);
    void PresentAll();
    void Present(Entry& entry);
    bigtime_t HoldInputUntil();
    void Handle(const SDL_Event& event);
    void HandleWindowEvent(const SDL_WindowEvent& event);
    void HandleKey(const SDL_KeyboardEvent& event);
    void FlushPendingKey();
    void PostKey(int32 windowId, const std::string& text, int32 key, uint32 modifiers);
    bool HandlePortKey(Entry& entry, const SDL_KeyboardEvent& event);
    void SwitchFullScreen(Entry& entry);
    void SaveScreenshot(Entry& entry);
    BPoint ContentPoint(Entry& entry, uint32 sdlWindowId, int32 x, int32 y);
    bool OverContent(Entry& entry, BPoint where);
    void Focus(Entry& entry);
    void Close(int32 id);
    void CloseAll();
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
    if (mState == State::kIdle) {
        mState = State::kStarting;
        mLoop = std::make_unique<Loop>(*this);
        mThread = std::thread([this] {
            pthread_setname_np(pthread_self(), "zorbalt-display");  // told apart in per-thread figures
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
            KeepXErrorsNonFatal();
            const bool ok = InitSubsystems(SDL_INIT_VIDEO);
            {
                std::lock_guard<std::mutex> guard(mMutex);
                if (!ok) {
                    mFailure = SDL_GetError();
                    if (mFailure.empty()) mFailure = "no video device";
                    mState = State::kFailed;
                    mChanged.notify_all();
                    SDL_TLSCleanup();  // SDL keeps its error text per thread
                    return;
                }
                WatchDesktopConnection([] { DisplayServer::Instance().Lost(); });
                mWait->SetSdlEvent(SDL_RegisterEvents(1));
                mState = State::kRunning;
                mRunning.store(true, std::memory_order_release);
                mChanged.notify_all();
            }
            for (;;) {
                // Asleep until there is work: without a window SDL cannot
                // wait for events (it polls every millisecond), so the
                // commands' own signal wakes the thread; with one, it waits
                // on the desktop and on Wake's signal.
                SDL_Event event;
                bool got = false;
                if (mLoop->entries.empty()) {
                    std::unique_lock<std::mutex> lock(mMutex);
                    mWork.wait(lock, [this] {
                        return !mCommands.empty() || mState != State::kRunning ||
                               mWakePending.load(std::memory_order_acquire);
                    });
                    lock.unlock();
                    got = SDL_PollEvent(&event) != 0;
                } else {
                    got = mWait->Wait(event, mWakePending, mLoop->HoldInputUntil());
                }
                if (got) {
                    // The wait's own poll read everything the desktop had
                    // sent; what comes meanwhile wakes the next wait, so the
                    // rest is taken without another pump.
                    do {
                        if (event.type == SDL_MOUSEMOTION) mLoop->inputHold.PointerMoved();
                        // Only the latest of a run of motions matters to anyone.
                        if (!SupersededMotion(event)) mLoop->Handle(event);
                    } while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1);
                }
                mWakePending.store(false, std::memory_order_release);
                std::deque<std::function<void()>> commands;
                bool stopping = false;
                {
                    std::lock_guard<std::mutex> guard(mMutex);
                    ++mPassesBegun;
                    commands.swap(mCommands);
                    stopping = mState == State::kStopped;
                }
                for (auto& command : commands) command();
                const uint64 presented = mPresents.load(std::memory_order_relaxed);
                const bigtime_t passTime = system_time();
                mLoop->PresentAll();
                if (mPresents.load(std::memory_order_relaxed) != presented) mLoop->inputHold.Presented(passTime);
                {
                    std::lock_guard<std::mutex> guard(mMutex);
                    ++mPassesDone;
                    mChanged.notify_all();
                }
                if (stopping) break;
            }
            mLoop->CloseAll();
            DestroyRetiredWindows();
            QuitSubsystems(SDL_INIT_VIDEO);
            SDL_TLSCleanup();
        });
    }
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
    std::fprintf(stderr, "Zorbalt: the display has closed; quitting\n");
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
    Call([&] {
        Loop& loop = *mLoop;
        const int32 width = canvas->Width(), height = canvas->Height();
        SDL_DisplayMode mode{};
        SDL_Rect usable{0, 0, width, height};
        int32 scale = 1;
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
            scale = std::max<int32>(1, int32(std::lround(double(mode.h) / kPlayfieldHeight)));
            if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{0, 0, mode.w, mode.h};
            while (scale > 1 && (width * scale > usable.w ||
                                 height * scale + kTitleBarAllowance > usable.h)) {
                --scale;
            }
        }
        // The player's choices apply to the game's windows, never to alerts.
        uint32 flags = SDL_WINDOW_HIDDEN;
        bool fullScreen = false;
        if (!setup.modal) {
            const int32 chosen = portSettings().scale.load(std::memory_order_relaxed);
            if (chosen >= 1 && chosen <= 8) scale = chosen;
            fullScreen = portSettings().fullScreen.load(std::memory_order_relaxed);
            if (fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        }
        int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
        if (!setup.centered) {
            x = std::clamp<int>(usable.x + setup.left * scale, usable.x,
                                std::max<int>(usable.x, usable.x + usable.w - width * scale));
            y = std::clamp<int>(usable.y + setup.top * scale, usable.y,
                                std::max<int>(usable.y, usable.y + usable.h - height * scale));
        }
        Entry entry;
        entry.modal = setup.modal;
        entry.fullScreen = fullScreen;
        entry.canvas = canvas;
        entry.port = port;
        entry.window = SDL_CreateWindow(setup.title.c_str(), x, y, width * scale, height * scale, flags);
        if (entry.window == nullptr) {
            failure = SDL_GetError();
            return;
        }
        mWait->Attach(entry.window);
        entry.presenter = std::make_unique<WindowPresenter>(entry.window, width, height);
        entry.fullScreenSwitch = std::make_unique<FullScreenSwitch>(SDL_Rect{x, y, width * scale, height * scale});
        entry.id = id = loop.nextId++;
        loop.entries.emplace(id, std::move(entry));
    });
    if (id == 0 && reason != nullptr) *reason = failure;
    return id;
}

void DisplayServer::CloseWindow(int32 id) {
    Post([this, id] { mLoop->Close(id); });
}

void DisplayServer::ShowWindow(int32 id, bool shown) {
    Post([this, id, shown] {
        Loop& loop = *mLoop;
        Entry* entry = loop.ById(id);
        if (entry == nullptr || entry->shown == shown) return;
        entry->shown = shown;
        if (!shown) {
            SDL_HideWindow(entry->window);
            Entry* back = entry->modal ? loop.ById(entry->restoreFocus) : nullptr;
            if (back != nullptr && back->shown) loop.Focus(*back);
            return;
        }
        // Without a window manager focus may follow the pointer and never be
        // reported; then the keyboard goes back to the last window shown.
        if (entry->modal) {
            entry->restoreFocus = loop.focusId != 0 ? loop.focusId : loop.lastActiveId;
            // Kept above the window it belongs to, in full screen too.
            Entry* parent = loop.ById(entry->restoreFocus);
            if (parent != nullptr && !parent->modal) SDL_SetWindowModalFor(entry->window, parent->window);
        }
        if (!entry->modal) loop.lastActiveId = entry->id;
        entry->exposed = true;
        SDL_ShowWindow(entry->window);
        if (entry->fullScreen) {
            entry->fullScreenSwitch->Settle(entry->window, true);
            entry->presenter->Reset();
        }
        loop.Present(*entry);
        if (entry->modal) loop.Focus(*entry);
    });
}

void DisplayServer::ActivateWindow(int32 id) {
    Post([this, id] {
        Entry* entry = mLoop->ById(id);
        if (entry != nullptr && entry->shown) mLoop->Focus(*entry);
    });
}

void DisplayServer::SetTitle(int32 id, const std::string& title) {
    Post([this, id, title] {
        Entry* entry = mLoop->ById(id);
        if (entry != nullptr) SDL_SetWindowTitle(entry->window, title.c_str());
    });
}

int32 DisplayServer::ScaleOf(int32 id) {
    int32 scale = 1;
    Call([&] {
        Entry* entry = mLoop->ById(id);
        if (entry != nullptr) scale = entry->presenter->Placement().scale;
    });
    return scale;
}

bool DisplayServer::IsFullScreen(int32 id) {
    bool fullScreen = false;
    Call([&] {
        Entry* entry = mLoop->ById(id);
        if (entry != nullptr) fullScreen = entry->fullScreen;
    });
    return fullScreen;
}

void DisplayServer::SwitchFullScreen(int32 id) {
    Call([&] {
        Entry* entry = mLoop->ById(id);
        if (entry != nullptr && !entry->modal) mLoop->SwitchFullScreen(*entry);
    });
}

bool DisplayServer::ReadPresented(int32 id, std::vector<uint32>& rgb, int32& width, int32& height) {
    bool read = false;
    Call([&] {
        Entry* entry = mLoop->ById(id);
        if (entry != nullptr) read = entry->presenter->ReadBack(rgb, width, height);
    });
    return read;
}

// ---- the server thread ----

DisplayServer::Entry* DisplayServer::Loop::ById(int32 id) {
    auto it = entries.find(id);
    return it == entries.end() ? nullptr : &it->second;
}

DisplayServer::Entry* DisplayServer::Loop::Find(uint32 sdlWindowId) {
    for (auto& [id, entry] : entries) {
        if (SDL_GetWindowID(entry.window) == sdlWindowId) return &entry;
    }
    return nullptr;
}

bool DisplayServer::Loop::Blocked(const Entry& entry) {
    if (entry.modal) return false;
    for (auto& [id, other] : entries) {
        if (other.modal && other.shown) {
            Focus(other);
            return true;
        }
    }
    return false;
}

void DisplayServer::Loop::Focus(Entry& entry) {
    SDL_RaiseWindow(entry.window);
    SDL_SetWindowInputFocus(entry.window);  // without a window manager raising is not enough
    focusId = entry.id;
}

void DisplayServer::Loop::Close(int32 id) {
    auto it = entries.find(id);
    if (it == entries.end()) return;
    Entry& entry = it->second;
    const int32 restore = entry.modal ? entry.restoreFocus : 0;
    RetireWindow(entry.window);
    if (pressedId == id) pressedId = 0;
    if (focusId == id) focusId = 0;
    if (lastActiveId == id) lastActiveId = 0;
    if (keyPending && pendingWindow == id) keyPending = false;
    entries.erase(it);
    Entry* back = ById(restore);
    if (back != nullptr && back->shown) Focus(*back);
}

void DisplayServer::Loop::CloseAll() {
    while (!entries.empty()) Close(entries.begin()->first);
}

// Only for the game's window alone, at its pace: a menu over it or an alert
// follows the pointer as it moves.
bigtime_t DisplayServer::Loop::HoldInputUntil() {
    const bigtime_t until = inputHold.Until(system_time());
    if (until == 0) return 0;
    int shown = 0;
    bool menu = false;
    for (auto& [id, entry] : entries) {
        if (!entry.shown) continue;
        ++shown;
        std::lock_guard<std::mutex> guard(entry.canvas->Mutex());
        menu = menu || entry.canvas->OverlayShown();
    }
    if (shown != 1 || menu) {
        inputHold.Forget();
        return 0;
    }
    return until;
}

void DisplayServer::Loop::PresentAll() {
    for (auto& [id, entry] : entries) Present(entry);
}

// Nothing is converted or sent for a window nobody sees; its canvas stays
// marked changed, so it is shown as it is now when it comes back.
void DisplayServer::Loop::Present(Entry& entry) {
    WindowCanvas& canvas = *entry.canvas;
    if (!entry.shown || canvas.Held()) return;
    if ((SDL_GetWindowFlags(entry.window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0) return;
    if (!canvas.TakeDirty() && !entry.exposed) return;
    const bigtime_t start = system_time();
    if (!entry.presenter->Present(canvas, entry.exposed)) return;
    entry.exposed = false;
    server.mLastPresent.store(system_time() - start, std::memory_order_release);
    server.mPresents.fetch_add(1, std::memory_order_acq_rel);
}

BPoint DisplayServer::Loop::ContentPoint(Entry& entry, uint32 sdlWindowId, int32 x, int32 y) {
    if (SDL_GetWindowID(entry.window) != sdlWindowId) {
        // The event was reported against another window (or none): measure
        // from this one's position on the desktop.
        int gx = 0, gy = 0, wx = 0, wy = 0;
        SDL_GetGlobalMouseState(&gx, &gy);
        SDL_GetWindowPosition(entry.window, &wx, &wy);
        x = gx - wx;
        y = gy - wy;
    }
    return entry.presenter->Placement().ToContent(x, y);
}

bool DisplayServer::Loop::OverContent(Entry& entry, BPoint where) {
    return where.x >= 0 && where.y >= 0 && where.x < float(entry.presenter->Width()) &&
           where.y < float(entry.presenter->Height());
}

void DisplayServer::Loop::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_WINDOWEVENT:
            HandleWindowEvent(event.window);
            break;
        case SDL_MOUSEMOTION: {
            const int32 held = ButtonsOf(event.motion.state);
            Entry* entry = held != 0 && pressedId != 0 ? ById(pressedId) : Find(event.motion.windowID);
            if (entry == nullptr) break;
            const BPoint where = ContentPoint(*entry, event.motion.windowID, event.motion.x, event.motion.y);
            // In full screen the black around the content is outside the
            // window as the game knows it.
            const bool inside = OverContent(*entry, where);
            if (!inside && held == 0) {
                if (entry->pointerInside) entry->port->Post(kWindowMouseLeft);
                entry->pointerInside = false;
                break;
            }
            entry->pointerInside = inside;
            BMessage message = MakeMouseMessage(B_MOUSE_MOVED, where, held, ModifiersOf(SDL_GetModState()));
            entry->port->Post(&message);
            break;
        }
        case SDL_MOUSEBUTTONDOWN: {
            Entry* entry = Find(event.button.windowID);
            if (entry == nullptr || Blocked(*entry)) break;
            const BPoint where = ContentPoint(*entry, event.button.windowID, event.button.x, event.button.y);
            if (!OverContent(*entry, where)) break;
            FlushPendingKey();
            pressedId = entry->id;
            buttons |= ButtonBit(event.button.button);
            BMessage message = MakeMouseMessage(B_MOUSE_DOWN, where, buttons, ModifiersOf(SDL_GetModState()),
                                                event.button.clicks);
            entry->port->Post(&message);
            break;
        }
        case SDL_MOUSEBUTTONUP: {
            // The release goes to the window that took the press, wherever
            // the pointer is now; the event's own window id may name another.
            buttons &= ~ButtonBit(event.button.button);
            Entry* entry = pressedId != 0 ? ById(pressedId) : Find(event.button.windowID);
            if (buttons == 0) pressedId = 0;
            if (entry == nullptr) break;
            BMessage message = MakeMouseMessage(B_MOUSE_UP,
                                                ContentPoint(*entry, event.button.windowID, event.button.x, event.button.y),
                                                buttons, ModifiersOf(SDL_GetModState()));
            entry->port->Post(&message);
            break;
        }
        case SDL_KEYDOWN:
            HandleKey(event.key);
            break;
        case SDL_KEYUP:
            if (keyPending && event.key.keysym.scancode == pendingKeysym.scancode) FlushPendingKey();
            break;
        case SDL_TEXTINPUT: {
            if (swallowText) {
                swallowText = false;
                break;
            }
            Entry* entry = Find(event.text.windowID);
            int32 key = 0;
            uint32 modifiers = ModifiersOf(SDL_GetModState());
            int32 target = entry != nullptr ? entry->id : 0;
            if (keyPending) {
                key = ScanCodeOf(pendingKeysym.scancode);
                modifiers = ModifiersOf(pendingKeysym.mod);
                target = pendingWindow;
                keyPending = false;
            }
            PostKey(target, event.text.text, key, modifiers);
            break;
        }
        default:
            break;
    }
}

void DisplayServer::Loop::HandleWindowEvent(const SDL_WindowEvent& event) {
    Entry* entry = Find(event.windowID);
    if (entry == nullptr) return;
    switch (event.event) {
        case SDL_WINDOWEVENT_CLOSE:
            entry->port->Post(B_QUIT_REQUESTED);
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
            entry->exposed = true;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            entry->presenter->Reset();
            entry->exposed = true;
            break;
        case SDL_WINDOWEVENT_ENTER:
            entry->pointerInside = true;
            break;
        case SDL_WINDOWEVENT_LEAVE:
            entry->pointerInside = false;
            entry->port->Post(kWindowMouseLeft);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focusId = entry->id;
            if (!entry->modal) lastActiveId = entry->id;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (focusId == entry->id) focusId = 0;
            break;
        default:
            break;
    }
}

void DisplayServer::Loop::HandleKey(const SDL_KeyboardEvent& event) {
    FlushPendingKey();
    swallowText = false;
    Entry* entry = Find(event.windowID);
    if (entry == nullptr) {
        Entry* focused = ById(focusId);
        entry = focused;
    }
    if (entry == nullptr || Blocked(*entry)) return;
    if (HandlePortKey(*entry, event)) return;
    const TranslatedKey key = TranslateKeyDown(event.keysym);
    const uint32 modifiers = ModifiersOf(event.keysym.mod);
    if (!key.bytes.empty()) {
        // A key with Alt or Control held may still bring text; it was sent.
        swallowText = FallbackText(event.keysym) == key.bytes;
        PostKey(entry->id, key.bytes, key.key, modifiers);
        return;
    }
    if (FallbackText(event.keysym).empty() && event.keysym.sym < 0x80) return;  // a lone modifier
    keyPending = true;
    pendingWindow = entry->id;
    pendingKeysym = event.keysym;
}

void DisplayServer::Loop::FlushPendingKey() {
    if (!keyPending) return;
    keyPending = false;
    const std::string text = FallbackText(pendingKeysym);
    if (!text.empty()) PostKey(pendingWindow, text, ScanCodeOf(pendingKeysym.scancode), ModifiersOf(pendingKeysym.mod));
}

// Full screen and screenshots are the port's, for the game's window; on an
// alert they act on the window it stands over.
bool DisplayServer::Loop::HandlePortKey(Entry& entry, const SDL_KeyboardEvent& event) {
    const bool fullScreen = IsFullScreenKey(event.keysym);
    if (!fullScreen && !IsScreenshotKey(event.keysym)) return false;
    if (event.repeat != 0) return true;
    Entry* target = entry.modal ? ById(entry.restoreFocus) : &entry;
    if (target == nullptr || target->modal || !target->shown) return true;
    if (fullScreen) {
        SwitchFullScreen(*target);
    } else {
        SaveScreenshot(*target);
    }
    return true;
}

void DisplayServer::Loop::SwitchFullScreen(Entry& entry) {
    const bool wanted = !entry.fullScreen;
    if (!entry.fullScreenSwitch->Switch(entry.window, wanted)) {
        std::fprintf(stderr, "Zorbalt: cannot switch to %s: %s\n", wanted ? "full screen" : "the window",
                     SDL_GetError());
        return;
    }
    entry.fullScreen = wanted;
    entry.presenter->Reset();
    entry.exposed = true;
    Present(entry);
    savePortFullScreen(wanted);
}

void DisplayServer::Loop::SaveScreenshot(Entry& entry) {
    std::vector<uint8> pixels;
    {
        std::lock_guard<std::mutex> guard(entry.canvas->Mutex());
        entry.canvas->Compose(pixels);
    }
    std::string said;
    WriteScreenshot(pixels.data(), entry.canvas->Width(), entry.canvas->Height(), ScreenshotFolder(), &said);
    std::fprintf(stderr, "Zorbalt: %s\n", said.c_str());
}

void DisplayServer::Loop::PostKey(int32 windowId, const std::string& text, int32 key, uint32 modifiers) {
    Entry* entry = ById(windowId);
    if (entry == nullptr || text.empty()) return;
    BMessage message = MakeKeyMessage(text.c_str(), key, modifiers);
    entry->port->Post(&message);
}

}  // namespace zorbalt::platform::sdl
