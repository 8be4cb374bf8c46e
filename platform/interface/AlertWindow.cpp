/*
 * Shows an alert and carries the player's choice back to the thread waiting in AlertAnswer::Wait.
 * The view turns clicks and keys into AlertWindow::Answer, which records the button and posts a
 * quit request; QuitRequested agrees only once an answer is recorded. The destructor then hands
 * the result to the shared AlertAnswer, which outlives the window for the waiter's sake. A
 * mutex-guarded registry lists the live alerts, so that other threads can find or dismiss them.
 */
#include "platform/interface/AlertWindow.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/app/AppDefs.h"
#include "platform/app/Message.h"
#include "platform/interface/CanvasPainter.h"
#include "platform/interface/WindowCanvas.h"
#include "platform/interface/WindowInternal.h"
#include "platform/sdl/TextRenderer.h"

namespace zorbalt::platform {

namespace {
constexpr uint32 kAlertDismiss = FourCC("zDsm");

std::mutex& RegistryMutex() {
    static std::mutex mutex;
    return mutex;
}
std::vector<AlertWindow*>& Registry() {
    static std::vector<AlertWindow*> alerts;
    return alerts;
}
}  // namespace

void AlertAnswer::Finish(int32 result) {
    std::lock_guard<std::mutex> guard(mMutex);
    // The first result stands; later calls change nothing.
    if (mFinished) return;
    mFinished = true;
    mResult = result;
    mDone.notify_all();
}

int32 AlertAnswer::Wait() {
    std::unique_lock<std::mutex> lock(mMutex);
    // The predicate covers spurious wakeups and a Finish that came before the wait, which returns
    // at once.
    mDone.wait(lock, [this] { return mFinished; });
    return mResult;
}

// The base is built before the members, so it reads layout before mLayout takes it by move. The
// view is made in the body, when Layout() is ready for it. Rectangle edges are inclusive, hence
// the width and height less one.
AlertWindow::AlertWindow(AlertLayout layout, std::shared_ptr<AlertAnswer> answer)
    : BWindow(BRect(0, 0, float(layout.width - 1), float(layout.height - 1)), layout.title.c_str(),
              B_MODAL_WINDOW, B_NOT_RESIZABLE | B_NOT_ZOOMABLE | B_NOT_CLOSABLE),
      mLayout(std::move(layout)),
      mAnswer(std::move(answer)) {
    auto* view = new AlertView(this);
    AddChild(view);
    view->MakeFocus(true);
    std::lock_guard<std::mutex> guard(RegistryMutex());
    Registry().push_back(this);
}

AlertWindow::~AlertWindow() {
    {
        // Leaving the registry comes first, so DismissAll cannot post to a window that is being
        // torn down. The block frees the lock before Finish wakes the waiter.
        std::lock_guard<std::mutex> guard(RegistryMutex());
        auto& alerts = Registry();
        alerts.erase(std::remove(alerts.begin(), alerts.end(), this), alerts.end());
    }
    // Still -1 if no button was taken, as when the window is quit without having started.
    mAnswer->Finish(mResult);
}

// The lock ends with the call, so the pointer is good only while the caller knows that the alert
// stays open.
AlertWindow* AlertWindow::Newest() {
    std::lock_guard<std::mutex> guard(RegistryMutex());
    return Registry().empty() ? nullptr : Registry().back();
}

void AlertWindow::DismissAll() {
    // Posting takes no lock the alerts' destructors wait for, so holding the
    // registry across it cannot cycle.
    std::lock_guard<std::mutex> guard(RegistryMutex());
    for (AlertWindow* alert : Registry()) alert->PostMessage(kAlertDismiss);
}

void AlertWindow::MessageReceived(BMessage* message) {
    if (message->what != kAlertDismiss) {
        BWindow::MessageReceived(message);
        return;
    }
    // Runs as a message so that the answer fields are not touched from the dismissing thread. A
    // dismissal handled after a button was chosen, but before the window closes, replaces that
    // choice with -1.
    mAnswered = true;
    mResult = -1;
    PostMessage(B_QUIT_REQUESTED);
}

bool AlertWindow::QuitRequested() { return mAnswered; }

void AlertWindow::Answer(int32 index) {
    // Only the first answer counts, so a second key or click before the window closes cannot
    // change it.
    if (mAnswered || index < 0 || size_t(index) >= mLayout.buttons.size()) return;
    mAnswered = true;
    mResult = index;
    PostMessage(B_QUIT_REQUESTED);
}

AlertView::AlertView(AlertWindow* window)
    : BView(BRect(0, 0, float(window->Layout().width - 1), float(window->Layout().height - 1)), "alert",
            B_FOLLOW_ALL, B_WILL_DRAW),
      mAlert(window) {
    SetViewColor(B_TRANSPARENT_32_BIT);  // Draw paints everything
}

void AlertView::Draw(BRect) {
    const AlertLayout& layout = mAlert->Layout();
    const WidgetColors& colors = WidgetColors::Get();
    WindowCanvas& canvas = *mAlert->GetInternal()->canvas;
    {
        // Held for the whole painting, so others who take this mutex never see a half-drawn alert;
        // released before MarkDirty.
        std::lock_guard<std::mutex> guard(canvas.Mutex());
        CanvasPainter painter(canvas.Content(), canvas.Width(), canvas.Height());
        painter.FillRect(0, 0, layout.width - 1, layout.height - 1, IndexOf(colors.panel));
        // With a stripe textLeft is 42, so this fills columns 0 to 29. The 13 is tied to the
        // margin in AlertLayout.cpp and must change with it.
        if (layout.stripe) painter.FillRect(0, 0, layout.textLeft - 13, layout.height - 1, IndexOf(colors.stripe));
        painter.StrokeRect(0, 0, layout.width - 1, layout.height - 1, IndexOf(colors.shadow));
        for (size_t i = 0; i < layout.lines.size(); ++i) {
            painter.Text(layout.textLeft, layout.textTop + int32(i) * layout.lineHeight, layout.lines[i],
                         colors.text, colors.panel);
        }
        const int32 lineHeight = layout.lineHeight;
        for (size_t i = 0; i < layout.buttons.size(); ++i) {
            const AlertBox& b = layout.buttons[i];
            const bool pressed = int32(i) == mPressed;
            const rgb_color face = pressed ? colors.highlight : colors.light;
            painter.FillRect(b.left, b.top, b.right, b.bottom, IndexOf(face));
            painter.StrokeRect(b.left, b.top, b.right, b.bottom, IndexOf(colors.shadow));
            if (i + 1 == layout.buttons.size()) {  // the default button
                painter.StrokeRect(b.left - 2, b.top - 2, b.right + 2, b.bottom + 2, IndexOf(colors.text));
            }
            const int32 textWidth = sdl::TextRenderer::Instance().Width(layout.labels[i]);
            // Centres the label: in a box from 140 to 214, 75 wide, a 41-pixel label starts 17
            // pixels in, at 157.
            painter.Text(b.left + (b.right - b.left + 1 - textWidth) / 2, b.top + (b.bottom - b.top + 1 - lineHeight) / 2,
                         layout.labels[i], colors.text, face);
        }
    }
    canvas.MarkDirty();
}

void AlertView::MouseDown(BPoint where) {
    // floor, not a plain cast, which would round -0.5 up to 0 and move an outside point onto the
    // first pixel.
    mPressed = mAlert->Layout().ButtonAt(int32(std::floor(where.x)), int32(std::floor(where.y)));
    if (mPressed >= 0) Draw(Bounds());
}

void AlertView::MouseUp(BPoint where) {
    const int32 pressed = mPressed;
    // Cleared before Draw so that the button is painted released. The press counts only if the
    // release lands on the same button; dragging off it cancels.
    mPressed = -1;
    if (pressed < 0) return;
    Draw(Bounds());
    if (mAlert->Layout().ButtonAt(int32(std::floor(where.x)), int32(std::floor(where.y))) == pressed) {
        mAlert->Answer(pressed);
    }
}

void AlertView::KeyDown(const char* bytes, int32 numBytes) {
    if (numBytes < 1) return;
    const int32 count = int32(mAlert->Layout().buttons.size());
    if ((bytes[0] == B_RETURN || bytes[0] == '\r') && count > 0) {
        mAlert->Answer(count - 1);
    } else if (bytes[0] == B_ESCAPE && count == 1) {
        mAlert->Answer(0);
    }
}

}  // namespace zorbalt::platform
