// The shared state of menus and items. An item's enabled and marked flags
// are atomics (the application thread marks items while the window thread
// draws them); a menu's item list and the window it shows in are guarded by
// the menu's mutex.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/interface/Menu.h"
#include "platform/interface/MenuItem.h"

class BHandler;
class BMessage;

namespace zorbalt::platform {
class WindowPort;
}

struct BMenuItem::State {
    std::string label;
    std::unique_ptr<BMessage> message;
    char shortcut = 0;
    uint32 modifiers = 0;
    bool separator = false;
    std::atomic<bool> enabled{true};
    std::atomic<bool> marked{false};
    std::atomic<BMenu*> menu{nullptr};
    std::atomic<BHandler*> target{nullptr};
};

struct BMenu::Internal {
    mutable std::mutex mutex;
    std::string name;
    menu_layout layout = B_ITEMS_IN_COLUMN;
    std::vector<BMenuItem*> items;
    std::shared_ptr<zorbalt::platform::WindowPort> port;  // the window that shows it

    void SetPort(std::shared_ptr<zorbalt::platform::WindowPort> newPort);
    // Tells the window showing the menu to redraw it.
    void Changed();
    std::vector<BMenuItem*> Items() const;
};
