#include "tests/e2e/support/GameProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "tests/e2e/support/Command.h"

namespace zorbalt::e2e {

GameProcess::~GameProcess() { kill(); }

bool GameProcess::start(const std::string& dir, const std::string& program,
                        const std::map<std::string, std::string>& env,
                        const std::string& stdoutPath, const std::string& stderrPath,
                        std::string& error) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, stdoutPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, stderrPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> args = {program};
    std::vector<char*> argp = {args[0].data(), nullptr};
    std::vector<std::string> environment = MergedEnvironment(env);
    std::vector<char*> envp;
    for (auto& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    // A relative program name is resolved in the new folder, as a shell would.
    std::string path = program.find('/') == std::string::npos || program[0] == '/'
                           ? program
                           : dir + "/" + program;
    int rc = posix_spawn(&mPid, path.c_str(), &actions, nullptr, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        mPid = -1;
        error = "cannot start " + path + ": " + std::strerror(rc);
        return false;
    }
    return true;
}

bool GameProcess::waitForExit(double timeoutSeconds, int& status) {
    if (mPid <= 0) {
        status = mStatus;
        return mStatus >= 0;
    }
    auto deadline = std::chrono::steady_clock::now() +
                    std::chrono::milliseconds(static_cast<long>(timeoutSeconds * 1000));
    for (;;) {
        int raw = 0;
        pid_t got = waitpid(mPid, &raw, WNOHANG);
        if (got == mPid) {
            mStatus = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
            mPid = -1;
            status = mStatus;
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

bool GameProcess::running() {
    int status = 0;
    return mPid > 0 && !waitForExit(0, status);
}

void GameProcess::kill() {
    if (mPid <= 0) return;
    ::kill(mPid, SIGKILL);
    int status = 0;
    waitForExit(10, status);
}

}  // namespace zorbalt::e2e
