/*
 * Works out the boxes of the bar's titles and of an open menu's items, and paints them from those
 * boxes, so that hit tests and pixels agree. Text widths and line height come from the shared text
 * renderer. PaintBar lays its titles out afresh and draws into the canvas's content, while
 * PaintDropDown takes a finished DropDown and draws into the overlay. Box edges are inclusive,
 * which is why 1 is added or taken off in so many places.
 */
#include "platform/interface/MenuLayout.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "platform/interface/CanvasPainter.h"
#include "platform/interface/Menu.h"
#include "platform/interface/MenuBar.h"
#include "platform/interface/MenuInternal.h"
#include "platform/interface/MenuItem.h"
#include "platform/interface/WindowCanvas.h"
#include "platform/sdl/TextRenderer.h"

namespace zorbalt::platform {

namespace {
constexpr int32 kTitlePadding = 8;
// Reserved in front of each label, marked or not, so that labels line up. The check mark takes
// columns 6 to 15 of it.
constexpr int32 kMarkColumn = 20;
constexpr int32 kShortcutGap = 24;
constexpr int32 kRightMargin = 10;
constexpr int32 kSeparatorHeight = 8;

sdl::TextRenderer& Text() { return sdl::TextRenderer::Instance(); }
// Two rows above the text and two below; PaintDropDown's textTop relies on the upper two.
int32 ItemHeight() { return Text().LineHeight() + 4; }

std::string ShortcutText(const BMenuItem* item) {
    const char letter = item->Shortcut();
    if (letter == 0) return {};
    // toupper is undefined for negative values other than EOF, hence the cast for a signed char.
    return std::string("Alt+") + char(std::toupper(static_cast<unsigned char>(letter)));
}

// The mark covers 10 columns and 9 rows, with (x, y) as its top-left corner.
void PaintMark(CanvasPainter& painter, int32 x, int32 y, uint8 index) {
    // A check mark, two strokes thick.
    for (int32 t = 0; t < 2; ++t) {
        painter.Line(x, y + 4 + t, x + 3, y + 7 + t, index);
        painter.Line(x + 3, y + 7 + t, x + 9, y + t, index);
    }
}
}  // namespace

std::vector<TitleBox> LayoutTitles(BMenuBar* bar) {
    std::vector<TitleBox> boxes;
    int32 x = int32(std::floor(bar->Frame().left));
    for (int32 i = 0; i < bar->CountItems(); ++i) {
        BMenu* menu = bar->SubmenuAt(i);
        const int32 width = Text().Width(menu->Name()) + 2 * kTitlePadding;
        // Titles touch without a gap: a text 30 wide gives a box of 46, so from x = 0 the first
        // covers 0 to 45 and the next starts at 46.
        boxes.push_back(TitleBox{x, x + width - 1, menu});
        x += width;
    }
    return boxes;
}

// The border rows lie inside the menu but belong to no item, so they give -1. Separators and
// disabled items do return their index; the caller must filter them.
int32 DropDown::ItemAt(int32 x, int32 y) const {
    if (!Contains(x, y)) return -1;
    for (size_t i = 0; i < items.size(); ++i) {
        if (y >= items[i].top && y <= items[i].bottom) return int32(i);
    }
    return -1;
}

DropDown LayoutDropDown(BMenu* menu, int32 left, int32 top, int32 windowWidth) {
    DropDown drop;
    int32 labelWidth = 0, shortcutWidth = 0;
    // One row is left for the border. With top 20 and 20-row items around a separator, the boxes
    // are 21-40, 41-48 and 49-68, and y ends at 69, the bottom border row.
    int32 y = top + 1;
    for (BMenuItem* item : menu->GetInternal()->Items()) {
        const int32 height = item->IsSeparator() ? kSeparatorHeight : ItemHeight();
        drop.items.push_back(ItemBox{y, y + height - 1, item});
        y += height;
        if (item->IsSeparator()) continue;
        labelWidth = std::max(labelWidth, Text().Width(item->Label()));
        shortcutWidth = std::max(shortcutWidth, Text().Width(ShortcutText(item)));
    }
    // The shortcut column takes space only if some item has a shortcut. Labels up to 60 and
    // shortcuts up to 40 give 20 + 60 + 24 + 40 + 10 = 154.
    const int32 width = kMarkColumn + labelWidth + (shortcutWidth > 0 ? kShortcutGap + shortcutWidth : 0) +
                        kRightMargin;
    // A menu that would pass the right edge is shifted left: width 154 at left 600 in a 640-wide
    // window starts at 486 and ends at 639. One wider than the window starts at 0 and runs off the
    // right.
    drop.left = std::max<int32>(0, std::min(left, windowWidth - width));
    drop.right = drop.left + width - 1;
    drop.top = top;
    drop.bottom = y;
    return drop;
}

void PaintBar(WindowCanvas& canvas, BMenuBar* bar, int32 openIndex) {
    const WidgetColors& colors = WidgetColors::Get();
    CanvasPainter painter(canvas.Content(), canvas.Width(), canvas.Height());
    const BRect frame = bar->Frame();
    const int32 left = int32(std::floor(frame.left)), top = int32(std::floor(frame.top));
    const int32 right = int32(std::floor(frame.right)), bottom = int32(std::floor(frame.bottom));
    painter.FillRect(left, top, right, bottom, IndexOf(colors.panel));
    painter.FillRect(left, top, right, top, IndexOf(colors.light));
    painter.FillRect(left, bottom, right, bottom, IndexOf(colors.shadow));
    // Centres the line in the bar: 20 rows and a line height of 16 leave 2 rows above.
    const int32 textTop = top + (bottom - top + 1 - Text().LineHeight()) / 2;
    const auto titles = LayoutTitles(bar);
    for (size_t i = 0; i < titles.size(); ++i) {
        const bool open = int32(i) == openIndex;
        const rgb_color background = open ? colors.highlight : colors.panel;
        // Stays off the first and last rows, so the light and shadow lines run on through the open
        // title.
        if (open) painter.FillRect(titles[i].left, top + 1, titles[i].right, bottom - 1, IndexOf(background));
        painter.Text(titles[i].left + kTitlePadding, textTop, titles[i].menu->Name(), colors.text, background);
    }
}

void PaintDropDown(WindowCanvas& canvas, const DropDown& drop, int32 highlighted) {
    const WidgetColors& colors = WidgetColors::Get();
    CanvasPainter painter(canvas.Overlay(), canvas.Width(), canvas.Height());
    painter.FillRect(drop.left, drop.top, drop.right, drop.bottom, IndexOf(colors.panel));
    painter.StrokeRect(drop.left, drop.top, drop.right, drop.bottom, IndexOf(colors.shadow));
    for (size_t i = 0; i < drop.items.size(); ++i) {
        const ItemBox& box = drop.items[i];
        const BMenuItem* item = box.item;
        if (item->IsSeparator()) {
            // A dark row with a light one below makes the groove; in a box from 41 to 48 they are
            // rows 44 and 45.
            const int32 y = (box.top + box.bottom) / 2;
            painter.FillRect(drop.left + 4, y, drop.right - 4, y, IndexOf(colors.shadow));
            painter.FillRect(drop.left + 4, y + 1, drop.right - 4, y + 1, IndexOf(colors.light));
            continue;
        }
        const bool enabled = item->IsEnabled();
        // A disabled item is not lit even when highlighted names it.
        const bool lit = enabled && int32(i) == highlighted;
        const rgb_color background = lit ? colors.highlight : colors.panel;
        const rgb_color ink = enabled ? colors.text : colors.disabledText;
        if (lit) painter.FillRect(drop.left + 1, box.top, drop.right - 1, box.bottom, IndexOf(background));
        const int32 textTop = box.top + 2;
        // Centres the 9-row mark: a 20-row box gives an offset of (19 - 9) / 2 = 5.
        if (item->IsMarked()) PaintMark(painter, drop.left + 6, box.top + (box.bottom - box.top - 9) / 2, IndexOf(ink));
        painter.Text(drop.left + kMarkColumn, textTop, item->Label(), ink, background);
        const std::string shortcut = ShortcutText(item);
        if (!shortcut.empty()) {
            // Right-aligned, with the last text column at drop.right - kRightMargin: for right 153
            // and width 40 the text covers 104 to 143.
            painter.Text(drop.right - kRightMargin - Text().Width(shortcut) + 1, textTop, shortcut, ink, background);
        }
    }
}

}  // namespace zorbalt::platform
