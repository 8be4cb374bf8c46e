/*
 * Turns the painters' named colours into indices of the system colour map. ink() looks up one
 * colour; inks() does so for the whole table on its first call and hands out the same table after
 * that. Painters can therefore ask for it freely, and two names may end up with the same index.
 */
#include "tools/datagen/Inks.h"

#include "platform/interface/SystemColorMap.h"

namespace zorbalt::datagen {

uint8_t ink(int red, int green, int blue) {
    // The casts keep the low 8 bits only, so each part has to be 0 to 255; 256 would turn into 0.
    const uint8_t index = zorbalt::platform::NearestSystemIndex(uint8_t(red), uint8_t(green), uint8_t(blue));
    return index == zorbalt::platform::kSystemBlackIndex ? zorbalt::platform::kSystemNearBlackIndex : index;
}

const Inks& inks() {
    static const Inks all = [] {
        Inks k{};
        k.outline = ink(16, 16, 16);
        k.black = ink(34, 34, 34);
        k.white = ink(255, 255, 255);
        k.skin = ink(255, 214, 170);
        k.skinShade = ink(228, 168, 120);
        k.hair = ink(76, 48, 32);
        k.hairLight = ink(124, 78, 52);
        k.lens = ink(204, 255, 255);
        k.shirt = ink(238, 238, 238);
        k.shirtShade = ink(187, 187, 187);
        k.tie = ink(204, 0, 0);
        k.pocket = ink(51, 102, 204);
        k.pants = ink(170, 140, 80);
        k.pantsShade = ink(140, 112, 64);
        k.shoe = ink(56, 36, 24);
        k.sock = ink(255, 255, 255);
        k.blood = ink(180, 0, 0);
        k.bloodDark = ink(102, 0, 0);
        k.char1 = ink(68, 68, 68);
        k.char2 = ink(34, 34, 34);
        k.bone = ink(255, 255, 204);
        k.boneShade = ink(204, 204, 153);
        k.spark = ink(255, 255, 102);
        k.sparkBlue = ink(102, 204, 255);
        // smoke and steel ask for the same colour and so share an index; a recolor() of one takes
        // the other along.
        k.smoke = ink(136, 136, 136);
        k.steel = ink(136, 136, 136);
        k.steelDark = ink(68, 68, 68);
        k.steelLight = ink(204, 204, 204);
        k.wood = ink(176, 114, 76);
        k.woodDark = ink(124, 78, 52);
        k.yellow = ink(255, 204, 0);
        k.yellowDark = ink(204, 153, 0);
        k.red = ink(255, 0, 0);
        k.redDark = ink(153, 0, 0);
        k.panel = ink(51, 51, 102);
        k.panelDark = ink(34, 34, 34);
        k.panelLight = ink(102, 102, 153);
        k.slot = ink(51, 51, 51);
        k.slotDark = ink(16, 16, 16);
        k.slotLight = ink(119, 119, 119);
        k.glow = ink(0, 102, 153);
        k.glowLight = ink(51, 153, 204);
        k.gold = ink(255, 204, 51);
        // The floor paints its base with entries 1 to 4 and uses 0 only for shadow and 5 for
        // sunlit blades.
        const int grass[6][3] = {{44, 62, 34}, {64, 84, 44}, {51, 102, 51}, {88, 104, 56}, {102, 153, 51}, {51, 153, 51}};
        for (int i = 0; i < 6; ++i) k.grass[i] = ink(grass[i][0], grass[i][1], grass[i][2]);
        return k;
    }();
    return all;
}

}  // namespace zorbalt::datagen
