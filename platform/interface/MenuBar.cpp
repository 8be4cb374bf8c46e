/*
 * Owns the menus of a window's bar and links each one to that window. The bar keeps the window's
 * port and hands it to its menus, so that a change in a menu can ask the window for a redraw.
 * Menus may be added before or after the bar is attached, and detaching takes the port away again.
 * Painting itself is left to PaintBar.
 */
#include "platform/interface/MenuBar.h"

#include <mutex>
#include <vector>

#include "platform/interface/Menu.h"
#include "platform/interface/MenuInternal.h"
#include "platform/interface/MenuLayout.h"
#include "platform/interface/MenuTracker.h"
#include "platform/interface/Window.h"
#include "platform/interface/WindowCanvas.h"
#include "platform/interface/WindowInternal.h"
#include "platform/interface/WindowPort.h"

// The menus, guarded by mutex: the application thread may add a menu while
// the window thread draws the bar.
struct BMenuBar::BarState {
    std::mutex mutex;
    std::vector<BMenu*> menus;
    // Null until the bar is attached and again after it is detached.
    std::shared_ptr<zorbalt::platform::WindowPort> port;
};

BMenuBar::BMenuBar(BRect frame, const char* name, uint32 resizingMode, menu_layout, bool)
    : BView(frame, name, resizingMode, B_WILL_DRAW), mBar(std::make_unique<BarState>()) {}

BMenuBar::~BMenuBar() {
    std::vector<BMenu*> menus;
    {
        std::lock_guard<std::mutex> guard(mBar->mutex);
        // The list is emptied under the lock and the menus are deleted after it, so their
        // destructors run without the bar's mutex.
        menus.swap(mBar->menus);
    }
    for (BMenu* menu : menus) delete menu;
}

// The bar takes ownership. Add a menu only once, as the destructor deletes every entry. Before
// attachment the port is null, so Changed() posts nothing and AttachedToWindow supplies the port
// later.
bool BMenuBar::AddItem(BMenu* menu) {
    if (menu == nullptr) return false;
    std::shared_ptr<zorbalt::platform::WindowPort> port;
    {
        std::lock_guard<std::mutex> guard(mBar->mutex);
        mBar->menus.push_back(menu);
        port = mBar->port;
    }
    menu->GetInternal()->SetPort(port);
    menu->GetInternal()->Changed();
    return true;
}

int32 BMenuBar::CountItems() const {
    std::lock_guard<std::mutex> guard(mBar->mutex);
    return int32(mBar->menus.size());
}

BMenu* BMenuBar::SubmenuAt(int32 index) const {
    std::lock_guard<std::mutex> guard(mBar->mutex);
    const auto& menus = mBar->menus;
    return index >= 0 && size_t(index) < menus.size() ? menus[size_t(index)] : nullptr;
}

void BMenuBar::AttachedToWindow() {
    std::lock_guard<std::mutex> guard(mBar->mutex);
    mBar->port = Window()->GetInternal()->port;
    for (BMenu* menu : mBar->menus) menu->GetInternal()->SetPort(mBar->port);
}

void BMenuBar::DetachedFromWindow() {
    std::lock_guard<std::mutex> guard(mBar->mutex);
    mBar->port.reset();
    for (BMenu* menu : mBar->menus) menu->GetInternal()->SetPort(nullptr);
}

void BMenuBar::Draw(BRect) {
    BWindow* window = Window();
    if (window == nullptr) return;
    BWindow::Internal& w = *window->GetInternal();
    // The tracker follows only the window's key menu bar; another bar is painted with -1, no title
    // open.
    const int32 open = w.keyMenuBar == this ? w.tracker->OpenIndex() : -1;
    {
        // PaintBar expects the canvas's mutex to be held. Callers of Draw must not hold it
        // already.
        std::lock_guard<std::mutex> guard(w.canvas->Mutex());
        zorbalt::platform::PaintBar(*w.canvas, this, open);
    }
    w.canvas->MarkDirty();
}
