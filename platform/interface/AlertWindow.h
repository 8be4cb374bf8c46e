// The window an alert shows in: a modal window of its own thread, with one
// view that paints the text and buttons and takes the player's answer. The
// answer reaches the waiting Go() when the window is destroyed, so the
// desktop window is already on its way out when Go returns.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>

#include "platform/interface/AlertLayout.h"
#include "platform/interface/View.h"
#include "platform/interface/Window.h"

namespace zorbalt::platform {

class AlertAnswer {
public:
    void Finish(int32 result);
    int32 Wait();

private:
    std::mutex mMutex;
    std::condition_variable mDone;
    bool mFinished = false;
    int32 mResult = -1;
};

class AlertWindow : public BWindow {
public:
    AlertWindow(AlertLayout layout, std::shared_ptr<AlertAnswer> answer);
    ~AlertWindow() override;

    // Only an answer closes an alert.
    bool QuitRequested() override;
    // Window thread: records the button and closes.
    void Answer(int32 index);
    const AlertLayout& Layout() const { return mLayout; }

    // The alert opened last that is still open, or null.
    static AlertWindow* Newest();
    // Closes every open alert without an answer (its Go returns -1): the
    // desktop they were shown on has gone. Never waits; any thread.
    static void DismissAll();

    void MessageReceived(BMessage* message) override;

private:
    AlertLayout mLayout;
    std::shared_ptr<AlertAnswer> mAnswer;
    int32 mResult = -1;
    bool mAnswered = false;
};

class AlertView : public BView {
public:
    explicit AlertView(AlertWindow* window);
    void Draw(BRect updateRect) override;
    void MouseDown(BPoint where) override;
    void MouseUp(BPoint where) override;
    void KeyDown(const char* bytes, int32 numBytes) override;

private:
    AlertWindow* mAlert;
    int32 mPressed = -1;
};

}  // namespace zorbalt::platform
