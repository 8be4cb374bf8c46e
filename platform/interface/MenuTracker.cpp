/*
 * Runs the window's open menu from mouse and key events. mOpen is the open title and mLit the lit
 * item, each -1 for none; mDrop is the menu as last laid out, and hit tests, key steps and choices
 * all read it. Open sets the state and calls Redraw, which rebuilds mDrop and paints the overlay;
 * Close resets the state and hides it. The event methods return true when the menu has used the
 * event up.
 */
#include "platform/interface/MenuTracker.h"

#include <cmath>
#include <mutex>

#include "platform/interface/InterfaceDefs.h"
#include "platform/interface/Menu.h"
#include "platform/interface/MenuBar.h"
#include "platform/interface/MenuItem.h"
#include "platform/interface/Window.h"
#include "platform/interface/WindowCanvas.h"
#include "platform/interface/WindowInternal.h"

namespace zorbalt::platform {

namespace {
bool Choosable(const BMenuItem* item) { return item != nullptr && !item->IsSeparator() && item->IsEnabled(); }
}  // namespace

int32 MenuTracker::TitleAt(BPoint where) const {
    BMenuBar* bar = mWindow->KeyMenuBar();
    // The frame test settles the vertical position, so the loop compares only x. Bar space beyond
    // the titles gives -1.
    if (bar == nullptr || !bar->Frame().Contains(where)) return -1;
    const auto titles = LayoutTitles(bar);
    for (size_t i = 0; i < titles.size(); ++i) {
        if (where.x >= float(titles[i].left) && where.x <= float(titles[i].right)) return int32(i);
    }
    return -1;
}

void MenuTracker::Open(int32 index) {
    BMenuBar* bar = mWindow->KeyMenuBar();
    BMenu* menu = bar != nullptr ? bar->SubmenuAt(index) : nullptr;
    if (menu == nullptr) return;
    // Set before Redraw, because the bar's Draw asks the tracker which title to highlight. mLit is
    // reset as it indexes the previous menu's items.
    mOpen = index;
    mLit = -1;
    Redraw();
}

void MenuTracker::Close() {
    if (mOpen < 0) return;
    mOpen = -1;
    mLit = -1;
    WindowCanvas& canvas = *mWindow->GetInternal()->canvas;
    {
        // The lock must end before bar->Draw, which takes the same mutex and would otherwise
        // deadlock.
        std::lock_guard<std::mutex> guard(canvas.Mutex());
        canvas.SetOverlayShown(false);
    }
    if (BMenuBar* bar = mWindow->KeyMenuBar()) bar->Draw(bar->Bounds());
    canvas.MarkDirty();
}

void MenuTracker::Redraw() {
    BMenuBar* bar = mWindow->KeyMenuBar();
    if (bar == nullptr) return;
    bar->Draw(bar->Bounds());
    if (mOpen < 0) return;
    const auto titles = LayoutTitles(bar);
    // The key menu bar may now have fewer titles than when the menu was opened.
    if (size_t(mOpen) >= titles.size()) {
        Close();
        return;
    }
    WindowCanvas& canvas = *mWindow->GetInternal()->canvas;
    mDrop = LayoutDropDown(titles[size_t(mOpen)].menu, titles[size_t(mOpen)].left,
                           int32(std::floor(bar->Frame().bottom)) + 1, canvas.Width());
    // Items may have been disabled since the last layout, so a highlight that can no longer be
    // chosen is dropped.
    if (mLit >= int32(mDrop.items.size()) || (mLit >= 0 && !Choosable(mDrop.items[size_t(mLit)].item))) mLit = -1;
    PaintOverlay();
}

void MenuTracker::PaintOverlay() {
    WindowCanvas& canvas = *mWindow->GetInternal()->canvas;
    {
        std::lock_guard<std::mutex> guard(canvas.Mutex());
        canvas.SetOverlayShown(false);  // clears what the last menu left
        canvas.SetOverlayShown(true);
        PaintDropDown(canvas, mDrop, mLit);
    }
    canvas.MarkDirty();
}

void MenuTracker::Light(int32 item) {
    // item must be -1 or a valid index into mDrop.items. A separator or disabled item counts as
    // none, which clears the highlight.
    if (item >= 0 && !Choosable(mDrop.items[size_t(item)].item)) item = -1;
    // Pointer moves within one item cause no repaint.
    if (item == mLit) return;
    mLit = item;
    PaintOverlay();
}

void MenuTracker::Choose(int32 index) {
    BMenuItem* item = index >= 0 && size_t(index) < mDrop.items.size() ? mDrop.items[size_t(index)].item : nullptr;
    if (!Choosable(item)) return;
    // The menu is closed before the message is posted. A choice that is refused above leaves it
    // open.
    Close();
    item->Invoke();
}

bool MenuTracker::MouseDown(BPoint where) {
    const int32 title = TitleAt(where);
    if (mOpen < 0) {
        // With no menu open, a press on the bar's empty part is still used up; one outside the bar
        // is passed on.
        if (title < 0) return mWindow->KeyMenuBar() != nullptr && mWindow->KeyMenuBar()->Frame().Contains(where);
        Open(title);
        return true;
    }
    if (title >= 0) {
        if (title == mOpen) {
            Close();
        } else {
            Open(title);
        }
        return true;
    }
    // A press inside the menu changes nothing yet; the release makes the choice.
    if (!mDrop.Contains(int32(std::floor(where.x)), int32(std::floor(where.y)))) Close();
    return true;  // a press that closes a menu does nothing else
}

bool MenuTracker::MouseMoved(BPoint where) {
    if (mOpen < 0) return false;
    const int32 title = TitleAt(where);
    // With a menu open, moving onto another title switches to that menu, whether or not a button
    // is held.
    if (title >= 0 && title != mOpen) {
        Open(title);
        return true;
    }
    Light(mDrop.ItemAt(int32(std::floor(where.x)), int32(std::floor(where.y))));
    return true;
}

// A release that is not over a choosable item, such as the one ending a click on a title, leaves
// the menu open.
bool MenuTracker::MouseUp(BPoint where) {
    if (mOpen < 0) return false;
    // A release over an item chooses it, whether the press was on the item
    // or on the title it was dragged from.
    Choose(mDrop.ItemAt(int32(std::floor(where.x)), int32(std::floor(where.y))));
    return true;
}

bool MenuTracker::KeyDown(const char* bytes) {
    if (mOpen < 0) return false;
    const int32 count = int32(mDrop.items.size());
    auto step = [&](int32 direction) {
        // With nothing lit, the start is set so that the first step lands on an end: of 5 items,
        // down gives 0 and up gives (0 - 1 + 5) % 5 = 4.
        int32 at = mLit >= 0 ? mLit : (direction > 0 ? -1 : 0);
        // At most one full round, so a menu with nothing to choose ends the search with its
        // highlight unchanged.
        for (int32 n = 0; n < count; ++n) {
            at = (at + direction + count) % count;
            if (Choosable(mDrop.items[size_t(at)].item)) {
                Light(at);
                return;
            }
        }
    };
    switch (uint8(bytes[0])) {
        case B_ESCAPE: Close(); break;
        case B_RETURN:
        // With nothing lit this is Choose(-1), which does nothing.
        case B_SPACE: Choose(mLit); break;
        case B_DOWN_ARROW: if (count > 0) step(1); break;
        case B_UP_ARROW: if (count > 0) step(-1); break;
        default: break;
    }
    // While a menu is open, keys without a case are used up as well.
    return true;
}

}  // namespace zorbalt::platform
