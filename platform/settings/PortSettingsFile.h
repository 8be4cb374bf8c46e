// The settings file: plain "key = value" lines for full screen, scale and
// mute, kept in $XDG_CONFIG_HOME/zorbalt/zorbalt.conf (else
// ~/.config/zorbalt/zorbalt.conf). It is only a comfort: a file that cannot
// be read or written costs the player one line on standard error, never the
// game.
#pragma once

#include <string>
#include <vector>

#include "platform/settings/PortChoices.h"

class PortSettingsFile {
public:
    struct Reading {
        PortChoices choices;
        std::vector<std::string> problems;  // one line each, for standard error
    };

    explicit PortSettingsFile(std::string path) : mPath(std::move(path)) {}

    // Where the player's file lies, from the environment; empty when
    // neither XDG_CONFIG_HOME nor HOME gives a folder.
    static std::string playerPath();

    const std::string& path() const { return mPath; }

    // A missing file is the defaults, without a word. A file that cannot be
    // read, is too large or holds a line it cannot read is the defaults
    // and one problem; an unknown key is left out with one problem.
    Reading read() const;

    // Sets the full-screen line, keeping every other line as it stands,
    // through a temporary file renamed over the old one, so the file is
    // whole or untouched. Empty on success, else why not.
    std::string saveFullScreen(bool fullScreen) const;

private:
    std::string mPath;
};
