/*
 * Passes a test's program path on to the platform, turning null into "".
 */
#include "platform/testing/ProgramPathOverride.h"

#include "platform/storage/AppInfo.h"

namespace zorbalt::platform::testing {

void SetProgramFilePath(const char* path) {
    zorbalt::platform::SetProgramFilePathOverride(path ? path : "");
}

}  // namespace zorbalt::platform::testing
