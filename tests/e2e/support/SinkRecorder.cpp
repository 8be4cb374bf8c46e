/*
 * Has parec write a sink's monitor to a file as raw floats, and reads the sound back from there.
 * start() returns true only once a first value is in the file, so recording is known to run.
 * valueCount() and values() look at the file alone, so they work during a recording and after
 * stop().
 */
#include "tests/e2e/support/SinkRecorder.h"

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#include "tests/e2e/support/Command.h"

namespace fs = std::filesystem;

namespace zorbalt::e2e {

SinkRecorder::~SinkRecorder() { stop(); }

bool SinkRecorder::start(const std::string& sink, const std::map<std::string, std::string>& env,
                         const fs::path& file, std::string& error) {
    // Ends an earlier recording first, as its process id is about to be overwritten.
    stop();
    mFile = file;
    // A short latency, so that what is played is in the file a moment later.
    mPid = SpawnTied({"parec", "-d", sink + ".monitor", "--format=float32le", "--rate=44100",
                      "--channels=2", "--raw", "--latency-msec=10"},
                     MergedEnvironment(env), "", file.string(), (file.string() + ".log"));
    if (mPid < 0) {
        error = "cannot start parec";
        return false;
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (valueCount() == 0) {
        int status = 0;
        // WNOHANG only asks. If parec has ended, this call reaps it, so mPid is cleared to keep
        // stop() from signalling a stale id.
        if (waitpid(mPid, &status, WNOHANG) == mPid) {
            mPid = -1;
            error = "parec ended at once";
            return false;
        }
        if (std::chrono::steady_clock::now() > end) {
            error = "parec records nothing";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

void SinkRecorder::stop() {
    if (mPid <= 0) return;
    ::kill(mPid, SIGTERM);
    int status = 0;
    // Once this returns parec is gone, and the file grows no more.
    waitpid(mPid, &status, 0);
    mPid = -1;
}

std::size_t SinkRecorder::valueCount() const {
    std::error_code ec;
    const auto size = fs::file_size(mFile, ec);
    // A file that cannot be sized counts as empty. Both channels count: one second is 44100 x 2 =
    // 88200 values.
    return ec ? 0 : static_cast<std::size_t>(size / sizeof(float));
}

std::vector<float> SinkRecorder::values() const {
    std::ifstream in(mFile, std::ios::binary);
    const std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The division drops a value only partly written: 10 bytes give 2 floats.
    std::vector<float> out(raw.size() / sizeof(float));
    std::memcpy(out.data(), raw.data(), out.size() * sizeof(float));
    return out;
}

}  // namespace zorbalt::e2e
