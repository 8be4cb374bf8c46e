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
#include "platform/sdl/KeyTranslation.h"
#include "platform/sdl/SdlLibrary.h"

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
// destroyed); such an error is harmless, so it is reported once and ignored.
// Looked up at run time because SDL loads Xlib itself.
int IgnoreXError(void*, void*) {
    static std::atomic<bool> told{false};
    if (!told.exchange(true)) std::fprintf(stderr, "Zorbalt: the X server refused a request; going on\n");
    return 0;
}

void KeepXErrorsNonFatal() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "x11") != 0) return;
    using Handler = int (*)(void*, void*);
    using SetHandler = Handler (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(RTLD_DEFAULT, "XSetErrorHandler"))) set(IgnoreXError);
}

int32 FloorDiv(int32 value, int32 by) { return value >= 0 ? value / by : -((-value + by - 1) / by); }
}  // namespace

struct DisplayServer::Entry {
    int32 id = 0;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int32 scale = 1;
    bool modal = false;
    bool shown = false;
    bool exposed = true;
    int32 restoreFocus = 0;  // the window to give the keyboard back to
    uint32 lut[256] = {};    // system colour index to the texture's pixel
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

    Entry* Find(uint32 sdlWindowId);
    Entry* ById(int32 id);
    bool Blocked(const Entry& entry);
    void PresentAll();
    void Present(Entry& entry);
    void Handle(const SDL_Event& event);
    void HandleWindowEvent(const SDL_WindowEvent& event);
    void HandleKey(const SDL_KeyboardEvent& event);
    void FlushPendingKey();
    void PostKey(int32 windowId, const std::string& text, int32 key, uint32 modifiers);
    BPoint ContentPoint(const Entry& entry, uint32 sdlWindowId, int32 x, int32 y);
    void Focus(Entry& entry);
    void Close(int32 id);
    void CloseAll();
};

DisplayServer& DisplayServer::Instance() {
    static DisplayServer* server = [] {
        auto* s = new DisplayServer;  // lives as long as the process
        std::atexit([] { DisplayServer::Instance().Stop(); });
        return s;
    }();
    return *server;
}

bool DisplayServer::Start(std::string* reason) {
    std::unique_lock<std::mutex> lock(mMutex);
    if (mState == State::kIdle) {
        mState = State::kStarting;
        mLoop = std::make_unique<Loop>(*this);
        mThread = std::thread([this] {
            // Ctrl+C stays the process's, not a desktop quit event.
            SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
            SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
            SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
            SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
            SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
            ChooseShowingVideoDrivers();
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
                KeepXErrorsNonFatal();
                WatchDesktopConnection([] { DisplayServer::Instance().Lost(); });
                mWakeEvent.store(SDL_RegisterEvents(1), std::memory_order_release);
                mState = State::kRunning;
                mRunning.store(true, std::memory_order_release);
                mChanged.notify_all();
            }
            for (;;) {
                SDL_Event event;
                if (SDL_WaitEventTimeout(&event, 20)) {
                    do {
                        mLoop->Handle(event);
                    } while (SDL_PollEvent(&event));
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
                mLoop->PresentAll();
                {
                    std::lock_guard<std::mutex> guard(mMutex);
                    ++mPassesDone;
                    mChanged.notify_all();
                }
                if (stopping) break;
            }
            mLoop->CloseAll();
            QuitSubsystems(SDL_INIT_VIDEO);
            SDL_TLSCleanup();
        });
    }
    mChanged.wait(lock, [this] { return mState != State::kStarting; });
    if (mState == State::kRunning) return true;
    if (reason != nullptr) *reason = mState == State::kFailed ? mFailure : "the display has closed";
    return false;
}

void DisplayServer::Stop() {
    std::thread thread;
    {
        std::lock_guard<std::mutex> guard(mMutex);
        if (mState == State::kStarting || mState == State::kIdle) {
            if (mState == State::kIdle) mState = State::kStopped;
            return;
        }
        if (mState == State::kRunning) mState = State::kStopped;
        mRunning.store(false, std::memory_order_release);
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
        SDL_Event event{};
        event.type = SDL_USEREVENT;
        SDL_PushEvent(&event);
        thread.join();
    }
}

