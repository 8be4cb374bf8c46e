/*
 * Joins the settings file, the command line and the platform's hooks. At start fillPortSettings
 * reads the file, lays the command line over it, stores the outcome in the shared settings and
 * registers the two callbacks. From then on the platform calls back here to keep a full-screen
 * switch or save a picture.
 */
#include "port/settings/PortSettings.h"

#include <atomic>
#include <cstdio>

#include "platform/app/PortMessage.h"
#include "platform/storage/PlayerFiles.h"
#include "port/settings/PortChoices.h"
#include "port/settings/PortSettingsFile.h"
#include "port/screenshot/Screenshot.h"

using zorbalt::platform::PrintablePath;
using zorbalt::platform::ProgramName;

namespace {
// The success flag is dropped because said carries the outcome either way.
void SaveScreenshot(const uint8_t* pixels, int32_t width, int32_t height, std::string* said) {
    zorbalt::platform::WriteScreenshot(pixels, width, height, zorbalt::platform::ScreenshotFolder(), said);
}
}  // namespace

void fillPortSettings(const PortChoices& commandLine) {
    PortSettingsFile::Reading reading = PortSettingsFile(PortSettingsFile::playerPath()).read();
    for (const std::string& problem : reading.problems)
        std::fprintf(stderr, "%s: settings: %s\n", ProgramName(), problem.c_str());
    // Must come before applyTo, or the file's values would be stored instead of the command
    // line's.
    reading.choices.overrideWith(commandLine);
    reading.choices.applyTo(portSettings());
    PortHooks hooks;
    hooks.keepFullScreen = savePortFullScreen;
    hooks.saveScreenshot = SaveScreenshot;
    setPortHooks(hooks);
}

void savePortFullScreen(bool fullScreen) {
    // Stored before the file is touched, so the switch holds for this run even when saving fails.
    portSettings().fullScreen.store(fullScreen, std::memory_order_relaxed);
    const PortSettingsFile file(PortSettingsFile::playerPath());
    const PortSettingsFile::Saving saving = file.saveFullScreen(fullScreen);
    if (saving.saved) {
        zorbalt::platform::SettingsWritten();
        return;
    }
    if (saving.unreadable) {
        // Said once: the player switches often, and the file stays as it is.
        static std::atomic<bool> told{false};
        // exchange returns the old value, so only the first caller prints, even if two threads
        // arrive together.
        if (!told.exchange(true)) {
            std::fprintf(stderr, "%s: settings: the full-screen choice is not saved: %s\n", ProgramName(),
                         saving.why.c_str());
        }
        return;
    }
    // Unlike the case above, these failures are told each time. The path is empty when the
    // environment names no folder, so the message names the choice instead.
    std::fprintf(stderr, "%s: settings: cannot save %s: %s\n", ProgramName(),
                 file.path().empty() ? "the full-screen choice" : PrintablePath(file.path()).c_str(),
                 saving.why.c_str());
}
