// Runs a helper program (xdotool, import, cmake) to completion, with a
// time-out, and collects what it printed.
#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

namespace zorbalt::e2e {

struct CommandResult {
    bool finished = false;  // false: could not start, or killed at the time-out
    int status = -1;        // exit status when it finished normally
    std::string output;     // standard output and standard error together

    bool ok() const { return finished && status == 0; }
};

CommandResult RunCommand(const std::vector<std::string>& argv,
                         const std::map<std::string, std::string>& env = {},
                         double timeoutSeconds = 30.0);

// Starts a long-lived helper (the X server, the game) that dies with the
// test process, even when that is killed at a time-out. argv[0] is a path or
// a name looked up on PATH; the child starts in dir (when not empty) with
// standard input from /dev/null, standard output and error to the given
// files ("" for /dev/null), and passFd, when not -1, as its descriptor 3.
// Returns the child's id, or -1.
pid_t SpawnTied(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                const std::string& dir, const std::string& stdoutPath,
                const std::string& stderrPath, int passFd = -1);

// The current environment with the given variables set (an empty value
// removes the variable).
std::vector<std::string> MergedEnvironment(const std::map<std::string, std::string>& env);

}  // namespace zorbalt::e2e
