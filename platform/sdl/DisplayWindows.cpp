#include "platform/sdl/DisplayWindows.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "platform/interface/WindowCanvas.h"
#include "platform/app/PortHooks.h"
#include "platform/app/PortMessage.h"
#include "platform/kernel/Kernel.h"
#include "platform/sdl/DesktopFit.h"
#include "platform/sdl/WindowRetirement.h"

namespace zorbalt::platform::sdl {

DisplayWindow* DisplayWindows::ById(int32 id) {
    auto it = mEntries.find(id);
    return it == mEntries.end() ? nullptr : &it->second;
}

DisplayWindow* DisplayWindows::Find(uint32 sdlWindowId) {
    for (auto& [id, entry] : mEntries) {
        if (SDL_GetWindowID(entry.window) == sdlWindowId) return &entry;
    }
    return nullptr;
}

int32 DisplayWindows::Add(DisplayWindow window) {
    const int32 id = window.id = mNextId++;
    mEntries.emplace(id, std::move(window));
    return id;
}

bool DisplayWindows::Blocked(const DisplayWindow& window) {
    if (window.modal) return false;
    for (auto& [id, other] : mEntries) {
        if (other.modal && other.shown) {
            Focus(other);
            return true;
        }
    }
    return false;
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

void DisplayWindows::FitFramed(DisplayWindow& entry) {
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

void DisplayWindows::CloseAll() {
    while (!mEntries.empty()) Close(mEntries.begin()->first);
}

// Only for the game's window alone, at its pace: a menu over it or an alert
// follows the pointer as it moves.
bigtime_t DisplayWindows::HoldInputUntil() {
    const bigtime_t until = mInputHold.Until(system_time());
    if (until == 0) return 0;
    int shown = 0;
    bool menu = false;
    for (auto& [id, entry] : mEntries) {
        if (!entry.shown) continue;
        ++shown;
        std::lock_guard<std::mutex> guard(entry.canvas->Mutex());
        menu = menu || entry.canvas->OverlayShown();
    }
    if (shown != 1 || menu) {
        mInputHold.Forget();
        return 0;
    }
    return until;
}

void DisplayWindows::PresentAll() {
    const uint64 presented = mRecord.count.load(std::memory_order_relaxed);
    const bigtime_t passTime = system_time();
    for (auto& [id, entry] : mEntries) Present(entry);
    if (mRecord.count.load(std::memory_order_relaxed) != presented) mInputHold.Presented(passTime);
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
    mRecord.lastTime.store(system_time() - start, std::memory_order_release);
    mRecord.count.fetch_add(1, std::memory_order_acq_rel);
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
    portSettings().fullScreen.store(wanted, std::memory_order_relaxed);
    if (portHooks().keepFullScreen != nullptr) portHooks().keepFullScreen(wanted);
}

void DisplayWindows::SaveScreenshot(DisplayWindow& entry) {
    if (portHooks().saveScreenshot == nullptr) return;
    std::vector<uint8> pixels;
    {
        std::lock_guard<std::mutex> guard(entry.canvas->Mutex());
        entry.canvas->Compose(pixels);
    }
    std::string said;
    portHooks().saveScreenshot(pixels.data(), entry.canvas->Width(), entry.canvas->Height(), &said);
    std::fprintf(stderr, "%s: %s\n", ProgramName(), said.c_str());
}

}  // namespace zorbalt::platform::sdl
