#include "platform/storage/RunningProgram.h"

#include <unistd.h>

namespace zorbalt::platform {

std::string RunningProgramFile() {
    // /proc/self/exe names the real file, whatever path or link started us.
    char buffer[4096];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0 || size_t(n) >= sizeof buffer - 1) return {};
    return std::string(buffer, size_t(n));
}

}  // namespace zorbalt::platform
