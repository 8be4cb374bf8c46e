/*
 * Builds the weapon panel in one pass, later layers covering earlier ones. A 4 x 2 grid of slots
 * fills the left 256 pixels and the name plate the other 384. Inks come from one shared palette,
 * and the nerds are pasted last with kClear as the colour to skip.
 */
#include "tools/datagen/PanelPainter.h"

#include <string>

#include "tools/datagen/Inks.h"
#include "tools/datagen/NerdPainter.h"
#include "tools/datagen/PixelFont.h"

namespace zorbalt::datagen {

IndexedImage PanelPainter::paint() {
    const Inks& k = inks();
    IndexedImage img(640, 128, k.panel);
    // Slots: sunk into the panel, lit from the top left, with their key.
    for (int slot = 0; slot < 8; ++slot) {
        const int x = (slot % 4) * 64, y = (slot / 4) * 64;
        img.fillRect(x, y, 64, 64, k.slot);
        img.fillRect(x, y, 64, 2, k.slotDark);
        img.fillRect(x, y, 2, 64, k.slotDark);
        img.fillRect(x, y + 62, 64, 2, k.slotLight);
        img.fillRect(x + 62, y, 2, 64, k.slotLight);
        // Slots count from 0 but the keys from 1, so slot 5 sits at (64, 64) and shows "6".
        PixelFont::draw(img, x + 4, y + 4, std::to_string(slot + 1), k.slotLight);
    }
    // The name plate.
    const int left = 256;
    for (int y = 0; y < 128; ++y)
        for (int x = left; x < 640; ++x)
            if ((y < 6 || y > 121) && (x + y) % 2 == 0) img.set(x, y, k.panelDark);
    img.fillRect(left, 0, 2, 128, k.panelLight);
    const std::string name = "ZORBALT";
    const int scale = 6;
    const int nameX = left + (384 - PixelFont::width(name, scale)) / 2;
    // The shadow goes first, 3 pixels right and down, so the gold letters cover it.
    PixelFont::draw(img, nameX + 3, 23, name, k.outline, scale);
    PixelFont::draw(img, nameX, 20, name, k.gold, scale);
    // At scale 6 these six rows are the top font pixel of each letter; only gold is recoloured, so
    // shadow and panel stay.
    for (int x = nameX; x < nameX + PixelFont::width(name, scale); ++x)
        for (int y = 20; y < 26; ++y)
            if (img.at(x, y) == k.gold) img.set(x, y, k.spark);
    const std::string motto = "STOP THE NERDS";
    PixelFont::draw(img, left + (384 - PixelFont::width(motto, 2)) / 2, 78, motto, k.white, 2);
    const std::string keys = "KEYS 1-8 PICK A WEAPON";
    PixelFont::draw(img, left + (384 - PixelFont::width(keys)) / 2, 104, keys, k.panelLight);
    // Two nerds guard the name.
    img.paste(NerdPainter::walking(Facing::Right, 0), left + 14, 70, kClear);
    // 46 is the 32 pixel sprite plus the 14 pixel margin on the other side.
    img.paste(NerdPainter::walking(Facing::Left, 1), 640 - 46, 70, kClear);
    return img;
}

}  // namespace zorbalt::datagen
