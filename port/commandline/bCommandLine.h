// The program's options. Each option is one row of the table in
// bCommandLine.cpp: adding one is adding a row and, when it carries a choice,
// a field here.
#pragma once

#include <string>

#include "port/replay/bCReplaySession.h"
#include "port/settings/PortChoices.h"

struct CommandLine {
    enum class Action { kPlay, kHelp, kVersion, kError };

    Action action = Action::kPlay;
    PortChoices choices;  // what the options chose; unset ones leave the settings file's
    CReplaySession::Request replay;  // --record, --play or --timedemo, and --no-present
    int replayOptions = 0;           // how many of those three were given
    std::string error;    // for kError: one line naming the option at fault
};

// Reads every argument after the program's name; "--" ends the options. A
// fault anywhere wins over --help and --version, so a mistyped line never
// starts anything. Faults echo the argument made fit for a terminal.
CommandLine parseCommandLine(int argc, const char* const* argv);

// The usage text, with the program's name as it was started.
std::string commandLineUsage(const char* argv0);

// The release line --version prints; it names the legacy build as such.
std::string commandLineVersion();

// The exit status of a command line that could not be read.
constexpr int kCommandLineErrorStatus = 2;
