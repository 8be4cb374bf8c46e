// What the display keeps of a window. Fields without a note belong to the
// window's thread or to a thread holding the window lock.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "platform/interface/MenuTracker.h"
#include "platform/interface/Window.h"

class BMessage;

namespace zorbalt::platform {
class WindowCanvas;
class WindowPort;
}  // namespace zorbalt::platform

struct BWindow::Internal {
    explicit Internal(BWindow* window) : self(window) {}
    ~Internal();

    BWindow* self;
    BRect frame;
    std::string title;
    window_type type = B_TITLED_WINDOW;
    uint32 flags = 0;
    status_t status = B_ERROR;
    int32 displayId = 0;  // 0: no desktop window
    bool hidden = true;

    // Set at construction, never replaced.
    std::shared_ptr<zorbalt::platform::WindowCanvas> canvas;
    std::shared_ptr<zorbalt::platform::WindowPort> port;
    std::unique_ptr<zorbalt::platform::MenuTracker> tracker;

    std::vector<BView*> children;
    BView* focus = nullptr;
    BMenuBar* keyMenuBar = nullptr;

    // Pointer state of the window's thread.
    BView* mouseView = nullptr;  // the view the pointer was last over
    BView* pressView = nullptr;  // the view that took the press
    int32 buttons = 0;
    BPoint lastWhere;

    std::atomic<bool> updatePending{false};

    // Asks the window's thread to redraw every view.
    void RequestUpdate();
    void UpdateAll();
    BView* ViewAt(BPoint where) const;
    void HandleMouse(BMessage* message);
    void HandleKey(BMessage* message);
    void MouseLeft();
    bool InvokeShortcut(char letter);
};
