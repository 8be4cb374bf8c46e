// The screen's 8-bit colour map: 256 entries of our own design, shared by the
// display, the GIF reader's screen mode and the game-data generator.
// Index 0 is black, 1 a near-black (sprite pixels that would convert to 0
// use it), 63 white and 255 the transparent index.
#pragma once

#include <array>

#include "platform/interface/InterfaceDefs.h"

namespace zorbalt::platform {

constexpr uint8 kSystemBlackIndex = 0;
constexpr uint8 kSystemNearBlackIndex = 1;
constexpr uint8 kSystemWhiteIndex = 63;
constexpr uint8 kSystemTransparentIndex = 255;

const std::array<rgb_color, 256>& SystemColorMap();

// The nearest entry by squared RGB distance, ties to the lower index; never
// the transparent index 255. Exact, through a precomputed inverse table.
uint8 NearestSystemIndex(uint8 red, uint8 green, uint8 blue);

}  // namespace zorbalt::platform
