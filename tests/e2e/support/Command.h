// Runs a helper program (xdotool, import, cmake) to completion, with a
// time-out, and collects what it printed.
#pragma once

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

// The current environment with the given variables set (an empty value
// removes the variable).
std::vector<std::string> MergedEnvironment(const std::map<std::string, std::string>& env);

}  // namespace zorbalt::e2e
