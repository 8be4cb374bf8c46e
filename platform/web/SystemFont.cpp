/*
 * Answers with the fixed path of the page's packed font.
 */
#include "platform/sdl/SystemFont.h"

#include "platform/web/PageFiles.h"

namespace zorbalt::platform::sdl {

std::string SystemFontFile() { return web::kFontFile; }

}  // namespace zorbalt::platform::sdl
