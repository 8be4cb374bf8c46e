/*
 * Drives windows from a test and reads back the result. Input is turned into messages posted to
 * the window, so it is handled on the window's own time, and Sync is what a test calls before it
 * looks at the outcome. Reading goes two ways: ReadWindowPixels takes the canvas under its lock,
 * while the calls about scale, full screen and presented pixels ask the one DisplayServer by the
 * window's display id. Alerts are answered through a hook that shares a mutex-guarded function
 * with SetAlertAnswerer, or found as real windows by polling.
 */
#include "platform/testing/DisplayTestSeam.h"

#include <mutex>

#include "platform/interface/AlertWindow.h"
#include "platform/interface/InputMessages.h"
#include "platform/interface/SyncTicket.h"
#include "platform/interface/Window.h"
#include "platform/interface/WindowCanvas.h"
#include "platform/interface/WindowInternal.h"
#include "platform/kernel/Kernel.h"
#include "platform/sdl/DisplayServer.h"
#include "platform/sdl/PresentTarget.h"

namespace zorbalt::platform::testing {

namespace {
void Post(BWindow* window, BMessage message) {
    // A null window is passed over in silence, and the result of the post is dropped: a window
    // that refuses the message gives the test no sign here.
    if (window != nullptr) window->PostMessage(&message);
}

// Guards gAnswerer, and is held as well while the hook is swapped, so the two change together for
// whoever takes it.
std::mutex gAnswererMutex;
std::function<int32(const AlertRecord&)> gAnswerer;

// The alert hook while an answerer is set: a copy of it answers, so that
// the answerer may set another one or none.
bool AnswerThroughAnswerer(const AlertRecord& alert, int32& answer) {
    std::function<int32(const AlertRecord&)> answerer;
    {
        // Held for the copy alone: std::mutex is not recursive, so an answerer that called
        // SetAlertAnswerer under it would lock itself out.
        std::lock_guard<std::mutex> guard(gAnswererMutex);
        answerer = gAnswerer;
    }
    // Empty when the answerer was cleared after this hook was entered but before the lock was
    // taken; answer is then left as it was.
    if (!answerer) return false;
    answer = answerer(alert);
    return true;
}
}  // namespace

void InjectMouseMove(BWindow* window, BPoint where, int32 buttons) {
    Post(window, MakeMouseMessage(B_MOUSE_MOVED, where, buttons, 0));
}

void InjectMouseDown(BWindow* window, BPoint where, int32 buttons) {
    Post(window, MakeMouseMessage(B_MOUSE_DOWN, where, buttons, 0));
}

void InjectMouseUp(BWindow* window, BPoint where) {
    Post(window, MakeMouseMessage(B_MOUSE_UP, where, 0, 0));
}

void InjectKeyDown(BWindow* window, const char* text, int32 key, uint32 modifiers) {
    Post(window, MakeKeyMessage(text, key, modifiers));
}

void InjectCloseBox(BWindow* window) {
    if (window != nullptr) window->PostMessage(B_QUIT_REQUESTED);
}

bool Sync(BWindow* window, bigtime_t timeout) {
    if (window == nullptr) return false;
    const bigtime_t start = system_time();
    // The ticket has two shares, one for this thread and one that travels with the message.
    SyncTicket* ticket = SyncTicket::Create();
    BMessage message(kWindowSync);
    message.AddPointer("ticket", ticket);
    if (window->PostMessage(&message) != B_OK) {
        // The message never went out, so nobody else will give back its share: both are released
        // here.
        ticket->Release();
        ticket->Release();
        return false;
    }
    if (!ticket->WaitAndRelease(timeout)) return false;
    // One time-out covers both waits. Of 2000000, a window that took 300000 to answer leaves the
    // display 1700000; with nothing left the result is false, though the window did answer.
    const bigtime_t left = timeout - (system_time() - start);
    return left > 0 && sdl::DisplayServer::Instance().WaitPresented(left);
}

bool ReadWindowPixels(BWindow* window, std::vector<uint8>& pixels, int32& width, int32& height) {
    if (window == nullptr) return false;
    WindowCanvas& canvas = *window->GetInternal()->canvas;
    // Held until the size is read too, so that pixels, width and height belong to the same state
    // of the canvas.
    std::lock_guard<std::mutex> guard(canvas.Mutex());
    canvas.Compose(pixels);
    width = canvas.Width();
    height = canvas.Height();
    return true;
}

void SetAlertAnswerer(std::function<int32(const AlertRecord&)> answerer) {
    std::lock_guard<std::mutex> guard(gAnswererMutex);
    // Chosen before the move below, after which answerer could no longer be relied on to tell
    // whether it was set. A hook call that comes in between waits for the mutex and then sees the
    // new answerer.
    SetAlertAnswerHook(answerer ? AnswerThroughAnswerer : nullptr);
    gAnswerer = std::move(answerer);
}

BWindow* WaitForAlertWindow(bigtime_t timeout) {
    const bigtime_t end = system_time() + timeout;
    for (;;) {
        // Looked for before the clock is checked, so a time-out of 0 still gets one look.
        if (AlertWindow* alert = AlertWindow::Newest()) return alert;
        if (system_time() >= end) return nullptr;
        snooze(2000);
    }
}

AlertRecord AlertWindowRecord(BWindow* alertWindow) {
    AlertRecord record;
    auto* alert = dynamic_cast<AlertWindow*>(alertWindow);
    // The cast gives null for a null window as for one that is no alert; both yield an empty
    // record.
    if (alert == nullptr) return record;
    const AlertLayout& layout = alert->Layout();
    record.title = layout.title;
    // The break goes before each line but the first: "a" and "b" become "a\nb", with none at the
    // end.
    for (size_t i = 0; i < layout.lines.size(); ++i) record.text += (i ? "\n" : "") + layout.lines[i];
    record.buttons = layout.labels;
    return record;
}

bigtime_t LastPresentTime() { return sdl::DisplayServer::Instance().LastPresentTime(); }
uint64 PresentCount() { return sdl::DisplayServer::Instance().PresentCount(); }

void StopDisplay() { sdl::DisplayServer::Instance().Stop(); }

namespace {
// 0 stands for no desktop window; the callers below test for it and give their own fallback
// without asking the display server.
int32 DisplayIdOf(BWindow* window) { return window != nullptr ? window->GetInternal()->displayId : 0; }
}  // namespace

int32 DisplayScale(BWindow* window) {
    const int32 id = DisplayIdOf(window);
    return id != 0 ? sdl::DisplayServer::Instance().ScaleOf(id) : 1;
}

void SwitchFullScreen(BWindow* window) {
    if (const int32 id = DisplayIdOf(window)) sdl::DisplayServer::Instance().SwitchFullScreen(id);
}

bool IsFullScreen(BWindow* window) {
    const int32 id = DisplayIdOf(window);
    return id != 0 && sdl::DisplayServer::Instance().IsFullScreen(id);
}

bool ReadPresentedPixels(BWindow* window, std::vector<uint32>& rgb, int32& width, int32& height) {
    const int32 id = DisplayIdOf(window);
    return id != 0 && sdl::DisplayServer::Instance().ReadPresented(id, rgb, width, height);
}

std::string PresentationOf(BWindow* window) {
    const int32 id = DisplayIdOf(window);
    return id != 0 ? sdl::DisplayServer::Instance().PresentationOf(id) : "none";
}

void RefusePresentation(bool refuse) { sdl::RefuseEveryPresentTarget(refuse); }

DisplayWaits DisplayWaitCounts() {
    const sdl::DesktopWaitCounts counts = sdl::DisplayServer::Instance().WaitCounts();
    // Filled by position, so the order must stay that of the fields in DisplayWaits.
    return {counts.onX, counts.inSdl, counts.fallbacks};
}

void FailDisplayXWaits() { sdl::DisplayServer::Instance().FailXWaits(); }

}  // namespace zorbalt::platform::testing
