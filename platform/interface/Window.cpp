/*
 * Runs a window's message handling, its list of views and its link to the display server.
 * DispatchMessage is where input, update and menu messages arrive; mouse and key events are
 * offered to the menu tracker first and then go to the view under the pointer, the pressed view or
 * the focus. UpdateAll paints the views into a canvas shared with the display server. AddChild and
 * RemoveChild keep the view list, the handlers and each view's window pointer in step. Show starts
 * the window's thread the first time it is needed.
 */
#include "platform/app/PortMessage.h"
#include "platform/interface/Window.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/app/AppDefs.h"
#include "platform/app/Application.h"
#include "platform/app/Message.h"
#include "platform/interface/CanvasPainter.h"
#include "platform/interface/InputMessages.h"
#include "platform/interface/Menu.h"
#include "platform/interface/MenuBar.h"
#include "platform/interface/MenuItem.h"
#include "platform/interface/MenuTracker.h"
#include "platform/interface/SyncTicket.h"
#include "platform/interface/View.h"
#include "platform/interface/ViewInternal.h"
#include "platform/interface/WindowCanvas.h"
#include "platform/interface/WindowInternal.h"
#include "platform/interface/WindowPort.h"
#include "platform/sdl/DisplayServer.h"

using zorbalt::platform::MenuTracker;
using zorbalt::platform::ProgramName;
using zorbalt::platform::WindowCanvas;
using zorbalt::platform::WindowPort;
using zorbalt::platform::sdl::DisplayServer;

namespace {
// The game's playfield: the automatic scale shows it at about the desktop's height.
constexpr int32 kScaleBasisLines = 720;

// Both edges count, so a frame from 0 to 639 is 640 pixels across.
int32 PixelsAcross(float from, float to) { return int32(std::floor(to) - std::floor(from)) + 1; }

bool IsTransparent(rgb_color c) {
    return c.red == B_TRANSPARENT_32_BIT.red && c.green == B_TRANSPARENT_32_BIT.green &&
           c.blue == B_TRANSPARENT_32_BIT.blue && c.alpha == B_TRANSPARENT_32_BIT.alpha;
}

BPoint InView(const BView* view, BPoint where) {
    const BRect frame = view->Frame();
    // With the view's frame at 100 and a scroll of 20, window position 130 becomes 50 in the view.
    return BPoint(where.x - frame.left, where.y - frame.top) + view->ScrollOffset();
}

void DeliverToView(BView* view, BMessage* message, BPoint where) {
    const BPoint local = InView(view, where);
    // Added before the hook runs, because BView::MouseUp hands this same message on to
    // MessageReceived.
    message->AddPoint("be:view_where", local);
    switch (message->what) {
        case B_MOUSE_DOWN: view->MouseDown(local); break;
        case B_MOUSE_UP: view->MouseUp(local); break;
        default: break;
    }
}
}  // namespace

BWindow::Internal::~Internal() = default;

void BWindow::Internal::RequestUpdate() {
    // Merges requests: the first one sets the flag and posts, and later ones post nothing until
    // UpdateAll clears it.
    if (!updatePending.exchange(true, std::memory_order_acq_rel)) port->Post(zorbalt::platform::kWindowUpdate);
}

void BWindow::Internal::UpdateAll() {
    // Cleared before painting, so a request made during the paint posts a fresh update. Clearing
    // it afterwards would lose that request.
    updatePending.store(false, std::memory_order_release);
    canvas->Hold();
    for (BView* view : children) {
        const rgb_color color = view->ViewColor();
        if (!IsTransparent(color)) {
            const BView::Internal& v = *view->GetInternal();
            {
                // The lock must end before view->Draw is called, since DrawBitmap takes the same
                // mutex and std::mutex cannot be locked twice by one thread.
                std::lock_guard<std::mutex> guard(canvas->Mutex());
                zorbalt::platform::CanvasPainter painter(canvas->Content(), canvas->Width(), canvas->Height());
                painter.FillRect(v.Left(), v.Top(), int32(std::floor(v.frame.right)),
                                 int32(std::floor(v.frame.bottom)), zorbalt::platform::IndexOf(color));
            }
            canvas->MarkDirty();
        }
        view->Draw(view->Bounds());
    }
    // Menus are painted after the views so that an open one lies on top of them.
    tracker->Redraw();
    canvas->Release();
}

