/*
 * Answers nearest-colour queries by passing the three channels to NearestSystemIndex; the screen
 * id and the alpha do not affect the result.
 */
#include "platform/interface/Screen.h"

#include "platform/interface/SystemColorMap.h"

using zorbalt::platform::NearestSystemIndex;

BScreen::BScreen(screen_id) {}

bool BScreen::IsValid() const { return true; }

uint8 BScreen::IndexForColor(uint8 red, uint8 green, uint8 blue, uint8) {
    return NearestSystemIndex(red, green, blue);
}

uint8 BScreen::IndexForColor(rgb_color color) {
    return NearestSystemIndex(color.red, color.green, color.blue);
}
