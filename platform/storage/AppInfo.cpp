#include "platform/storage/AppInfo.h"

#include <mutex>

#include "platform/storage/RunningProgram.h"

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
    return RunningProgramFile();
}

void SetProgramFilePathOverride(const std::string& path) {
    std::lock_guard<std::mutex> g(gOverrideMutex);
    gOverride = path;
}

}  // namespace zorbalt::platform
