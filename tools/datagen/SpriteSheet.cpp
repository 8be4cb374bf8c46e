/*
 * Paints the sprite sheet by pasting figures, props, icons and the panel from the painter classes
 * into a grid of 32-pixel cells. kSprites gives the rectangles by sprite number, while paint()
 * places the art with its own cell numbers, so a sprite moved in one must move in the other. The
 * transparent pixels are set last, because art pasted afterwards could cover them.
 */
#include "tools/datagen/SpriteSheet.h"

#include "tools/datagen/IconPainter.h"
#include "tools/datagen/Inks.h"
#include "tools/datagen/NerdPainter.h"
#include "tools/datagen/PanelPainter.h"
#include "tools/datagen/PropPainter.h"

namespace zorbalt::datagen {

// Two sprites may share a rectangle: 16 and 27 are both {2, 9, 2, 2}, and 17 and 35 are both {10,
// 9, 2, 2}.
const SpriteSheet::Rect SpriteSheet::kSprites[37] = {
    {0, 0, 1, 1},  {1, 0, 1, 1},  {2, 0, 1, 1},  {3, 0, 1, 1},  {0, 2, 1, 1},  {1, 2, 1, 1},  {2, 1, 1, 1},
    {3, 1, 1, 1},  {0, 1, 1, 1},  {1, 1, 1, 1},  {6, 0, 1, 1},  {7, 0, 1, 1},  {8, 0, 1, 1},  {9, 0, 1, 1},
    {0, 5, 2, 2},  {2, 5, 2, 2},  {2, 9, 2, 2},  {10, 9, 2, 2}, {6, 1, 1, 1},  {7, 1, 1, 1},  {8, 1, 1, 1},
    {0, 11, 20, 4}, {0, 7, 2, 2}, {2, 7, 2, 2},  {4, 7, 2, 2},  {6, 7, 2, 2},  {0, 9, 2, 2},  {2, 9, 2, 2},
    {4, 9, 2, 2},  {6, 9, 2, 2},  {8, 7, 2, 2},  {10, 7, 2, 2}, {12, 7, 2, 2}, {14, 7, 2, 2}, {8, 9, 2, 2},
    {10, 9, 2, 2}, {12, 9, 2, 2},
};

IndexedImage SpriteSheet::paint() {
    IndexedImage sheet(kWidth, kHeight, kClear);
    auto put = [&](int column, int row, const IndexedImage& art) { sheet.paste(art, column * kCell, row * kCell); };

    // Sprites 0 and 1 are never drawn; they hold a step facing down like 8 and 9.
    put(0, 0, NerdPainter::walking(Facing::Down, 0));
    put(1, 0, NerdPainter::walking(Facing::Down, 1));
    for (int f = 0; f < 2; ++f) {
        put(2 + f, 0, NerdPainter::walking(Facing::Right, f));
        put(f, 2, NerdPainter::walking(Facing::Up, f));
        put(2 + f, 1, NerdPainter::walking(Facing::Left, f));
        put(f, 1, NerdPainter::walking(Facing::Down, f));
        put(6 + f, 0, NerdPainter::electrocuted(f));
        // Rollers are two cells wide, hence the step of 2 * f.
        put(2 * f, 5, PropPainter::roller(f));
    }
    put(8, 0, NerdPainter::corpse(Death::Electrocution));
    put(9, 0, PropPainter::aimMark());
    put(6, 1, NerdPainter::corpse(Death::Rifle));
    put(7, 1, NerdPainter::corpse(Death::Explosion));
    put(8, 1, NerdPainter::corpse(Death::Crushed));
    put(0, 11, PanelPainter::paint());
    for (int slot = 0; slot < 8; ++slot) {
        // Slot 5 gives column 2, row 9, with its selected form eight cells to the right at column
        // 10; slot 7 has no selected form.
        const int column = (slot % 4) * 2, row = slot < 4 ? 7 : 9;
        put(column, row, IconPainter::plain(slot));
        if (slot < 7) put(column + 8, row, IconPainter::selected(slot));
    }

    // The game treats these two pixels of every sprite as transparent; make
    // the sheet say so too, so that what it shows is what the game draws.
    for (const Rect& r : kSprites) {
        sheet.set(r.column * kCell, r.row * kCell, kClear);
        sheet.set(r.column * kCell, r.row * kCell + 1, kClear);
    }
    sheet.set(kKeyX, 0, kClear);
    return sheet;
}

}  // namespace zorbalt::datagen
