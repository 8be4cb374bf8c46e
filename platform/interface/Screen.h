// BScreen: the screen's colour map and nearest-colour rule.
#pragma once

#include "platform/interface/InterfaceDefs.h"

class BScreen {
public:
    explicit BScreen(screen_id id = B_MAIN_SCREEN_ID);
    bool IsValid() const;
    uint8 IndexForColor(uint8 red, uint8 green, uint8 blue, uint8 alpha = 255);
    uint8 IndexForColor(rgb_color color);
};