BView* BWindow::Internal::ViewAt(BPoint where) const {
    if (!self->Bounds().Contains(where)) return nullptr;
    // Searched from the back because UpdateAll paints from the front: where views overlap, the
    // last one painted gets the pointer.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if ((*it)->Frame().Contains(where)) return *it;
    }
    return nullptr;
}

void BWindow::Internal::HandleMouse(BMessage* message) {
    BPoint where;
    message->FindPoint("where", &where);
    int32 held = 0;
    message->FindInt32("buttons", &held);
    // Remembered for MouseLeft, which gets no position of its own.
    lastWhere = where;
    switch (message->what) {
        case B_MOUSE_DOWN: {
            buttons = held;
            if (tracker->MouseDown(where)) return;
            BView* view = ViewAt(where);
            // The first button pressed picks the view that owns the press; a second button going
            // down meanwhile does not move it.
            if (pressView == nullptr) pressView = view;
            mouseView = view;
            if (view != nullptr) DeliverToView(view, message, where);
            return;
        }
        case B_MOUSE_UP: {
            buttons = held;
            // The release goes to the view where the press began, even if the pointer has left it.
            // The view is read before pressView is cleared, and the clearing comes before the
            // tracker can return, so a release taken by a menu still ends the press.
            BView* view = pressView != nullptr ? pressView : ViewAt(where);
            if (held == 0) pressView = nullptr;
            if (tracker->MouseUp(where)) return;
            if (view != nullptr) DeliverToView(view, message, where);
            return;
        }
        default:
            break;
    }
    // B_MOUSE_MOVED: the transit codes.
    buttons = held;
    // A move with no button held also ends the press, which covers a release that did not arrive
    // here.
    if (held == 0) pressView = nullptr;
    if (tracker->MouseMoved(where)) return;
    BView* view = ViewAt(where);
    BView* previous = mouseView;
    mouseView = view;
    if (view != nullptr && view == previous) {
        message->AddPoint("be:view_where", InView(view, where));
        view->MouseMoved(InView(view, where), B_INSIDE_VIEW, nullptr);
    } else {
        // Moving from one view straight to another sends the exit to the old view before the entry
        // to the new one.
        if (previous != nullptr) previous->MouseMoved(InView(previous, where), B_EXITED_VIEW, nullptr);
        if (view != nullptr) {
            message->AddPoint("be:view_where", InView(view, where));
            view->MouseMoved(InView(view, where), B_ENTERED_VIEW, nullptr);
        }
    }
    // The view holding the press follows the pointer outside it.
    if (pressView != nullptr && pressView != view && pressView != previous) {
        pressView->MouseMoved(InView(pressView, where), B_OUTSIDE_VIEW, nullptr);
    }
}

void BWindow::Internal::MouseLeft() {
    if (buttons != 0 || mouseView == nullptr) return;  // the press keeps the pointer
    BView* previous = mouseView;
    mouseView = nullptr;
    previous->MouseMoved(InView(previous, lastWhere), B_EXITED_VIEW, nullptr);
}

bool BWindow::Internal::InvokeShortcut(char letter) {
    if (keyMenuBar == nullptr) return false;
    // tolower is undefined for negative values other than EOF, hence the unsigned char cast. Both
    // sides are lowered, so 'S' matches 's'.
    const int lower = std::tolower(static_cast<unsigned char>(letter));
    for (int32 m = 0; m < keyMenuBar->CountItems(); ++m) {
        BMenu* menu = keyMenuBar->SubmenuAt(m);
        for (int32 i = 0; menu != nullptr && i < menu->CountItems(); ++i) {
            BMenuItem* item = menu->ItemAt(i);
            const char shortcut = item->Shortcut();
            if (shortcut == 0 || std::tolower(static_cast<unsigned char>(shortcut)) != lower) continue;
            item->Invoke();  // does nothing when disabled
            // The first match ends the search and counts as handled even if the item is disabled,
            // so the key does not go on to the focus view.
            return true;
        }
    }
    return false;
}

