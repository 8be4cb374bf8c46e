// SDL keys as the old platform's key messages: the key's bytes, the "key"
// scan code (Escape 1, F1 to F12 2 to 13, any other key 0x80 plus SDL's
// scan code) and the modifier bits (Alt is the old command key).
#pragma once

#include <string>

#include <SDL.h>

#include "platform/kernel/KernelTypes.h"

namespace zorbalt::platform::sdl {

struct TranslatedKey {
    std::string bytes;  // empty when the text will come from SDL's text input
    int32 key = 0;
};

int32 ScanCodeOf(SDL_Scancode scancode);
uint32 ModifiersOf(uint16 sdlModifiers);
// Keys that have no text of their own (function keys, arrows, Escape,
// Return...) get their bytes here; printable keys with Alt or Control held
// get the letter, since no text input comes for them.
TranslatedKey TranslateKeyDown(const SDL_Keysym& keysym);
// The text of a printable key when SDL's text input never came.
std::string FallbackText(const SDL_Keysym& keysym);

}  // namespace zorbalt::platform::sdl
