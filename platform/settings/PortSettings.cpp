/*
 * Keeps one settings object for the process, fills it from the file's choices with the command
 * line's laid over them, and writes a full-screen switch back to the file.
 */
#include "platform/settings/PortSettings.h"

#include <cstdio>

#include "platform/settings/PortChoices.h"
#include "platform/settings/PortSettingsFile.h"

PortSettings& portSettings() {
    static PortSettings settings;
    return settings;
}

void fillPortSettings(const PortChoices& commandLine) {
    PortSettingsFile::Reading reading = PortSettingsFile(PortSettingsFile::playerPath()).read();
    for (const std::string& problem : reading.problems)
        std::fprintf(stderr, "zorbalt: settings: %s\n", problem.c_str());
    reading.choices.overrideWith(commandLine);
    reading.choices.applyTo(portSettings());
}

void savePortFullScreen(bool fullScreen) {
    // The running program's flag changes first, so the switch holds for this run even when the
    // file cannot be saved.
    portSettings().fullScreen.store(fullScreen, std::memory_order_relaxed);
    const PortSettingsFile file(PortSettingsFile::playerPath());
    const std::string why = file.saveFullScreen(fullScreen);
    if (!why.empty()) {
        std::fprintf(stderr, "zorbalt: settings: cannot save %s: %s\n",
                     file.path().empty() ? "the full-screen choice" : file.path().c_str(), why.c_str());
    }
}
