/*
 * Answers colour queries straight from the shared system colour map and keeps no state: the screen
 * id and the alpha argument are ignored, and every BScreen is valid.
 */
#include "platform/interface/Screen.h"

#include "platform/interface/SystemColorMap.h"

using zorbalt::platform::NearestSystemIndex;
using zorbalt::platform::SystemColorMap;

BScreen::BScreen(screen_id) {}

bool BScreen::IsValid() const { return true; }

uint8 BScreen::IndexForColor(uint8 red, uint8 green, uint8 blue, uint8) {
    return NearestSystemIndex(red, green, blue);
}

uint8 BScreen::IndexForColor(rgb_color color) {
    return NearestSystemIndex(color.red, color.green, color.blue);
}

rgb_color BScreen::ColorForIndex(uint8 index) const { return SystemColorMap()[index]; }
