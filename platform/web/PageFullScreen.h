// The page's full screen, which only the page's own handlers may switch:
// the program keeps the player's choice for the next visit, as the desktop
// keeps it for the next start.
#pragma once

namespace zorbalt::platform::web {

// On the display's thread, once the canvas is made: the page's word that it
// switched is handled here from then on.
void ListenToPageFullScreen();

}  // namespace zorbalt::platform::web
