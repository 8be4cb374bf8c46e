/*
 * Accepts clients on a thread of its own and holds each connection open without reading or
 * answering. start() has the listener ready before the thread runs. stop() sets mStop, joins the
 * thread and only then closes the listener that run() polls. mClients needs no lock, since only
 * run() touches it.
 */
#include "tests/e2e/support/SilentSocket.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace zorbalt::e2e {

SilentSocket::~SilentSocket() { stop(); }

bool SilentSocket::start(const std::filesystem::path& path, std::string& error) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Equal size is refused too, as strcpy() adds a terminating zero: with Linux's 108 bytes, 107
    // characters fit.
    if (path.string().size() >= sizeof address.sun_path) {
        error = "socket path too long";
        return false;
    }
    std::strcpy(address.sun_path, path.c_str());
    unlink(path.c_str());
    mListener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (mListener < 0 || bind(mListener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(mListener, 16) != 0) {
        error = std::string("cannot listen at ") + path.string() + ": " + std::strerror(errno);
        return false;
    }
    mThread = std::thread([this] { run(); });
    return true;
}

void SilentSocket::run() {
    while (!mStop.load()) {
        pollfd p{mListener, POLLIN, 0};
        // The 50 ms limit lets the loop notice mStop even when no client comes.
        if (poll(&p, 1, 50) <= 0) continue;
        const int client = accept4(mListener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        mClients.push_back(client);  // held open, never read
        mAccepted.fetch_add(1);
    }
    for (int client : mClients) close(client);
    mClients.clear();
}

void SilentSocket::stop() {
    mStop.store(true);
    if (mThread.joinable()) mThread.join();
    if (mListener >= 0) close(mListener);
    mListener = -1;
}

}  // namespace zorbalt::e2e
