// Lays the sprites out on the 640 x 480 sheet the game cuts them from.
#pragma once

#include "tools/datagen/IndexedImage.h"

namespace zorbalt::datagen {

class SpriteSheet {
public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;
    static constexpr int kCell = 32;
    static constexpr int kKeyX = 638;  // the pixel whose index the game takes as transparent

    struct Rect {
        int column, row, columns, rows;
    };
    // Sprites 0 to 36 in the game's numbering, in cells.
    static const Rect kSprites[37];

    static IndexedImage paint();
};

}  // namespace zorbalt::datagen
