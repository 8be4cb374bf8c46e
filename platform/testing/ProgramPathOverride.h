// Test seam: make app_info report another program file, so that in-process
// tests can run the game against a data folder of their own. Tests only.
#pragma once

namespace zorbalt::platform::testing {
void SetProgramFilePath(const char* path);  // null restores the real one
}
