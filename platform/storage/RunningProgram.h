// The file the running program was started from, as the system tells it.
#pragma once

#include <string>

namespace zorbalt::platform {

// Empty when the system cannot tell.
std::string RunningProgramFile();

}  // namespace zorbalt::platform
