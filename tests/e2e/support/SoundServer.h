// A sound server of a test's own, as a desktop runs one: its daemons in a
// runtime folder of their own under /tmp (a socket path must stay short),
// with no system or user configuration, and one null sink, "zorbalt_sink",
// at 44,100 frames a second in float samples, set as the default. Killing
// and starting it again is what a desktop's update or crash does.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace zorbalt::e2e {

class SoundServer {
public:
    static constexpr const char* kSink = "zorbalt_sink";

    // logDir takes each daemon's output, one file per start.
    explicit SoundServer(std::filesystem::path logDir);
    virtual ~SoundServer();
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

    // Starts the server and waits until the sink is the default; false with
    // the reason in error.
    bool start(std::string& error);
    // Ends the server's daemons at once, as a crash does (SIGKILL).
    void kill();

    // What a client (the game, parec, pactl) needs to reach this server.
    std::map<std::string, std::string> clientEnvironment() const;
    std::filesystem::path pulseSocket() const { return runtimeDir() / "pulse" / "native"; }
    virtual const char* name() const = 0;

protected:
    // Starts the daemons; the pulse protocol's socket answers afterwards.
    virtual bool launch(std::string& error) = 0;
    // The sink, when launch did not make it.
    virtual bool makeSink(std::string& error);
    // Daemons killed by kill() and started again by start().
    pid_t spawn(const std::vector<std::string>& argv, const std::string& logName);
    // Waits for a file (a socket) to appear.
    bool waitForPath(const std::filesystem::path& path, std::string& error) const;
    bool pactl(const std::vector<std::string>& args, std::string* output = nullptr) const;
    std::map<std::string, std::string> daemonEnvironment() const;

    const std::filesystem::path& base() const { return mBase; }
    std::filesystem::path runtimeDir() const { return mBase / "run"; }
    std::filesystem::path configDir() const { return mBase / "config"; }

private:
    bool waitUntilDefault(std::string& error) const;

    std::filesystem::path mLogDir;
    std::filesystem::path mBase;
    std::vector<pid_t> mDaemons;
    int mStarts = 0;
};

}  // namespace zorbalt::e2e
