#include "platform/storage/ReplacingFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace zorbalt::platform {

namespace {

constexpr int kMostNames = 100;  // temporary names tried before giving up

// A suffix no other writer is likely to take at once; O_EXCL settles a clash.
std::string TemporaryName(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    char suffix[40];
    std::snprintf(suffix, sizeof suffix, ".%x%06x", unsigned(getpid()) ^ unsigned(now),
                  counter.fetch_add(1, std::memory_order_relaxed) & 0xFFFFFFu);
    return path + suffix;
}

}  // namespace

ReplacingFile::~ReplacingFile() { Discard(); }

bool ReplacingFile::Begin(const std::string& path, std::string& why) {
    Discard();
    for (int attempt = 0; attempt < kMostNames; ++attempt) {
        std::string temp = TemporaryName(path);
        // 0666: the umask decides, as for any new file of the player's.
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) {
            why = std::strerror(errno);
            return false;
        }
        mPath = path;
        mTemp = std::move(temp);
        mFd = fd;
        return true;
    }
    why = "no free temporary name beside it";
    return false;
}

bool ReplacingFile::Commit(std::string_view bytes, std::string& why, mode_t mode) {
    if (mFd < 0) {
        why = "no temporary file";
        return false;
    }
    int fault = 0;
    std::size_t done = 0;
    while (done < bytes.size() && fault == 0) {
        const ssize_t n = ::write(mFd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno != EINTR) fault = errno;
        if (n > 0) done += std::size_t(n);
    }
    if (fault == 0 && mode != mode_t(-1) && ::fchmod(mFd, mode) != 0) fault = errno;
    // Flushed before the rename, so that after a crash the name holds the
    // old file or the whole new one.
    if (fault == 0 && ::fsync(mFd) != 0) fault = errno;
    if (::close(mFd) != 0 && fault == 0) fault = errno;
    mFd = -1;
    if (fault == 0 && ::rename(mTemp.c_str(), mPath.c_str()) != 0) fault = errno;
    if (fault != 0) {
        Discard();
        why = std::strerror(fault);
        return false;
    }
    mTemp.clear();
    return true;
}

void ReplacingFile::Discard() {
    if (mFd >= 0) ::close(mFd);
    mFd = -1;
    if (!mTemp.empty()) ::unlink(mTemp.c_str());
    mTemp.clear();
}

}  // namespace zorbalt::platform
