// The 640 x 480 playfield floor: a mown lawn. Every feature repeats every
// 640 pixels across and every 240 down, so the picture tiles without a seam
// both as is and cut after its row 239.
#pragma once

#include "tools/datagen/IndexedImage.h"

namespace zorbalt::datagen {

class FloorPainter {
public:
    static constexpr int kPeriodX = 640;
    static constexpr int kPeriodY = 240;
    static IndexedImage paint();
};

}  // namespace zorbalt::datagen
