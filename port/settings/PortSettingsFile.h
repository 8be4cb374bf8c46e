// The settings file: plain "key = value" lines for full screen, scale and
// mute, kept in $XDG_CONFIG_HOME/zorbalt/zorbalt.conf (else
// ~/.config/zorbalt/zorbalt.conf). It is only a comfort: a file that cannot
// be read or written costs the player a line on standard error, never the
// game, and a file the game could not read is never written.
#pragma once

#include <string>
#include <vector>

#include "port/settings/PortChoices.h"

class PortSettingsFile {
public:
    struct Reading {
        PortChoices choices;
        std::vector<std::string> problems;  // one line each, for standard error
    };

    struct Saving {
        bool saved = false;
        // The file is not one the game could read (not a plain file, too
        // large, or holding lines that are no settings): it was left alone.
        bool unreadable = false;
        std::string why;  // when not saved
    };

    explicit PortSettingsFile(std::string path) : mPath(std::move(path)) {}

    // Where the player's file lies, from the environment; empty when
    // neither XDG_CONFIG_HOME nor HOME gives a folder.
    static std::string playerPath();

    const std::string& path() const { return mPath; }

    // A missing file is the defaults, without a word. A file that cannot be
    // read or is too large is the defaults and one problem. A line with a
    // bad value, an unknown key or no "key = value" at all is left out with
    // one problem naming it; the other lines count.
    Reading read() const;

    // Sets the full-screen line's value, keeping the rest of that line (its
    // comment) and every other line as it stands, but for lines read() left
    // out, which become comments so that they are not told again. A link is
    // followed: the file it leads to is replaced, through a temporary file in
    // its own folder renamed over it, and keeps its permissions.
    Saving saveFullScreen(bool fullScreen) const;

private:
    std::string mPath;
};
