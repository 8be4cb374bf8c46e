// What the back-end does after the game writes one of the player's own
// files. A desktop's files are the player's already; a page's live in its
// memory and are kept in the browser's storage or handed to the player.
#pragma once

#include <string>

namespace zorbalt::platform {

// The settings file was written: keep it past this visit.
void SettingsWritten();

// A picture was saved at path: hand it to the player as well.
void PictureSaved(const std::string& path);

}  // namespace zorbalt::platform
