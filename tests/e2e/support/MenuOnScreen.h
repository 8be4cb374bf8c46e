// The game menu as a screenshot shows it, read from the window's content
// pixels: its frame and its items, told apart by the separator lines.
#pragma once

#include <functional>
#include <vector>

#include "tests/e2e/support/Image.h"

namespace zorbalt::e2e {

// A content pixel of one screenshot.
using ContentPixels = std::function<Rgb(int x, int y)>;

struct MenuOnScreen {
    int left = 0, top = 0, right = -1, bottom = -1;
    Rgb panel;
    struct Item {
        int top, bottom;
    };
    std::vector<Item> items;  // between separators; a group of two is split
};

// The menu drops from the bar's bottom at the left edge, filled with the
// bar's own colour and framed by a darker line: its right edge is where its
// first row stops, its bottom where its third column does. False while no
// menu shows.
inline bool ReadMenuFrame(const ContentPixels& at, MenuOnScreen& m) {
    m.left = 0;
    m.top = 19;
    m.panel = at(600, 9);  // the bar, right of its titles
    m.right = m.bottom = -1;
    for (int x = 1; x < 640 && m.right < 0; ++x)
        if (at(x, m.top + 1) != m.panel) m.right = x;
    for (int y = m.top + 1; y < 372 && m.bottom < 0; ++y)
        if (at(2, y) != m.panel) m.bottom = y;
    return m.right > 60 && m.bottom > m.top + 60;
}

inline MenuOnScreen ReadMenu(const ContentPixels& at) {
    MenuOnScreen m;
    ReadMenuFrame(at, m);
    auto separator = [&](int y) {
        Rgb first = at(m.left + 4, y);
        if (first == m.panel) return false;
        for (int x = m.left + 4; x <= m.right - 4; ++x)
            if (at(x, y) != first) return false;
        return true;
    };
    std::vector<MenuOnScreen::Item> groups;
    int start = m.top + 1;
    for (int y = m.top + 1; y <= m.bottom; ++y) {
        if (separator(y) || y == m.bottom) {
            if (y - start >= 6) groups.push_back({start, y - 1});
            start = y + 1;
        }
    }
    // The screen-mode group holds two items of the same height.
    if (groups.size() == 4) {
        auto g = groups[2];
        int half = (g.bottom - g.top + 1) / 2;
        groups[2] = {g.top, g.top + half - 1};
        groups.insert(groups.begin() + 3, MenuOnScreen::Item{g.top + half, g.bottom});
    }
    m.items = groups;
    return m;
}

}  // namespace zorbalt::e2e
