#include "platform/storage/AppInfo.h"

#include <unistd.h>

#include <mutex>

namespace zorbalt::platform {
namespace {

// Written by tests, read by whichever thread asks for the app_info.
std::mutex gOverrideMutex;
std::string gOverride;

}  // namespace

std::string ProgramFilePath() {
    {
        std::lock_guard<std::mutex> g(gOverrideMutex);
        if (!gOverride.empty()) return gOverride;
    }
    // /proc/self/exe names the real file, whatever path or link started us.
    char buffer[4096];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0 || size_t(n) >= sizeof buffer - 1) return {};
    return std::string(buffer, size_t(n));
}

void SetProgramFilePathOverride(const std::string& path) {
    std::lock_guard<std::mutex> g(gOverrideMutex);
    gOverride = path;
}

}  // namespace zorbalt::platform
