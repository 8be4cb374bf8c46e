// The 640 x 128 weapon panel behind the icons: eight recessed slots on the
// left, the game's name on the right.
#pragma once

#include "tools/datagen/IndexedImage.h"

namespace zorbalt::datagen {

class PanelPainter {
public:
    static IndexedImage paint();
};

}  // namespace zorbalt::datagen
