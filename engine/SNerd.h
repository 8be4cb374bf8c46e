// One member of the crowd. Positions are the top-left corner of its 32 x 32
// box in playfield pixels.
#pragma once

#include "platform/kernel/KernelTypes.h"

struct SNerd {
    int32 mX = 0;
    int32 mY = 0;
    int32 mLife = 0;  // 0 is dead
    bool mElectrocuted = false;
    double mHeading = 0.0;  // radians from +x towards +y; may grow past 2 pi
    double mSpeed = 0.0;    // pixels per frame
    int32 mCorpse = 0;      // corpse sprite is 18 + mCorpse
    bool mSliding = true;   // dead: still drawn as a sprite, not yet painted
};
