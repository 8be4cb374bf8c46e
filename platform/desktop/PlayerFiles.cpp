#include "platform/storage/PlayerFiles.h"

namespace zorbalt::platform {

// Written where the player keeps them: nothing more to do.
void SettingsWritten() {}

void PictureSaved(const std::string& /*path*/) {}

}  // namespace zorbalt::platform
