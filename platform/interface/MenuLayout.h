// Where the menu bar's titles and an open menu's items lie, and how they
// are painted. Window coordinates throughout.
#pragma once

#include <vector>

#include "platform/kernel/KernelTypes.h"

class BMenu;
class BMenuBar;
class BMenuItem;

namespace zorbalt::platform {

class WindowCanvas;

struct TitleBox {
    int32 left;
    int32 right;
    BMenu* menu;
};
std::vector<TitleBox> LayoutTitles(BMenuBar* bar);

struct ItemBox {
    int32 top;
    int32 bottom;
    BMenuItem* item;
};
struct DropDown {
    int32 left = 0;
    int32 top = 0;
    int32 right = -1;
    int32 bottom = -1;
    std::vector<ItemBox> items;
    bool Contains(int32 x, int32 y) const { return x >= left && x <= right && y >= top && y <= bottom; }
    // The item under the point, -1 for none.
    int32 ItemAt(int32 x, int32 y) const;
};
// The menu opened below a title that starts at left; kept inside the window.
DropDown LayoutDropDown(BMenu* menu, int32 left, int32 top, int32 windowWidth);

// With the canvas's mutex held.
void PaintBar(WindowCanvas& canvas, BMenuBar* bar, int32 openIndex);
void PaintDropDown(WindowCanvas& canvas, const DropDown& dropDown, int32 highlighted);

}  // namespace zorbalt::platform
