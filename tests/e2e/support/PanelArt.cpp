#include "tests/e2e/support/PanelArt.h"

#include <gif_lib.h>

#include "platform/interface/SystemColorMap.h"

namespace zorbalt::e2e {

namespace {

constexpr int kSheetWidth = 640;
constexpr int kSheetHeight = 480;

// Top-left grid cell (column, row) of each slot's icon.
struct CellPos {
    int column, row;
};
CellPos IconCell(int slot, bool selected) {
    if (slot == 7) return {6, 9};
    int row = slot < 4 ? 7 : 9;
    int column = 2 * (slot % 4) + (selected ? 8 : 0);
    return {column, row};
}

}  // namespace

bool PanelArt::load(const std::string& sheetPath, std::string& error) {
    int gifError = 0;
    GifFileType* gif = DGifOpenFileName(sheetPath.c_str(), &gifError);
    if (gif == nullptr) {
        error = "cannot open " + sheetPath + ": " + GifErrorString(gifError);
        return false;
    }
    bool ok = DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0 && gif->SColorMap != nullptr &&
              gif->SavedImages[0].ImageDesc.Width == kSheetWidth &&
              gif->SavedImages[0].ImageDesc.Height >= kSheetHeight;
    if (!ok) {
        error = "unexpected sprite sheet " + sheetPath;
        DGifCloseFile(gif, &gifError);
        return false;
    }
    const GifByteType* raw = gif->SavedImages[0].RasterBits;
    const ColorMapObject* map = gif->SColorMap;
    const int key = raw[638];

    // A sheet pixel as the game draws it: the key colour and the first pixel
    // of a sprite's first two rows are transparent (-1); others become the
    // nearest screen colour, never index 0.
    auto drawn = [&](int sx, int sy, int spriteX, int spriteY) -> int {
        int p = raw[sy * kSheetWidth + sx];
        if (p == key || (sx == spriteX && sy < spriteY + 2)) return -1;
        GifColorType c = p < map->ColorCount ? map->Colors[p] : GifColorType{0, 0, 0};
        int q = platform::NearestSystemIndex(c.Red, c.Green, c.Blue);
        return q == 0 ? 1 : q;
    };
    const auto& colours = platform::SystemColorMap();
    for (int slot = 0; slot < 8; ++slot)
        for (int selected = 0; selected < 2; ++selected) {
            CellPos icon = IconCell(slot, selected != 0);
            int panelX = kCell * (slot % 4), panelY = kCell * (slot / 4);
            auto& cell = mCells[slot][selected];
            cell.resize(kCell * kCell);
            for (int y = 0; y < kCell; ++y)
                for (int x = 0; x < kCell; ++x) {
                    int ix = 32 * icon.column, iy = 32 * icon.row;
                    int index = drawn(ix + x, iy + y, ix, iy);
                    // Through the icon: the panel background (sprite at
                    // cells (0, 11)), through that the cleared panel.
                    if (index < 0) index = drawn(panelX + x, 352 + panelY + y, 0, 352);
                    if (index < 0) index = 0;
                    rgb_color c = colours[static_cast<size_t>(index)];
                    cell[static_cast<size_t>(y * kCell + x)] = {c.red, c.green, c.blue};
                }
        }
    // The aim mark: 32 x 32 from cell (9, 0).
    mAimMark.clear();
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            int index = drawn(9 * 32 + x, y, 9 * 32, 0);
            if (index < 0) continue;
            rgb_color c = colours[static_cast<size_t>(index)];
            mAimMark.push_back({x, y, {c.red, c.green, c.blue}});
        }
    DGifCloseFile(gif, &gifError);
    return true;
}

}  // namespace zorbalt::e2e
