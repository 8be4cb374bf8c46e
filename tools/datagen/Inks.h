// The named colours the painters use, each an entry of the system colour map.
#pragma once

#include <cstdint>

namespace zorbalt::datagen {

// The sheet's key colour: index 255 never answers an opaque colour, so no
// drawn pixel can collide with it.
constexpr uint8_t kClear = 255;

// The system entry nearest to a colour, never black 0: a sheet pixel that
// would convert to 0 turns into 1 at load, so we draw with 1 from the start.
uint8_t ink(int red, int green, int blue);

struct Inks {
    uint8_t outline, black, white;
    uint8_t skin, skinShade, hair, hairLight, lens;
    uint8_t shirt, shirtShade, tie, pocket, pants, pantsShade, shoe, sock;
    uint8_t blood, bloodDark, char1, char2, bone, boneShade, spark, sparkBlue, smoke;
    uint8_t steel, steelDark, steelLight, wood, woodDark, yellow, yellowDark, red, redDark;
    uint8_t panel, panelDark, panelLight, slot, slotDark, slotLight, glow, glowLight, gold;
    uint8_t grass[6];
};

const Inks& inks();

}  // namespace zorbalt::datagen
