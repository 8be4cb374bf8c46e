// BMenuBar: the row of menu titles at the top of a window; it owns its menus.
#pragma once

#include "platform/interface/View.h"

class BMenu;

class BMenuBar : public BView {
public:
    BMenuBar(BRect frame, const char* name,
             uint32 resizingMode = B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP,
             menu_layout layout = B_ITEMS_IN_ROW, bool resizeToFit = true);
    ~BMenuBar() override;

    bool AddItem(BMenu* menu);
    int32 CountItems() const;
    BMenu* SubmenuAt(int32 index) const;

    void AttachedToWindow() override;
    void DetachedFromWindow() override;
    // Paints the bar into its window; the open menu's title is highlighted.
    void Draw(BRect updateRect) override;

private:
    struct BarState;
    std::unique_ptr<BarState> mBar;
};
