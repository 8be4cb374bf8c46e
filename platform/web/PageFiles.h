// Where the page's packed files lie in its file system: the program's
// folder with the game's data beside it, and the font the text is drawn in.
#pragma once

namespace zorbalt::platform::web {

inline constexpr const char* kProgramFile = "/zorbalt/zorbalt";
inline constexpr const char* kFontFile = "/fonts/DejaVuSans.ttf";

}  // namespace zorbalt::platform::web
