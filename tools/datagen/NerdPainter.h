// The nerd in every pose the game draws: 32 x 32 cells, index kClear around.
#pragma once

#include "tools/datagen/IndexedImage.h"

namespace zorbalt::datagen {

enum class Facing { Down, Up, Right, Left };
enum class Death { Rifle, Explosion, Crushed, Electrocution };

class NerdPainter {
public:
    // Frames 0 and 1 of a step: the legs and arms swap.
    static IndexedImage walking(Facing facing, int frame);
    // Frame 0 shows the bones, frame 1 the sparks.
    static IndexedImage electrocuted(int frame);
    static IndexedImage corpse(Death death);

private:
    static IndexedImage front(int frame, bool back);
    static IndexedImage side(int frame);
    static IndexedImage xray();
    static void arms(IndexedImage& img, int frame);
    static void legs(IndexedImage& img, int frame);
};

}  // namespace zorbalt::datagen
