// app_info: what the application knows of itself. Its ref is the program's
// own executable file (the real file, however the program was started).
#pragma once

#include <string>

#include "platform/kernel/KernelTypes.h"
#include "platform/storage/EntryRef.h"

constexpr int32 B_MIME_TYPE_LENGTH = 256;

struct app_info {
    thread_id thread = -1;
    team_id team = -1;
    port_id port = -1;
    uint32 flags = 0;
    entry_ref ref;
    char signature[B_MIME_TYPE_LENGTH] = {};
};

namespace zorbalt::platform {
// The real path of the running executable; tests may override it.
std::string ProgramFilePath();
// Platform-internal, for the test seam of platform/testing: an empty path
// restores the real one.
void SetProgramFilePathOverride(const std::string& path);
}
