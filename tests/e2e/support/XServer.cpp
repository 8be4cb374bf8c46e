/*
 * Runs one Xvfb child process and holds its pid and display number. start() tries display numbers
 * in turn and sets both fields only once the child has reported the number it was asked for, so a
 * failed start() leaves them as they were. stop() ends the child and reaps it, and the destructor
 * calls it.
 */
#include "tests/e2e/support/XServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "tests/e2e/support/Command.h"

namespace zorbalt::e2e {

XServer::~XServer() { stop(); }

bool XServer::start(std::string& error, const std::string& screen,
                    const std::vector<std::string>& extra) {
    // Xvfb writes the display number to -displayfd once it accepts clients;
    // a display already taken makes it exit, and the next number is tried.
    // Parallel tests start from different numbers to collide less.
    int first = 100 + static_cast<int>(getpid() % 300);
    // Process 4321 has 4321 % 300 = 121, so it tries displays 221 to 260.
    for (int attempt = 0; attempt < 40; ++attempt) {
        int display = first + attempt;
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) {
            error = "pipe failed";
            return false;
        }
        std::vector<std::string> argv = {"Xvfb", ":" + std::to_string(display), "-screen", "0",
                                         screen, "-nolisten", "tcp", "-displayfd", "3"};
        argv.insert(argv.end(), extra.begin(), extra.end());
        pid_t pid = SpawnTied(argv, MergedEnvironment({}), "", "", "", fds[1]);
        // While the parent held this write end, read() below would not see end of file when Xvfb
        // exits without an answer.
        close(fds[1]);
        if (pid < 0) {
            close(fds[0]);
            error = "cannot start Xvfb";
            return false;
        }
        std::string reply;
        char buffer[32];
        for (;;) {
            pollfd p{fds[0], POLLIN, 0};
            if (poll(&p, 1, 15000) <= 0) break;
            ssize_t got = read(fds[0], buffer, sizeof buffer);
            if (got <= 0) break;
            reply.append(buffer, static_cast<size_t>(got));
            if (reply.find('\n') != std::string::npos) break;
        }
        close(fds[0]);
        // An empty reply parses as 0, which matches no display here, since the numbers start at
        // 100.
        if (std::strtol(reply.c_str(), nullptr, 10) == display) {
            mPid = pid;
            mDisplay = display;
            return true;
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    error = "no free X display found";
    return false;
}

void XServer::stop() {
    // Makes a second stop() harmless, and keeps kill() from getting -1, which would signal every
    // process the user may signal.
    if (mPid <= 0) return;
    kill(mPid, SIGTERM);
    int status = 0;
    // Up to 50 waits of 0.1 s: five seconds to exit before SIGKILL.
    for (int i = 0; i < 50; ++i) {
        if (waitpid(mPid, &status, WNOHANG) == mPid) {
            mPid = -1;
            return;
        }
        usleep(100000);
    }
    kill(mPid, SIGKILL);
    waitpid(mPid, &status, 0);
    mPid = -1;
}

}  // namespace zorbalt::e2e
