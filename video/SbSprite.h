// One sprite: its size and one image per graphics set, stored as final
// screen colour indices, row after row with stride mWidth.
#pragma once

#include "platform/kernel/KernelTypes.h"

struct SbSprite {
    SbSprite() = default;
    ~SbSprite();
    SbSprite(const SbSprite&) = delete;
    SbSprite& operator=(const SbSprite&) = delete;

    int32 mWidth = 0;
    int32 mHeight = 0;
    // Null when the sprite has no image for that set. The two background
    // sprites use one buffer for both; their owner clears mImage[1] first.
    uint8* mImage[2] = {nullptr, nullptr};
};
