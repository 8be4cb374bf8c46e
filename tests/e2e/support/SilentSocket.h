// A Unix socket that takes every connection and never answers: a sound
// server gone bad, for a client's patience.
#pragma once

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace zorbalt::e2e {

class SilentSocket {
public:
    SilentSocket() = default;
    ~SilentSocket();
    SilentSocket(const SilentSocket&) = delete;
    SilentSocket& operator=(const SilentSocket&) = delete;

    // Listens at path, taking the place of whatever socket was there.
    bool start(const std::filesystem::path& path, std::string& error);
    void stop();
    int accepted() const { return mAccepted.load(); }

private:
    void run();

    int mListener = -1;
    std::atomic<bool> mStop{false};
    std::atomic<int> mAccepted{0};
    std::vector<int> mClients;  // the accepting thread's
    std::thread mThread;
};

}  // namespace zorbalt::e2e
