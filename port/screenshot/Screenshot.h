// Screenshots: the picture a window shows, at its own size and in its own
// colours, saved as a PNG in the player's pictures folder.
#pragma once

#include <ctime>
#include <string>

#include "platform/kernel/KernelTypes.h"

namespace zorbalt::platform {

// $XDG_PICTURES_DIR/Zorbalt when that is an absolute path; else the
// pictures folder that user-dirs.dirs in $XDG_CONFIG_HOME (or ~/.config)
// names, where desktops keep it, followed by /Zorbalt; else
// ~/Pictures/Zorbalt; "" when there is no home folder either.
std::string ScreenshotFolder();

// Writes width x height system colour indexes as "zorbalt-YYYYMMDD-HHMMSS.png"
// in folder (made when missing; a suffix "-2", "-3"... when the name is
// taken, never overwriting a file). said gets the one line for the player,
// fit for a terminal: where it went, or why it could not be written. True
// when saved.
bool WriteScreenshot(const uint8* pixels, int32 width, int32 height, const std::string& folder,
                     std::string* said, std::time_t when = std::time(nullptr));

}  // namespace zorbalt::platform
