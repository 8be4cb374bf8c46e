// What the port's own lines on standard error share: they begin with the
// program's name, and whatever they echo from outside (an argument, a path,
// a line of a file) is made fit for a terminal first.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zorbalt::platform {

// "zorbalt", or "zorbalt.x86" in the legacy build.
const char* ProgramName();

// The text with every byte a terminal could act on written as \xNN (control
// codes, invalid UTF-8, C1 controls and bidirectional overrides) and a
// backslash as \\; when longer than `most` bytes, cut there with "...".
std::string Printable(std::string_view text, std::size_t most = 120);
// The same for a path, which may be long and still be the player's own.
inline std::string PrintablePath(std::string_view path) { return Printable(path, 4096); }

}  // namespace zorbalt::platform
