// Where the font the game's text is drawn in lies: the system's sans-serif
// face on a desktop, the one packed with the page in a browser.
#pragma once

#include <string>

namespace zorbalt::platform::sdl {

// Empty when there is none.
std::string SystemFontFile();

}  // namespace zorbalt::platform::sdl
