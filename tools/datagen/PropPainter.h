// The things the game draws over the crowd: the aim mark, the roller and the
// falling can.
#pragma once

#include "tools/datagen/IndexedImage.h"

namespace zorbalt::datagen {

class PropPainter {
public:
    static IndexedImage aimMark();           // 32 x 32
    static IndexedImage roller(int frame);   // 64 x 64, a road roller heading right
    static IndexedImage can();               // 64 x 64, a soda can with speed lines
};

}  // namespace zorbalt::datagen
