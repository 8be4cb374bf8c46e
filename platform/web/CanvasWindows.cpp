// In the browser SDL ties every window to the page's one canvas, and a
// second SDL window would take it over: one SDL window (the screen) shows
// them all. The game's window fills it at scale 1 (the page scales the
// canvas); alerts and the About box are drawn over it (CanvasStack) and
// take the input while shown, as modal windows do on the desktop.
#include "platform/sdl/DisplayWindows.h"

#include <pthread.h>

#include <emscripten/em_asm.h>

#include "platform/app/PortHooks.h"
#include "platform/interface/WindowCanvas.h"
#include "platform/kernel/Kernel.h"
#include "platform/sdl/DesktopWait.h"
#include "platform/web/CanvasStack.h"
#include "platform/web/PageEventRing.h"
#include "platform/web/PageFullScreen.h"
#include "platform/web/PageWake.h"

namespace zorbalt::platform::sdl {

namespace {
// SDL registers the canvas's event handlers from this thread, and the
// runtime takes the thread their events go to from a note that another
// thread's call into the page may have just overwritten: the pointer's
// moves or presses then went to a thread that never looks at them. Every
// page event handler there is SDL's, so all of them are sent here, through
// the ring (PageEventRing.h), and each wakes the thread.
void RouteCanvasEventsHere() {
    web::PageEventRing& ring = web::PageEvents();
    MAIN_THREAD_ASYNC_EM_ASM(
        {
            if (typeof JSEvents === 'undefined' || !JSEvents.queueEventHandlerOnThread_iiii) return;
            if (JSEvents.routedToDisplay) return;
            JSEvents.routedToDisplay = true;
            var display = arguments[0];
            var word = arguments[1] >> 2;
            var taken = arguments[2] >> 2;
            var put = arguments[3] >> 2;
            var entries = arguments[4] >> 2;
            var size = arguments[5];
            var queue = JSEvents.queueEventHandlerOnThread_iiii;
            JSEvents.queueEventHandlerOnThread_iiii = function(target, handler, type, data, user) {
                var count = Atomics.load(HEAP32, put);
                if (((count - Atomics.load(HEAP32, taken)) >>> 0) < size) {
                    var at = entries + (count & (size - 1)) * 4;
                    HEAP32[at] = handler;
                    HEAP32[at + 1] = type;
                    HEAP32[at + 2] = data;
                    HEAP32[at + 3] = user;
                    Atomics.store(HEAP32, put, (count + 1) | 0);
                } else if (type == 8) {
                    // EMSCRIPTEN_EVENT_MOUSEMOVE: a thread that has not looked
                    // at a thousand events will see the next move.
                    _free(data);
                } else {
                    queue.call(JSEvents, display, handler, type, data, user);
                }
                // The display's thread sleeps on this word (PageWake.h).
                Atomics.add(HEAP32, word, 1);
                Atomics.notify(HEAP32, word, 1);
            };
        },
        static_cast<int>(pthread_self()), &web::DisplayWakeWord(), &ring.taken, &ring.put, ring.entries,
        static_cast<int>(web::PageEventRing::kSize));
}
}  // namespace

struct DisplayWindows::BackEnd {
    // Kept until video stops, which destroys it: a later alert finds the
    // canvas as the game left it.
    SDL_Window* window = nullptr;
    std::unique_ptr<WindowPresenter> presenter;
    CanvasStack stack;
    int32 hostId = 0;  // the game's window, 0 when it is not open

