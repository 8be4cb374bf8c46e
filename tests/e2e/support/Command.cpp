/*
 * Starts child processes in two ways. RunCommand spawns a command, reads its output from a pipe
 * until the end or the deadline, and reaps it before returning. SpawnTied forks a child that keeps
 * running after the call, so the caller must wait for it. Both hand over arrays made by Pointers
 * from strings that have to stay alive until the child has started.
 */
#include "tests/e2e/support/Command.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

extern char** environ;

namespace zorbalt::e2e {

// Keeps the inherited entries whose name is not in env, then adds the non-empty ones from env.
// With DISPLAY=:0 inherited and :5 given for DISPLAY, the old entry is dropped and DISPLAY=:5
// appended; with an empty value it is dropped and nothing is added.
std::vector<std::string> MergedEnvironment(const std::map<std::string, std::string>& env) {
    std::vector<std::string> out;
    for (char** e = environ; *e != nullptr; ++e) {
        std::string entry(*e);
        std::string name = entry.substr(0, entry.find('='));
        if (env.count(name) == 0) out.push_back(entry);
    }
    for (const auto& [name, value] : env)
        if (!value.empty()) out.push_back(name + "=" + value);
    return out;
}

namespace {

// The pointers lead into the given strings, so the vector must not be changed or destroyed while
// they are in use. exec finds the end of the list by the closing null.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (auto& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

}  // namespace

pid_t SpawnTied(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                const std::string& dir, const std::string& stdoutPath,
                const std::string& stderrPath, int passFd) {
    // Everything the child needs is made before fork: after it only
    // async-signal-safe calls.
    std::vector<std::string> args = argv, environment = env;
    auto argp = Pointers(args);
    auto envp = Pointers(environment);
    const char* out = stdoutPath.empty() ? "/dev/null" : stdoutPath.c_str();
    const char* err = stderrPath.empty() ? "/dev/null" : stderrPath.c_str();
    const pid_t parent = getpid();
    pid_t pid = fork();
    if (pid != 0) return pid;  // the parent, or -1

    // A parent that died before this call would bring no signal, hence the comparison with the id
    // taken ahead of the fork.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(127);  // the test died before prctl
    // The folder changes first, so relative output paths are taken from dir.
    if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(127);
    int in = open("/dev/null", O_RDONLY);
    int o = open(out, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int e = open(err, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || o < 0 || e < 0) _exit(127);
    if (dup2(in, 0) < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0) _exit(127);
    // dup2 of 3 onto itself would leave close-on-exec set, and exec would close it; a copy made
    // from another number starts with that flag clear.
    if (passFd == 3) {
        if (fcntl(3, F_SETFD, 0) < 0) _exit(127);
    } else if (passFd >= 0 && dup2(passFd, 3) < 0) {
        _exit(127);
    }
    execvpe(argp[0], argp.data(), envp.data());
    // Reached only when exec failed. The parent already holds a valid id and learns of it from the
    // exit status.
    _exit(127);
}

CommandResult RunCommand(const std::vector<std::string>& argv,
                         const std::map<std::string, std::string>& env, double timeoutSeconds) {
    CommandResult result;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return result;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // The child leads a new group whose id is its own, so the time-out can kill its descendants
    // along with it.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attr, 0);

    std::vector<std::string> args = argv;
    std::vector<std::string> environment = MergedEnvironment(env);
    auto argp = Pointers(args);
    auto envp = Pointers(environment);
    pid_t pid = -1;
    int rc = posix_spawnp(&pid, argp[0], &actions, &attr, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    // While this process held a write end, read would never report the end of the output.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        result.output = std::string("cannot start ") + argv[0] + ": " + std::strerror(rc);
        return result;
    }

    auto deadline = std::chrono::steady_clock::now() +
                    std::chrono::milliseconds(static_cast<long>(timeoutSeconds * 1000));
    bool timedOut = false;
    char buffer[4096];
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        deadline - std::chrono::steady_clock::now())
                        .count();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        int n = poll(&p, 1, static_cast<int>(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) continue;
        ssize_t got = read(fds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;  // every writer has closed: the command is done
        result.output.append(buffer, static_cast<size_t>(got));
    }
    close(fds[0]);
    if (timedOut) kill(-pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A command ended by a signal keeps finished false and status -1.
    if (!timedOut && WIFEXITED(status)) {
        result.finished = true;
        result.status = WEXITSTATUS(status);
    }
    if (timedOut) result.output += "\n[killed after " + std::to_string(timeoutSeconds) + " s]";
    return result;
}

}  // namespace zorbalt::e2e
