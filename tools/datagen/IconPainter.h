// The weapon panel's 64 x 64 icons. The plain form has kClear around the
// picture, so the panel's slot shows through; the selected form is an opaque
// lit tile behind the same picture.
#pragma once

#include "tools/datagen/IndexedImage.h"

namespace zorbalt::datagen {

class IconPainter {
public:
    // Slots 0 to 6 are the weapons, 7 the quit icon.
    static IndexedImage plain(int slot);
    static IndexedImage selected(int slot);

private:
    static IndexedImage rifle();
    static IndexedImage automatic();
    static IndexedImage dynamite();
    static IndexedImage bolt();
    static IndexedImage bomb();
    static IndexedImage quit();
};

}  // namespace zorbalt::datagen
