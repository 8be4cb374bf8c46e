/*
 * Keeps a menu's list of raw item pointers behind a mutex, deletes the items with the menu, and
 * tells the window showing the menu when the list grows. AddItem claims an item, appends it under
 * the lock and then calls Changed, which posts through the port last given to SetPort.
 */
#include "platform/interface/Menu.h"

#include "platform/interface/InputMessages.h"
#include "platform/interface/MenuInternal.h"
#include "platform/interface/Window.h"
#include "platform/interface/WindowPort.h"

void BMenu::Internal::SetPort(std::shared_ptr<zorbalt::platform::WindowPort> newPort) {
    std::lock_guard<std::mutex> guard(mutex);
    port = std::move(newPort);
}

void BMenu::Internal::Changed() {
    // The copied shared_ptr keeps the port alive if SetPort replaces it after the unlock, and the
    // post runs without the menu's mutex held.
    std::shared_ptr<zorbalt::platform::WindowPort> target;
    {
        std::lock_guard<std::mutex> guard(mutex);
        target = port;
    }
    if (target) target->PostMenusChanged();
}

std::vector<BMenuItem*> BMenu::Internal::Items() const {
    std::lock_guard<std::mutex> guard(mutex);
    return items;
}

BMenu::BMenu(const char* name, menu_layout layout) : mInternal(std::make_unique<Internal>()) {
    mInternal->name = name != nullptr ? name : "";
    mInternal->layout = layout;
}

BMenu::~BMenu() {
    // Items returns a copy, so no lock is held while the items are destroyed.
    for (BMenuItem* item : mInternal->Items()) delete item;
}

bool BMenu::AddItem(BMenuItem* item) {
    if (item == nullptr) return false;
    BMenu* expected = nullptr;
    // If two threads add the same item, one exchange finds null and wins; the other returns false
    // with its list unchanged.
    if (!item->mState->menu.compare_exchange_strong(expected, this)) return false;  // in a menu already
    {
        std::lock_guard<std::mutex> guard(mInternal->mutex);
        mInternal->items.push_back(item);
    }
    mInternal->Changed();
    return true;
}

bool BMenu::AddSeparatorItem() { return AddItem(new BSeparatorItem); }

int32 BMenu::CountItems() const {
    std::lock_guard<std::mutex> guard(mInternal->mutex);
    return int32(mInternal->items.size());
}

BMenuItem* BMenu::ItemAt(int32 index) const {
    std::lock_guard<std::mutex> guard(mInternal->mutex);
    const auto& items = mInternal->items;
    return index >= 0 && size_t(index) < items.size() ? items[size_t(index)] : nullptr;
}

const char* BMenu::Name() const { return mInternal->name.c_str(); }
menu_layout BMenu::Layout() const { return mInternal->layout; }

BWindow* BMenu::Window() const {
    std::shared_ptr<zorbalt::platform::WindowPort> port;
    {
        std::lock_guard<std::mutex> guard(mInternal->mutex);
        port = mInternal->port;
    }
    return port ? dynamic_cast<BWindow*>(port->Looper()) : nullptr;
}
