// On the desktop every window is a desktop window of its own, at a
// whole-number scale inside the desktop's usable area (WindowFit).
#include "platform/sdl/DisplayWindows.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/app/PortHooks.h"
#include "platform/app/PortMessage.h"
#include "platform/interface/WindowCanvas.h"
#include "platform/kernel/Kernel.h"
#include "platform/sdl/DesktopFit.h"
#include "platform/sdl/DesktopWait.h"
#include "platform/sdl/WindowRetirement.h"

namespace zorbalt::platform::sdl {

namespace {
// ZORBALT_DEBUG set (not empty, not "0"): one line for each choice the
// display makes on its own, such as the way each window presents.
bool DebugLinesWanted() {
    static const bool wanted = [] {
        const char* value = std::getenv("ZORBALT_DEBUG");
        return value != nullptr && value[0] != '\0' && std::strcmp(value, "0") != 0;
    }();
    return wanted;
}

// A window manager tells a window's frame once the window is shown: a
// scale with which window and frame do not fit is lowered then.
void FitFramed(DisplayWindow& entry) {
    entry.framed = true;
    WindowFit::Frame frame;
    WindowFit::Area usable;
    int32 desktopHeight = 0;
    if (!WindowFrame(entry.window, frame) || !UsableDesktopArea(usable, desktopHeight)) return;
    const WindowFit fit = WindowFit::Choose(entry.fitRequest, usable, desktopHeight, &frame);
    const WindowFit::Request& request = entry.fitRequest;
    int w = 0, h = 0;
    SDL_GetWindowSize(entry.window, &w, &h);
    // Where the window manager put a window that fits is its business.
    if (w == request.width * fit.scale) return;
    const SDL_Rect windowed{fit.x, fit.y, request.width * fit.scale, request.height * fit.scale};
    SDL_SetWindowSize(entry.window, windowed.w, windowed.h);
    SDL_SetWindowPosition(entry.window, windowed.x, windowed.y);
    entry.fullScreenSwitch = std::make_unique<FullScreenSwitch>(windowed);
    entry.presenter->Reset();
    if (fit.lowered && !entry.toldLowered) SayScaleLowered(request.chosenScale, usable, fit.scale);
    entry.toldLowered = entry.toldLowered || fit.lowered;
}
}  // namespace

// Each window keeps all it needs in its own entry.
struct DisplayWindows::BackEnd {};

DisplayWindows::DisplayWindows(PresentRecord& record) : mRecord(record) {}

DisplayWindows::~DisplayWindows() = default;

int32 DisplayWindows::Open(const WindowSetup& setup, std::shared_ptr<WindowCanvas> canvas,
                           std::shared_ptr<WindowPort> port, DesktopWait& wait, std::string& failure) {
    const int32 width = canvas->Width(), height = canvas->Height();
    WindowFit::Area usable{0, 0, width, height};
    int32 desktopHeight = 0;
    const bool desktop = UsableDesktopArea(usable, desktopHeight);
    // The player's choices apply to the game's windows, never to alerts.
    uint32 flags = SDL_WINDOW_HIDDEN;
    bool fullScreen = false;
    int32 chosen = 0;
    if (!setup.modal) {
        chosen = portSettings().scale.load(std::memory_order_relaxed);
        if (chosen < 1 || chosen > WindowFit::kLargestScale) chosen = 0;
        fullScreen = portSettings().fullScreen.load(std::memory_order_relaxed);
        if (fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    const WindowFit::Request request{width, height, setup.left, setup.top, setup.centered, setup.scaleBasis, chosen};
    auto choose = [&](const WindowFit::Frame* frame) {
        if (!desktop) return WindowFit{std::max<int32>(1, chosen), 0, 0, false};
        return WindowFit::Choose(request, usable, desktopHeight, frame);
    };
    WindowFit fit = choose(nullptr);
    DisplayWindow entry;
    entry.modal = setup.modal;
    entry.fullScreen = fullScreen;
    entry.canvas = canvas;
    entry.port = port;
    entry.window = SDL_CreateWindow(setup.title.c_str(), fit.x, fit.y, width * fit.scale, height * fit.scale, flags);
    if (entry.window == nullptr) {
        failure = SDL_GetError();
        return 0;
    }
    // A desktop that tells the frame before the window is shown.
    WindowFit::Frame frame;
    const WindowFit framed = WindowFrame(entry.window, frame) ? choose(&frame) : fit;
    if (framed.scale != fit.scale || framed.x != fit.x || framed.y != fit.y) {
        fit = framed;
        SDL_SetWindowSize(entry.window, width * fit.scale, height * fit.scale);
        SDL_SetWindowPosition(entry.window, fit.x, fit.y);
    }
    entry.presenter = std::make_unique<WindowPresenter>(entry.window, width, height);
    if (!entry.presenter->Choose()) {
        failure = std::string("no display can show its picture (") + SDL_GetError() + ")";
        RetireWindow(entry.window);
        return 0;
    }
    if (DebugLinesWanted()) {
        std::fprintf(stderr, "%s: debug: the window \"%s\" presents through %s\n", ProgramName(),
                     Printable(setup.title).c_str(), entry.presenter->Presentation());
    }
    if (fit.lowered) SayScaleLowered(chosen, usable, fit.scale);
    entry.fitRequest = request;
    entry.toldLowered = fit.lowered;
    wait.Attach(entry.window);
    entry.fullScreenSwitch =
        std::make_unique<FullScreenSwitch>(SDL_Rect{fit.x, fit.y, width * fit.scale, height * fit.scale});
    return Add(std::move(entry));
}

DisplayWindow* DisplayWindows::Find(uint32 sdlWindowId) {
    for (auto& [id, entry] : mEntries) {
        if (SDL_GetWindowID(entry.window) == sdlWindowId) return &entry;
    }
    return nullptr;
}

void DisplayWindows::Focus(DisplayWindow& window) {
    SDL_RaiseWindow(window.window);
    SDL_SetWindowInputFocus(window.window);  // without a window manager raising is not enough
    focusId = window.id;
}

void DisplayWindows::Show(DisplayWindow& entry, bool shown) {
    if (entry.shown == shown) return;
    entry.shown = shown;
    if (!shown) {
        SDL_HideWindow(entry.window);
        DisplayWindow* back = entry.modal ? ById(entry.restoreFocus) : nullptr;
        if (back != nullptr && back->shown) Focus(*back);
        return;
    }
    // Without a window manager focus may follow the pointer and never be
    // reported; then the keyboard goes back to the last window shown.
    if (entry.modal) {
        entry.restoreFocus = focusId != 0 ? focusId : lastActiveId;
        // Kept above the window it belongs to, in full screen too.
        DisplayWindow* parent = ById(entry.restoreFocus);
        if (parent != nullptr && !parent->modal) SDL_SetWindowModalFor(entry.window, parent->window);
    }
    if (!entry.modal) lastActiveId = entry.id;
    entry.exposed = true;
    SDL_ShowWindow(entry.window);
    if (!entry.framed && !entry.fullScreen) FitFramed(entry);
    if (entry.fullScreen) {
        entry.fullScreenSwitch->Settle(entry.window, true);
        entry.presenter->Reset();
    }
    Present(entry);
    if (entry.modal) Focus(entry);
}

void DisplayWindows::Close(int32 id) {
    auto it = mEntries.find(id);
    if (it == mEntries.end()) return;
    DisplayWindow& entry = it->second;
    const int32 restore = entry.modal ? entry.restoreFocus : 0;
    RetireWindow(entry.window);
    if (focusId == id) focusId = 0;
    if (lastActiveId == id) lastActiveId = 0;
    mEntries.erase(it);
    DisplayWindow* back = ById(restore);
    if (back != nullptr && back->shown) Focus(*back);
}

BPoint DisplayWindows::ContentPoint(DisplayWindow& entry, uint32 sdlWindowId, int32 x, int32 y) {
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

bool DisplayWindows::OverContent(DisplayWindow& entry, BPoint where) {
    return where.x >= 0 && where.y >= 0 && where.x < float(entry.presenter->Width()) &&
           where.y < float(entry.presenter->Height());
}

void DisplayWindows::Resized(DisplayWindow& entry) {
    entry.presenter->Reset();
    entry.exposed = true;
}

void DisplayWindows::PresentChanged() {
    for (auto& [id, entry] : mEntries) Present(entry);
}

// Nothing is converted or sent for a window nobody sees; its canvas stays
// marked changed, so it is shown as it is now when it comes back.
void DisplayWindows::Present(DisplayWindow& entry) {
    WindowCanvas& canvas = *entry.canvas;
    if (!entry.shown || canvas.Held()) return;
    if ((SDL_GetWindowFlags(entry.window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0) return;
    if (!canvas.TakeDirty() && !entry.exposed) return;
    const bigtime_t start = system_time();
    if (!entry.presenter->Present(canvas, entry.exposed)) return;
    entry.exposed = false;
    CountPresented(start);
}

void DisplayWindows::SwitchFullScreen(DisplayWindow& entry) {
    const bool wanted = !entry.fullScreen;
    if (!entry.fullScreenSwitch->Switch(entry.window, wanted)) {
        std::fprintf(stderr, "%s: cannot switch to %s: %s\n", ProgramName(), wanted ? "full screen" : "the window",
                     SDL_GetError());
        return;
    }
    entry.fullScreen = wanted;
    entry.presenter->Reset();
    entry.exposed = true;
    Present(entry);
    KeepFullScreen(wanted);
}

int32 DisplayWindows::ScaleOf(DisplayWindow& entry) { return entry.presenter->Placement().scale; }

bool DisplayWindows::ReadPresented(DisplayWindow& entry, std::vector<uint32>& rgb, int32& width, int32& height) {
    return entry.presenter->ReadBack(rgb, width, height);
}

std::string DisplayWindows::PresentationOf(DisplayWindow& entry) { return entry.presenter->Presentation(); }

}  // namespace zorbalt::platform::sdl
