// BMenu: a titled list of items. It owns its items. Changes to items are
// safe from any thread; the window that shows the menu redraws them.
#pragma once

#include <memory>
#include <vector>

#include "platform/interface/InterfaceDefs.h"

class BMenuItem;
class BWindow;

class BMenu {
public:
    explicit BMenu(const char* name, menu_layout layout = B_ITEMS_IN_COLUMN);
    virtual ~BMenu();
    BMenu(const BMenu&) = delete;
    BMenu& operator=(const BMenu&) = delete;

    bool AddItem(BMenuItem* item);
    bool AddSeparatorItem();
    int32 CountItems() const;
    BMenuItem* ItemAt(int32 index) const;
    const char* Name() const;
    menu_layout Layout() const;
    BWindow* Window() const;

    struct Internal;
    Internal* GetInternal() const { return mInternal.get(); }

private:
    std::unique_ptr<Internal> mInternal;
};