void BWindow::Internal::HandleKey(BMessage* message) {
    const char* bytes = nullptr;
    if (message->FindString("bytes", &bytes) != B_OK || bytes == nullptr || bytes[0] == '\0') return;
    int32 modifiers = 0;
    message->FindInt32("modifiers", &modifiers);
    if (tracker->KeyDown(bytes)) return;
    // Shortcuts are single bytes, so a key that yields several UTF-8 bytes is not looked up. A
    // command key that matches no item falls through to the focus view.
    if ((uint32(modifiers) & B_COMMAND_KEY) && bytes[1] == '\0' && InvokeShortcut(bytes[0])) return;
    if (focus != nullptr) focus->KeyDown(bytes, int32(std::strlen(bytes)));
}

BWindow::BWindow(BRect frame, const char* title, window_type type, uint32 flags, uint32)
    : BLooper(title), mInternal(std::make_unique<Internal>(this)) {
    Internal& w = *mInternal;
    w.frame = frame;
    w.title = title != nullptr ? title : "";
    w.type = type;
    w.flags = flags;
    w.canvas = std::make_shared<WindowCanvas>(PixelsAcross(frame.left, frame.right),
                                              PixelsAcross(frame.top, frame.bottom));
    // The port holds a plain pointer to this window but is shared with the display server, so it
    // can outlive the window; the destructor calls Clear for that reason.
    w.port = std::make_shared<WindowPort>(this);
    w.tracker = std::make_unique<MenuTracker>(this);

    DisplayServer& server = DisplayServer::Instance();
    std::string reason;
    if (!server.Start(&reason)) {
        std::fprintf(stderr, "%s: cannot open the window \"%s\": no display (%s)\n", ProgramName(),
                     w.title.c_str(), reason.c_str());
    } else {
        DisplayServer::WindowSetup setup;
        setup.title = w.title;
        setup.left = int32(std::floor(frame.left));
        setup.top = int32(std::floor(frame.top));
        setup.modal = setup.centered = type == B_MODAL_WINDOW;
        setup.scaleBasis = kScaleBasisLines;
        w.displayId = server.OpenWindow(setup, w.canvas, w.port, &reason);
        if (w.displayId == 0) {
            std::fprintf(stderr, "%s: cannot open the window \"%s\": %s\n", ProgramName(), w.title.c_str(),
                         reason.c_str());
        }
    }
    // A display id of 0 means there is no desktop window: InitCheck then reports B_ERROR, and
    // Show, Hide, Activate, Quit and the destructor skip their calls to the server.
    w.status = w.displayId != 0 ? B_OK : B_ERROR;
    if (be_app != nullptr) be_app->RegisterWindow(this);
}

BWindow::~BWindow() {
    Internal& w = *mInternal;
    if (be_app != nullptr) be_app->UnregisterWindow(this);
    // RemoveChild below still requests updates, so posts can reach the port after it has been
    // cleared.
    w.port->Clear();
    w.tracker->Close();
    while (!w.children.empty()) {
        BView* view = w.children.back();
        // Removing before deleting lets DetachedFromWindow run on the whole object, and leaves the
        // view's window pointer null so that its destructor does not call RemoveChild again.
        RemoveChild(view);
        delete view;
    }
    if (w.displayId != 0) DisplayServer::Instance().CloseWindow(w.displayId);
}

status_t BWindow::InitCheck() const { return mInternal->status; }

