/*
 * Reads a file whole through one descriptor: opened without blocking, checked for its type, then
 * gathered in chunks until end of file, an error or the limit. After a successful open the outcome
 * is kept in `got`, which also ends the loop, so each path reaches the one close.
 */
#include "platform/storage/PlainFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zorbalt::platform {

PlainFileRead ReadPlainFile(const std::string& path, std::size_t most, std::string& bytes, std::string& why,
                            mode_t* mode) {
    bytes.clear();
    // O_NONBLOCK: opening a fifo for reading would wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) return PlainFileRead::kMissing;
        why = std::strerror(errno);
        return PlainFileRead::kFailed;
    }
    PlainFileRead got = PlainFileRead::kRead;
    struct stat st {};
    // Asks the open descriptor, not the path, so the file checked is the one read even if the path
    // is replaced meanwhile.
    if (::fstat(fd, &st) != 0) {
        why = std::strerror(errno);
        got = PlainFileRead::kFailed;
    } else if (!S_ISREG(st.st_mode)) {
        why = "not a plain file";
        got = PlainFileRead::kFailed;
    } else if (mode != nullptr) {
        *mode = st.st_mode & 07777;
    }
    char buffer[65536];
    while (got == PlainFileRead::kRead) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = std::strerror(errno);
            got = PlainFileRead::kFailed;
        } else if (n == 0) {
            break;
        } else if (bytes.size() + std::size_t(n) > most) {
            // Exactly `most` bytes still pass: with 100000, chunks of 65536 and 34464 fit, and one
            // more byte ends here.
            got = PlainFileRead::kTooLarge;
        } else {
            bytes.append(buffer, std::size_t(n));
        }
    }
    ::close(fd);
    // No partial content reaches the caller, though `mode` may already be set.
    if (got != PlainFileRead::kRead) bytes.clear();
    return got;
}

}  // namespace zorbalt::platform
