/*
 * Runs a private sound server in a temporary folder and talks to it through pactl. The constructor
 * makes the folder tree, and start() calls the subclass's launch(), then polls until the server
 * answers, has the sink made and waits until it is the default. Daemons started through spawn()
 * are kept in mDaemons, which kill() ends and empties, so the server can be started again on the
 * same folders.
 */
#include "tests/e2e/support/SoundServer.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "tests/e2e/support/Command.h"

namespace fs = std::filesystem;

namespace zorbalt::e2e {

namespace {

constexpr auto kStartLimit = std::chrono::seconds(20);

// Signals the process, then polls up to 100 times, 20 ms apart, so it gets about two seconds
// before SIGKILL. Each way out after the signal goes through waitpid, which also reaps the child.
void EndProcess(pid_t pid, int signalNumber) {
    // To kill(), 0 means the caller's own process group and -1 every process it may signal.
    if (pid <= 0) return;
    ::kill(pid, signalNumber);
    int status = 0;
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid, &status, WNOHANG) == pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
}

}  // namespace

SoundServer::SoundServer(fs::path logDir) : mLogDir(std::move(logDir)) {
    char folder[] = "/tmp/zorbalt-sound-XXXXXX";
    if (mkdtemp(folder) != nullptr) mBase = folder;
    for (const char* sub : {"run", "home", "config", "state", "data"}) {
        fs::create_directories(mBase / sub);
    }
    // A runtime folder must be its owner's alone; replace drops the group and other bits that the
    // umask left.
    fs::permissions(runtimeDir(), fs::perms::owner_all, fs::perm_options::replace);
    // Clients never start a server of their own when this one is down.
    std::ofstream(mBase / "client.conf") << "autospawn = no\n";
}

SoundServer::~SoundServer() {
    // The daemons go first, so that none still writes into the folder while it is removed.
    kill();
    std::error_code ec;
    fs::remove_all(mBase, ec);
}

bool SoundServer::start(std::string& error) {
    if (mBase.empty()) {
        error = "no runtime folder";
        return false;
    }
    // Counted before launch, since spawn() puts the number in the log's name: a daemon logged as
    // "x" writes x-1.log, then x-2.log after a restart.
    ++mStarts;
    if (!launch(error)) return false;
    const auto end = std::chrono::steady_clock::now() + kStartLimit;
    // Failures are expected while the daemons come up. The limit is checked only after a failed
    // try, so a late answer still counts.
    while (!pactl({"info"})) {
        if (std::chrono::steady_clock::now() > end) {
            error = std::string(name()) + " does not answer on its pulse socket";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return makeSink(error) && waitUntilDefault(error);
}

void SoundServer::kill() {
    for (pid_t pid : mDaemons) EndProcess(pid, SIGKILL);
    // Reaped pids may be given to other processes, so a second kill() must not find them here.
    mDaemons.clear();
}

std::map<std::string, std::string> SoundServer::clientEnvironment() const {
    return {
        {"XDG_RUNTIME_DIR", runtimeDir().string()},
        {"PULSE_SERVER", "unix:" + pulseSocket().string()},
        {"PULSE_RUNTIME_PATH", (runtimeDir() / "pulse").string()},
        {"PULSE_CLIENTCONFIG", (mBase / "client.conf").string()},
        {"PULSE_COOKIE", (mBase / "home" / "cookie").string()},
        {"PIPEWIRE_RUNTIME_DIR", runtimeDir().string()},
        {"PIPEWIRE_REMOTE", ""},
    };
}

std::map<std::string, std::string> SoundServer::daemonEnvironment() const {
    return {
        {"HOME", (mBase / "home").string()},
        {"XDG_RUNTIME_DIR", runtimeDir().string()},
        {"XDG_CONFIG_HOME", configDir().string()},
        {"XDG_STATE_HOME", (mBase / "state").string()},
        {"XDG_DATA_HOME", (mBase / "data").string()},
        {"PULSE_RUNTIME_PATH", (runtimeDir() / "pulse").string()},
        {"PULSE_STATE_PATH", (mBase / "state").string()},
        {"PULSE_CLIENTCONFIG", (mBase / "client.conf").string()},
        {"PULSE_SERVER", ""},
        {"PIPEWIRE_RUNTIME_DIR", ""},
        {"PIPEWIRE_REMOTE", ""},
        {"DISPLAY", ""},
        {"WAYLAND_DISPLAY", ""},
        {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (runtimeDir() / "bus").string()},
    };
}

pid_t SoundServer::spawn(const std::vector<std::string>& argv, const std::string& logName) {
    const std::string log =
        (mLogDir / (logName + "-" + std::to_string(mStarts) + ".log")).string();
    const pid_t pid = SpawnTied(argv, MergedEnvironment(daemonEnvironment()), "", log, log);
    if (pid > 0) mDaemons.push_back(pid);
    return pid;
}

bool SoundServer::waitForPath(const fs::path& path, std::string& error) const {
    const auto end = std::chrono::steady_clock::now() + kStartLimit;
    // The path's existence does not prove that anyone answers there; start() asks with pactl for
    // that.
    while (!fs::exists(path)) {
        if (std::chrono::steady_clock::now() > end) {
            error = path.string() + " never appeared";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

bool SoundServer::pactl(const std::vector<std::string>& args, std::string* output) const {
    std::vector<std::string> argv = {"pactl"};
    argv.insert(argv.end(), args.begin(), args.end());
    const CommandResult r = RunCommand(argv, clientEnvironment(), 10);
    if (output != nullptr) *output = r.output;
    return r.ok();
}

bool SoundServer::makeSink(std::string& /*error*/) { return true; }

bool SoundServer::waitUntilDefault(std::string& error) const {
    const auto end = std::chrono::steady_clock::now() + kStartLimit;
    std::string sink;
    // pactl ends the name with a newline, so the comparison includes one. The last output stays in
    // sink for the error text.
    while (!pactl({"get-default-sink"}, &sink) || sink != std::string(kSink) + "\n") {
        if (std::chrono::steady_clock::now() > end) {
            error = std::string(name()) + "'s default sink is \"" + sink + "\"";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

}  // namespace zorbalt::e2e