void BWindow::AddChild(BView* child, BView* before) {
    Internal& w = *mInternal;
    // A view belongs to one window at a time; adding one that already has a window does nothing.
    if (child == nullptr || child->Window() != nullptr) return;
    // A null before, or one that is not a child here, gives end(), so the new view goes last and
    // is painted on top.
    auto at = std::find(w.children.begin(), w.children.end(), before);
    w.children.insert(at, child);
    // Set before the hook below, so that AttachedToWindow can already use Window().
    child->GetInternal()->window = this;
    AddHandler(child);
    // The first menu bar added becomes the one searched for shortcuts; later bars do not replace
    // it while it stays.
    if (auto* bar = dynamic_cast<BMenuBar*>(child); bar != nullptr && w.keyMenuBar == nullptr) {
        w.keyMenuBar = bar;
    }
    // The old platform ran the hook within AddChild, on the caller's thread.
    child->AttachedToWindow();
    w.RequestUpdate();
}

bool BWindow::RemoveChild(BView* child) {
    Internal& w = *mInternal;
    auto it = std::find(w.children.begin(), w.children.end(), child);
    if (it == w.children.end()) return false;
    if (child == w.keyMenuBar) {
        // The open menu belongs to this bar, so it is closed while keyMenuBar still points there.
        w.tracker->Close();
        w.keyMenuBar = nullptr;
    }
    // Called while the view still has its window, the mirror image of AddChild.
    child->DetachedFromWindow();
    // Looked up again because the hook may have added or removed views, which would invalidate the
    // earlier iterator.
    w.children.erase(std::find(w.children.begin(), w.children.end(), child));
    RemoveHandler(child);
    // These three slots must not keep a view that has left: the next key or mouse event would call
    // it, and the destructor deletes views straight after removing them.
    if (w.focus == child) w.focus = nullptr;
    if (w.mouseView == child) w.mouseView = nullptr;
    if (w.pressView == child) w.pressView = nullptr;
    child->GetInternal()->window = nullptr;
    w.RequestUpdate();
    return true;
}

int32 BWindow::CountChildren() const { return int32(mInternal->children.size()); }

BView* BWindow::ChildAt(int32 index) const {
    const auto& children = mInternal->children;
    return index >= 0 && size_t(index) < children.size() ? children[size_t(index)] : nullptr;
}

BView* BWindow::FindView(const char* name) const {
    if (name == nullptr) return nullptr;
    for (BView* view : mInternal->children) {
        if (std::strcmp(view->Name(), name) == 0) return view;
    }
    return nullptr;
}

BView* BWindow::CurrentFocus() const { return mInternal->focus; }
BMenuBar* BWindow::KeyMenuBar() const { return mInternal->keyMenuBar; }

void BWindow::Show() {
    Internal& w = *mInternal;
    if (!w.hidden) return;
    const bool starting = Thread() < 0;
    // Read before the Lock below, after which it would be true in either case.
    const bool callerLocked = IsLocked();
    if (starting) {
        // Held until Show is done with the window: one that answers and
        // quits at once (an alert taking a key) would otherwise be deleted
        // by its new thread under us. Nothing is waited for while held.
        Lock();
        const thread_id thread = Run();
        if (thread < 0) {
            // Nothing would ever run its hooks: report it, and let InitCheck
            // tell the caller, rather than show a window that never answers.
            std::fprintf(stderr, "%s: cannot start the window \"%s\": no thread for it\n", ProgramName(),
                         w.title.c_str());
            w.status = B_ERROR;
            Unlock();
            return;
        }
    }
    w.hidden = false;
    if (w.displayId != 0) DisplayServer::Instance().ShowWindow(w.displayId, true);
    w.RequestUpdate();
    // Gives back the lock taken above; the caller's own lock stays in place.
    if (starting && callerLocked) Unlock();
    // The first picture is drawn before Show returns (unless the caller holds
    // the lock the window needs for it): whoever starts writing the views'
    // bitmaps next then never races the window's first Draw.
    if (starting && !callerLocked) {
        auto* ticket = zorbalt::platform::SyncTicket::Create();
        BMessage sync(zorbalt::platform::kWindowSync);
        sync.AddPointer("ticket", ticket);
        // Posted after RequestUpdate, so the window meets the update first and punches the ticket
        // once it has drawn.
        const bool posted = PostMessage(&sync) == B_OK;
        Unlock();  // from here on the window may go at any time
        if (posted) {
            // The wait is bounded, so a slow first draw delays Show without blocking it for good.
            ticket->WaitAndRelease(2000000);
        } else {
            // A ticket starts with two references, one for each side. The message was not
            // delivered, so the window will not punch it and both are dropped here.
            ticket->Release();
            ticket->Release();
        }
    }
}

