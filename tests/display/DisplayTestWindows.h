// Windows and views that record their hooks, for the display tests.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "platform/app/AppDefs.h"
#include "platform/app/Message.h"
#include "platform/interface/View.h"
#include "platform/interface/Window.h"
#include "platform/testing/DisplayTestSeam.h"

namespace zorbalt_test {

// One logged hook call. Fields a hook has no use for keep their defaults, so whole records can be
// compared; for "resized", where holds the new width and height.
struct HookCall {
    HookCall(std::string h, BPoint w = {}, uint32 t = 0, std::string b = {}, int32 k = 0)
        : hook(std::move(h)), where(w), transit(t), bytes(std::move(b)), key(k) {}
    std::string hook;
    BPoint where;
    uint32 transit = 0;
    std::string bytes;
    int32 key = 0;
    bool operator==(const HookCall& o) const {
        return hook == o.hook && where == o.where && transit == o.transit && bytes == o.bytes && key == o.key;
    }
};

// Hooks run on the window's thread; tests read the log after Sync.
class RecordingView : public BView {
public:
    RecordingView(BRect frame, const char* name)
        : BView(frame, name, B_FOLLOW_NONE, B_WILL_DRAW | B_FRAME_EVENTS) {
        SetViewColor(B_TRANSPARENT_32_BIT);
    }
    void MouseDown(BPoint where) override { Add({"down", where}); }
    void MouseUp(BPoint where) override {
        Add({"up", where});
        BView::MouseUp(where);
    }
    void MouseMoved(BPoint where, uint32 transit, const BMessage*) override { Add({"moved", where, transit}); }
    void KeyDown(const char* bytes, int32 numBytes) override {
        int32 key = 0;
        // The key code is not an argument of KeyDown, so it is read from the message being
        // handled; without one it stays 0.
        if (BMessage* current = Window()->CurrentMessage()) current->FindInt32("key", &key);
        // Built from the given length, so a zero byte would be kept.
        Add({"key", {}, 0, std::string(bytes, size_t(numBytes)), key});
    }
    void MessageReceived(BMessage* message) override {
        // Logged apart from "up", which comes from the MouseUp hook. Other messages stop here and
        // are not passed on to BView.
        if (message->what == B_MOUSE_UP) Add({"message-up"});
    }
    void FrameResized(float width, float height) override { Add({"resized", {width, height}}); }

    // Hands over the log and leaves it empty, so each call is returned once; a caller that needs
    // the full history must join the batches itself.
    std::vector<HookCall> Take() {
        std::lock_guard<std::mutex> guard(mMutex);
        std::vector<HookCall> calls;
        calls.swap(mCalls);
        return calls;
    }

private:
    void Add(HookCall call) {
        std::lock_guard<std::mutex> guard(mMutex);
        mCalls.push_back(std::move(call));
    }
    std::mutex mMutex;
    std::vector<HookCall> mCalls;
};

class RecordingWindow : public BWindow {
public:
    explicit RecordingWindow(BRect frame, const char* title = "test")
        : BWindow(frame, title, B_TITLED_WINDOW, B_NOT_RESIZABLE | B_NOT_ZOOMABLE) {}
    ~RecordingWindow() override {
        if (destroyed != nullptr) destroyed->store(true);
    }
    void DispatchMessage(BMessage* message, BHandler* handler) override {
        // Counted before the message goes to its handler, so a release counts whichever view it is
        // meant for.
        if (message->what == B_MOUSE_UP) mouseUps.fetch_add(1);
        BWindow::DispatchMessage(message, handler);
    }
    bool QuitRequested() override {
        quitRequests.fetch_add(1);
        return allowQuit.load();
    }

    std::atomic<int> mouseUps{0};
    std::atomic<int> quitRequests{0};
    std::atomic<bool> allowQuit{true};
    // Points to a flag outside the window, which can still be read once the window is deleted and
    // must outlive it.
    std::atomic<bool>* destroyed = nullptr;
};

// Quits a window from the test's thread and waits for its thread to end.
inline void QuitWindow(BLooper* window) {
    // Quit must be called with the lock held and ends the looper, so there is no Unlock and the
    // pointer must not be used afterwards.
    if (window != nullptr && window->Lock()) window->Quit();
}

}  // namespace zorbalt_test
