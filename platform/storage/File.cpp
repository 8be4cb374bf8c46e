/*
 * Opens an existing entry and reads from its descriptor. SetTo drops what was open, checks the
 * entry and the mode, and hands the descriptor to mFd only once it has proved not to be a folder;
 * Read and IsReadable then rely on mFd alone.
 */
#include "platform/storage/File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/storage/Entry.h"
#include "platform/storage/StoragePrivate.h"

using namespace zorbalt::storage;

BFile::BFile() = default;
BFile::BFile(const BEntry* entry, uint32 openMode) { SetTo(entry, openMode); }
BFile::~BFile() = default;

status_t BFile::SetTo(const BEntry* entry, uint32 openMode) {
    Unset();
    if (!entry || entry->InitCheck() != B_OK) return mStatus = B_BAD_VALUE;
    int access;
    switch (openMode & 3) {
        case B_READ_ONLY: access = O_RDONLY; break;
        case B_WRITE_ONLY: access = O_WRONLY; break;
        case B_READ_WRITE: access = O_RDWR; break;
        default: return mStatus = B_BAD_VALUE;
    }
    // O_NOFOLLOW: the entry itself is opened; a link entry fails.
    int fd = open(entry->PathString(), access | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return mStatus = FromErrno(errno);
    struct stat st {};
    // A folder can be opened read-only without an error, so the descriptor itself is checked; mFd
    // does not own it yet, so it is closed here.
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        close(fd);
        return mStatus = B_IS_A_DIRECTORY;
    }
    mFd = fd;
    return mStatus = B_OK;
}

ssize_t BFile::Read(void* buffer, size_t size) {
    if (mFd < 0) return B_NO_INIT;
    if (!buffer && size > 0) return B_BAD_VALUE;
    // Fills the buffer unless the file ends first, so a caller that asks for
    // the whole file gets it in one call.
    size_t done = 0;
    auto* bytes = static_cast<char*>(buffer);
    while (done < size) {
        ssize_t n = read(mFd, bytes + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Bytes already read are reported rather than lost to the error.
            return done > 0 ? ssize_t(done) : B_IO_ERROR;
        }
        if (n == 0) break;
        done += size_t(n);
    }
    return ssize_t(done);
}

bool BFile::IsReadable() const {
    if (mFd < 0) return false;
    int flags = fcntl(mFd, F_GETFL);
    // The access mode is a masked value, not separate flags: O_RDONLY is 0 and has no bit to test.
    return flags >= 0 && (flags & O_ACCMODE) != O_WRONLY;
}
