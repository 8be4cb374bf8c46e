// What the weapon panel's icon cells and the aim mark should look like on
// screen, worked out from the sprite sheet the game loads: each icon over
// the panel background, in the colours of the screen's colour map.
#pragma once

#include <string>
#include <vector>

#include "tests/e2e/support/Image.h"

namespace zorbalt::e2e {

class PanelArt {
public:
    static constexpr int kCell = 64;

    bool load(const std::string& sheetPath, std::string& error);

    // The 64 x 64 pixels of the cell of slot 0 to 7, row after row.
    const std::vector<Rgb>& cell(int slot, bool selected) const {
        return mCells[slot][selected ? 1 : 0];
    }

    struct Pixel {
        int x, y;
        Rgb colour;
    };
    // The aim mark's opaque pixels, relative to its top-left corner.
    const std::vector<Pixel>& aimMark() const { return mAimMark; }

private:
    std::vector<Rgb> mCells[8][2];
    std::vector<Pixel> mAimMark;
};

// How far a screenshot's cell of that slot looks selected: among the
// pixels where the two icons differ, the share that shows the selected one
// (0 to 1; -1 when the two icons do not differ at all).
template <class PixelAt>
double SelectedShare(const PanelArt& art, int slot, PixelAt pixelAt) {
    const auto& on = art.cell(slot, true);
    const auto& off = art.cell(slot, false);
    int differing = 0, showingOn = 0;
    auto near = [](Rgb a, Rgb b) {
        auto d = [](int x, int y) { return x > y ? x - y : y - x; };
        return d(a.r, b.r) <= 12 && d(a.g, b.g) <= 12 && d(a.b, b.b) <= 12;
    };
    for (int y = 0; y < PanelArt::kCell; ++y)
        for (int x = 0; x < PanelArt::kCell; ++x) {
            int i = y * PanelArt::kCell + x;
            if (near(on[i], off[i])) continue;
            ++differing;
            if (near(pixelAt(x, y), on[i])) ++showingOn;
        }
    return differing == 0 ? -1.0 : double(showingOn) / differing;
}

}  // namespace zorbalt::e2e
