// Reading a whole small file that comes from outside (a replay, the
// settings): only a plain file is read, so a named pipe or a device cannot
// block the start, and only up to a size the caller names.
#pragma once

#include <cstddef>
#include <string>
#include <sys/types.h>

namespace zorbalt::platform {

enum class PlainFileRead { kRead, kMissing, kTooLarge, kFailed };

// The file's bytes into `bytes` and its permission bits into `mode` (when
// not null). kMissing when nothing is at path; kTooLarge past `most`
// bytes; kFailed with the reason in `why` ("not a plain file", or the
// system's words).
PlainFileRead ReadPlainFile(const std::string& path, std::size_t most, std::string& bytes, std::string& why,
                            mode_t* mode = nullptr);

}  // namespace zorbalt::platform
