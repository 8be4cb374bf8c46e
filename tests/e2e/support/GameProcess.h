// One run of a game program: started from a folder with its own
// environment, standard output and standard error kept in files.
#pragma once

#include <map>
#include <string>
#include <vector>
#include <sys/types.h>

namespace zorbalt::e2e {

class GameProcess {
public:
    GameProcess() = default;
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    // program is run as given (e.g. "./zorbalt") from the folder dir, with
    // the arguments args.
    bool start(const std::string& dir, const std::string& program,
               const std::vector<std::string>& args,
               const std::map<std::string, std::string>& env, const std::string& stdoutPath,
               const std::string& stderrPath, std::string& error);

    // True once the program has ended; its exit status (or 128 + signal)
    // is then in status.
    bool waitForExit(double timeoutSeconds, int& status);
    void kill();  // ends it at once if it still runs
    // Sends the signal if it still runs; false if it has ended.
    bool signal(int signalNumber);

private:
    pid_t mPid = -1;
    int mStatus = -1;
};

}  // namespace zorbalt::e2e