    // A picture of the canvas's new size.
    bool Fit(int32 width, int32 height, std::string& failure) {
        presenter = std::make_unique<WindowPresenter>(window, width, height);
        if (!presenter->Choose()) {
            failure = std::string("no display can show its picture (") + SDL_GetError() + ")";
            presenter.reset();
            return false;
        }
        stack.Resize(width, height);
        return true;
    }
};

DisplayWindows::DisplayWindows(PresentRecord& record) : mRecord(record), mBackEnd(std::make_unique<BackEnd>()) {}

DisplayWindows::~DisplayWindows() = default;

int32 DisplayWindows::Open(const WindowSetup& setup, std::shared_ptr<WindowCanvas> canvas,
                           std::shared_ptr<WindowPort> port, DesktopWait& wait, std::string& failure) {
    BackEnd& screen = *mBackEnd;
    const int32 width = canvas->Width(), height = canvas->Height();
    const bool host = !setup.modal && screen.hostId == 0;
    if (screen.window == nullptr) {
        // Until the game's window opens, the canvas is the first window's size.
        screen.window = SDL_CreateWindow(setup.title.c_str(), 0, 0, width, height, 0);
        if (screen.window == nullptr) {
            failure = SDL_GetError();
            return 0;
        }
        wait.Attach(screen.window);
        RouteCanvasEventsHere();
        web::ListenToPageFullScreen();
        if (!screen.Fit(width, height, failure)) return 0;
    } else if (host && (width != screen.stack.Width() || height != screen.stack.Height())) {
        SDL_SetWindowSize(screen.window, width, height);
        if (!screen.Fit(width, height, failure)) return 0;
    }
    if (host) SDL_SetWindowTitle(screen.window, setup.title.c_str());
    DisplayWindow entry;
    entry.modal = setup.modal;
    entry.window = screen.window;
    entry.canvas = canvas;
    entry.port = port;
    if (!setup.modal) entry.fullScreen = portSettings().fullScreen.load(std::memory_order_relaxed);
    const int32 id = Add(std::move(entry));
    if (host) {
        screen.hostId = id;
        screen.stack.SetHostPlace(setup.left, setup.top);
    } else {
        screen.stack.AddLayer(id, setup, width, height);
    }
    return id;
}

// The only SDL window is the screen: its input goes to the window on top.
DisplayWindow* DisplayWindows::Find(uint32 /*sdlWindowId*/) {
    const int32 top = mBackEnd->stack.Top();
    DisplayWindow* entry = ById(top != 0 ? top : mBackEnd->hostId);
    return entry != nullptr && entry->shown ? entry : nullptr;
}

void DisplayWindows::Focus(DisplayWindow& window) { focusId = window.id; }

void DisplayWindows::Show(DisplayWindow& entry, bool shown) {
    if (entry.shown == shown) return;
    entry.shown = shown;
    BackEnd& screen = *mBackEnd;
    if (entry.id == screen.hostId) {
        screen.stack.Invalidate();
    } else {
        screen.stack.Raise(entry.id, shown);
    }
    if (!shown) {
        DisplayWindow* back = entry.modal ? ById(entry.restoreFocus) : nullptr;
        if (back != nullptr && back->shown) Focus(*back);
        return;
    }
    if (entry.modal) entry.restoreFocus = focusId != 0 ? focusId : lastActiveId;
    if (!entry.modal) lastActiveId = entry.id;
    if (entry.id == screen.hostId) SDL_ShowWindow(screen.window);
    PresentChanged();
    if (entry.modal) Focus(entry);
}

void DisplayWindows::Close(int32 id) {
    auto it = mEntries.find(id);
    if (it == mEntries.end()) return;
    BackEnd& screen = *mBackEnd;
    const int32 restore = it->second.modal ? it->second.restoreFocus : 0;
    if (id == screen.hostId) {
        screen.hostId = 0;
        screen.stack.Invalidate();
    } else {
        screen.stack.RemoveLayer(id);
    }
    if (focusId == id) focusId = 0;
    if (lastActiveId == id) lastActiveId = 0;
    mEntries.erase(it);
    DisplayWindow* back = ById(restore);
    if (back != nullptr && back->shown) Focus(*back);
}

BPoint DisplayWindows::ContentPoint(DisplayWindow& entry, uint32 /*sdlWindowId*/, int32 x, int32 y) {
    const BackEnd& screen = *mBackEnd;
    int32 left = 0, top = 0;
    screen.stack.OriginOf(entry.id, left, top);
    return BPoint(float(x - left), float(y - top));
}

bool DisplayWindows::OverContent(DisplayWindow& entry, BPoint where) {
    return where.x >= 0 && where.y >= 0 && where.x < float(entry.canvas->Width()) &&
           where.y < float(entry.canvas->Height());
}

void DisplayWindows::Resized(DisplayWindow& /*entry*/) {
    BackEnd& screen = *mBackEnd;
    if (screen.presenter != nullptr) screen.presenter->Reset();
    screen.stack.Invalidate();
}

void DisplayWindows::Present(DisplayWindow& /*entry*/) { PresentChanged(); }

void DisplayWindows::PresentChanged() {
    BackEnd& screen = *mBackEnd;
    if (screen.presenter == nullptr) return;
    bool exposed = false;
    for (auto& [id, entry] : mEntries) {
        exposed = exposed || (entry.shown && entry.exposed);
        if (entry.shown) entry.exposed = false;
    }
    DisplayWindow* host = ById(screen.hostId);
    WindowCanvas* hostCanvas = host != nullptr && host->shown ? host->canvas.get() : nullptr;
    auto canvasOf = [this](int32 id) {
        DisplayWindow* entry = ById(id);
        return entry != nullptr ? entry->canvas.get() : nullptr;
    };
    int32 first = 0, last = 0;
    if (!screen.stack.Compose(hostCanvas, canvasOf, first, last) && !exposed) return;
    const bigtime_t start = system_time();
    if (!screen.presenter->PresentPicture(screen.stack.Picture(), first, last, exposed)) {
        screen.stack.Invalidate();  // what was composed never reached the canvas
        return;
    }
    CountPresented(start);
}

// Only the page's own handler of the key may make it fill the screen: here
// the choice is kept and told, the picture stays as it is.
void DisplayWindows::SwitchFullScreen(DisplayWindow& entry) {
    entry.fullScreen = !entry.fullScreen;
    KeepFullScreen(entry.fullScreen);
}

int32 DisplayWindows::ScaleOf(DisplayWindow& /*entry*/) { return 1; }

bool DisplayWindows::ReadPresented(DisplayWindow& /*entry*/, std::vector<uint32>& rgb, int32& width, int32& height) {
    return mBackEnd->presenter != nullptr && mBackEnd->presenter->ReadBack(rgb, width, height);
}

std::string DisplayWindows::PresentationOf(DisplayWindow& /*entry*/) {
    return mBackEnd->presenter != nullptr ? mBackEnd->presenter->Presentation() : "none";
}

}  // namespace zorbalt::platform::sdl
