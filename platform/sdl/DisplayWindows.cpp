/*
 * Keeps the server's open windows in a map keyed by id and does the work on them that needs no
 * back-end. PresentAll treats a raised present count as a new picture and gives its time to
 * mInputHold, from which HoldInputUntil tells how long input may wait. A canvas's mutex is held
 * while its overlay or pixels are read.
 */
#include "platform/sdl/DisplayWindows.h"

#include <cstdio>
#include <mutex>

#include "platform/app/PortHooks.h"
#include "platform/app/PortMessage.h"
#include "platform/interface/WindowCanvas.h"
#include "platform/kernel/Kernel.h"

namespace zorbalt::platform::sdl {

DisplayWindow* DisplayWindows::ById(int32 id) {
    auto it = mEntries.find(id);
    return it == mEntries.end() ? nullptr : &it->second;
}

int32 DisplayWindows::Add(DisplayWindow window) {
    // Ids count up from 1, which leaves 0 free to mean no window.
    const int32 id = window.id = mNextId++;
    mEntries.emplace(id, std::move(window));
    return id;
}

// Asking also acts: the shown modal window that blocks this one is given the focus.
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
    // Taken before presenting, so that the time spent drawing does not blur the pace mInputHold
    // measures.
    const bigtime_t passTime = system_time();
    PresentChanged();
    if (mRecord.count.load(std::memory_order_relaxed) != presented) mInputHold.Presented(passTime);
}

void DisplayWindows::CountPresented(bigtime_t start) {
    // Stored before the count goes up, so a reader that sees the new count also sees a time at
    // least as recent.
    mRecord.lastTime.store(system_time() - start, std::memory_order_release);
    mRecord.count.fetch_add(1, std::memory_order_acq_rel);
}

void DisplayWindows::KeepFullScreen(bool fullScreen) {
    portSettings().fullScreen.store(fullScreen, std::memory_order_relaxed);
    if (portHooks().keepFullScreen != nullptr) portHooks().keepFullScreen(fullScreen);
}

void DisplayWindows::SaveScreenshot(DisplayWindow& entry) {
    if (portHooks().saveScreenshot == nullptr) return;
    // Composed into a copy under the lock; the hook runs after the lock is released, so a slow
    // save does not hold up drawing on the canvas.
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