bool BWindow::Sync(bigtime_t timeout) const {
    // No window id is passed: the wait is on the display server rather than on this window.
    return DisplayServer::Instance().WaitPresented(timeout);
}

void BWindow::Hide() {
    Internal& w = *mInternal;
    if (w.hidden) return;
    w.hidden = true;
    // Closed now so that the window does not come back with a menu still open.
    w.tracker->Close();
    if (w.displayId != 0) DisplayServer::Instance().ShowWindow(w.displayId, false);
}

bool BWindow::IsHidden() const { return mInternal->hidden; }

void BWindow::Activate(bool active) {
    if (active && mInternal->displayId != 0) DisplayServer::Instance().ActivateWindow(mInternal->displayId);
}

void BWindow::Quit() {
    // Off the desktop at once; the desktop window itself goes with the object.
    if (mInternal->displayId != 0) DisplayServer::Instance().ShowWindow(mInternal->displayId, false);
    BLooper::Quit();
}

bool BWindow::QuitRequested() { return BLooper::QuitRequested(); }

void BWindow::DispatchMessage(BMessage* message, BHandler* handler) {
    if (message == nullptr) return;
    Internal& w = *mInternal;
    switch (message->what) {
        case B_MOUSE_DOWN:
        case B_MOUSE_UP:
        case B_MOUSE_MOVED:
            // Input messages end here and do not reach BLooper::DispatchMessage; the window picks
            // the view itself and ignores the handler argument.
            w.HandleMouse(message);
            return;
        case B_KEY_DOWN:
            w.HandleKey(message);
            return;
        case zorbalt::platform::kWindowUpdate:
            w.UpdateAll();
            return;
        case zorbalt::platform::kWindowMenusChanged:
            w.port->MenusRedrawn();
            w.tracker->Redraw();
            return;
        case zorbalt::platform::kWindowMouseLeft:
            w.MouseLeft();
            return;
        case zorbalt::platform::kWindowSync: {
            void* ticket = nullptr;
            if (message->FindPointer("ticket", &ticket) == B_OK) {
                zorbalt::platform::SyncTicket::Punch(static_cast<zorbalt::platform::SyncTicket*>(ticket));
            }
            return;
        }
        case B_VIEW_RESIZED:
            // The view may have left this window since ResizeTo posted the message; it then fails
            // this check and the message takes the looper's ordinary path.
            if (auto* view = dynamic_cast<BView*>(handler); view != nullptr && view->Window() == this) {
                float width = 0, height = 0;
                message->FindFloat("width", &width);
                message->FindFloat("height", &height);
                view->FrameResized(width, height);
                return;
            }
            break;
        default:
            break;
    }
    BLooper::DispatchMessage(message, handler);
}

void BWindow::MessageReceived(BMessage* message) { BLooper::MessageReceived(message); }

BRect BWindow::Frame() const { return mInternal->frame; }
BRect BWindow::Bounds() const {
    // Taken from the canvas size and not from the frame: a canvas 640 wide gives a right edge of
    // 639, wherever the window was placed.
    return BRect(0, 0, float(mInternal->canvas->Width() - 1), float(mInternal->canvas->Height() - 1));
}
const char* BWindow::Title() const { return mInternal->title.c_str(); }
uint32 BWindow::Flags() const { return mInternal->flags; }
window_type BWindow::Type() const { return mInternal->type; }
