/*
 * Runs one child at a time through SpawnTied and keeps its state in two fields: mPid is positive
 * while the child has not been reaped, and mStatus holds the last exit status, or -1 before there
 * is one. The child is reaped in waitForExit, which kill and the destructor also go through.
 */
#include "tests/e2e/support/GameProcess.h"

#include <signal.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "tests/e2e/support/Command.h"

namespace zorbalt::e2e {

GameProcess::~GameProcess() { kill(); }

bool GameProcess::start(const std::string& dir, const std::string& program,
                        const std::vector<std::string>& args,
                        const std::map<std::string, std::string>& env,
                        const std::string& stdoutPath, const std::string& stderrPath,
                        std::string& error) {
    // A relative program path is taken from the new folder, as a shell
    // would; a program that cannot be run ends with status 127.
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), args.begin(), args.end());
    mPid = SpawnTied(argv, MergedEnvironment(env), dir, stdoutPath, stderrPath);
    // Only a failed fork gets here.
    if (mPid < 0) {
        error = "cannot start " + program + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

bool GameProcess::waitForExit(double timeoutSeconds, int& status) {
    // Once the child is reaped its stored status is given again; with none stored the answer is
    // false.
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
            // A program ended by SIGKILL, signal 9, gives 137.
            mStatus = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
            // Forgetting the id keeps later signals from another process that has been given the
            // same number.
            mPid = -1;
            status = mStatus;
            return true;
        }
        // Checked after waitpid, so a time-out of 0 still looks once.
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

bool GameProcess::signal(int signalNumber) {
    return mPid > 0 && ::kill(mPid, signalNumber) == 0;
}

void GameProcess::kill() {
    if (mPid <= 0) return;
    ::kill(mPid, SIGKILL);
    int status = 0;
    waitForExit(10, status);
}

}  // namespace zorbalt::e2e