void DisplayServer::Wake() {
    if (!mRunning.load(std::memory_order_acquire)) return;
    if (mWakePending.exchange(true, std::memory_order_acq_rel)) return;
    SDL_Event event{};
    event.type = mWakeEvent.load(std::memory_order_acquire);
    SDL_PushEvent(&event);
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
        int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
        if (!setup.centered) {
            x = std::clamp<int>(usable.x + setup.left * scale, usable.x,
                                std::max<int>(usable.x, usable.x + usable.w - width * scale));
            y = std::clamp<int>(usable.y + setup.top * scale, usable.y,
                                std::max<int>(usable.y, usable.y + usable.h - height * scale));
        }
        Entry entry;
        entry.scale = scale;
        entry.modal = setup.modal;
        entry.canvas = canvas;
        entry.port = port;
        entry.window = SDL_CreateWindow(setup.title.c_str(), x, y, width * scale, height * scale,
                                        SDL_WINDOW_HIDDEN);
        if (entry.window != nullptr) {
            entry.renderer = SDL_CreateRenderer(entry.window, -1, 0);
            if (entry.renderer == nullptr) {
                entry.renderer = SDL_CreateRenderer(entry.window, -1, SDL_RENDERER_SOFTWARE);
            }
        }
        if (entry.renderer != nullptr) {
            // The window's own format, opaque: the software renderer then
            // copies rows instead of blending or converting every pixel.
            uint32 format = SDL_GetWindowPixelFormat(entry.window);
            if (SDL_BITSPERPIXEL(format) != 32 || SDL_ISPIXELFORMAT_ALPHA(format)) format = SDL_PIXELFORMAT_RGB888;
            entry.texture = SDL_CreateTexture(entry.renderer, format, SDL_TEXTUREACCESS_STREAMING, width, height);
            SDL_PixelFormat* pixels = SDL_AllocFormat(format);
            if (entry.texture != nullptr && pixels != nullptr) {
                SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_NONE);
                const auto& map = SystemColorMap();
                for (int i = 0; i < 256; ++i) entry.lut[i] = SDL_MapRGB(pixels, map[i].red, map[i].green, map[i].blue);
            }
            if (pixels != nullptr) SDL_FreeFormat(pixels);
        }
        if (entry.texture == nullptr) {
            failure = SDL_GetError();
            if (entry.renderer != nullptr) SDL_DestroyRenderer(entry.renderer);
            if (entry.window != nullptr) SDL_DestroyWindow(entry.window);
            return;
        }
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
        if (entry->modal) entry->restoreFocus = loop.focusId != 0 ? loop.focusId : loop.lastActiveId;
        if (!entry->modal) loop.lastActiveId = entry->id;
        entry->exposed = true;
        loop.Present(*entry);
        SDL_ShowWindow(entry->window);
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
        if (entry != nullptr) scale = entry->scale;
    });
    return scale;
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
    SDL_DestroyTexture(entry.texture);
    SDL_DestroyRenderer(entry.renderer);
    SDL_DestroyWindow(entry.window);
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

void DisplayServer::Loop::PresentAll() {
    for (auto& [id, entry] : entries) Present(entry);
}

void DisplayServer::Loop::Present(Entry& entry) {
    WindowCanvas& canvas = *entry.canvas;
    if (canvas.Held()) return;
    if (!canvas.TakeDirty() && !entry.exposed) return;
    entry.exposed = false;
    const bigtime_t start = system_time();
    void* memory = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(entry.texture, nullptr, &memory, &pitch) != 0) return;
    {
        // Straight into the texture's memory: converting into a buffer of our
        // own and uploading it is many times slower on the software renderer.
        std::lock_guard<std::mutex> guard(canvas.Mutex());
        const int32 width = canvas.Width(), height = canvas.Height();
        const uint8* content = canvas.Content();
        const uint8* overlay = canvas.OverlayShown() ? canvas.Overlay() : nullptr;
        for (int32 y = 0; y < height; ++y) {
            auto* dst = reinterpret_cast<uint32*>(static_cast<uint8*>(memory) + size_t(y) * size_t(pitch));
            const uint8* src = content + size_t(y) * size_t(width);
            if (overlay == nullptr) {
                for (int32 x = 0; x < width; ++x) dst[x] = entry.lut[src[x]];
            } else {
                const uint8* over = overlay + size_t(y) * size_t(width);
                for (int32 x = 0; x < width; ++x) {
                    dst[x] = entry.lut[over[x] != kSystemTransparentIndex ? over[x] : src[x]];
                }
            }
        }
    }
    SDL_UnlockTexture(entry.texture);
    SDL_RenderCopy(entry.renderer, entry.texture, nullptr, nullptr);
    SDL_RenderPresent(entry.renderer);
    server.mLastPresent.store(system_time() - start, std::memory_order_release);
    server.mPresents.fetch_add(1, std::memory_order_acq_rel);
}

BPoint DisplayServer::Loop::ContentPoint(const Entry& entry, uint32 sdlWindowId, int32 x, int32 y) {
    if (SDL_GetWindowID(entry.window) != sdlWindowId) {
        // The event was reported against another window (or none): measure
        // from this one's position on the desktop.
        int gx = 0, gy = 0, wx = 0, wy = 0;
        SDL_GetGlobalMouseState(&gx, &gy);
        SDL_GetWindowPosition(entry.window, &wx, &wy);
        x = gx - wx;
        y = gy - wy;
    }
    return BPoint(float(FloorDiv(x, entry.scale)), float(FloorDiv(y, entry.scale)));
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
            BMessage message = MakeMouseMessage(B_MOUSE_MOVED,
                                                ContentPoint(*entry, event.motion.windowID, event.motion.x, event.motion.y),
                                                held, ModifiersOf(SDL_GetModState()));
            entry->port->Post(&message);
            break;
        }
        case SDL_MOUSEBUTTONDOWN: {
            Entry* entry = Find(event.button.windowID);
            if (entry == nullptr || Blocked(*entry)) break;
            FlushPendingKey();
            pressedId = entry->id;
            buttons |= ButtonBit(event.button.button);
            BMessage message = MakeMouseMessage(B_MOUSE_DOWN,
                                                ContentPoint(*entry, event.button.windowID, event.button.x, event.button.y),
                                                buttons, ModifiersOf(SDL_GetModState()), event.button.clicks);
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
            entry->exposed = true;
            break;
        case SDL_WINDOWEVENT_LEAVE:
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

void DisplayServer::Loop::PostKey(int32 windowId, const std::string& text, int32 key, uint32 modifiers) {
    Entry* entry = ById(windowId);
    if (entry == nullptr || text.empty()) return;
    BMessage message = MakeKeyMessage(text.c_str(), key, modifiers);
    entry->port->Post(&message);
}

}  // namespace zorbalt::platform::sdl
