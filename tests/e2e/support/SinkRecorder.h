// Records what a sound server's sink plays, from its monitor with parec,
// as float stereo at 44,100 frames a second, into a file.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace zorbalt::e2e {

class SinkRecorder {
public:
    SinkRecorder() = default;
    ~SinkRecorder();
    SinkRecorder(const SinkRecorder&) = delete;
    SinkRecorder& operator=(const SinkRecorder&) = delete;

    // Starts parec on sink's monitor and waits until it records. False
    // with the reason in error.
    bool start(const std::string& sink, const std::map<std::string, std::string>& env,
               const std::filesystem::path& file, std::string& error);
    void stop();

    // Values (two a frame) recorded so far.
    std::vector<float> values() const;
    std::size_t valueCount() const;

private:
    pid_t mPid = -1;
    std::filesystem::path mFile;
};

}  // namespace zorbalt::e2e
