// BDirectory holds the folder open, so that FindEntry looks names up in that
// very folder (fstatat on its descriptor) even if its path changes meanwhile.

#include "platform/storage/Directory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "platform/storage/Entry.h"
#include "platform/storage/StoragePrivate.h"

using namespace zorbalt::storage;

BDirectory::BDirectory() = default;
BDirectory::BDirectory(const char* path) { SetTo(path); }
BDirectory::~BDirectory() = default;

namespace {

// Opens a folder; with noFollow a final link is refused, not followed.
status_t OpenFolder(const std::string& path, bool noFollow, int* fd) {
    int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (noFollow ? O_NOFOLLOW : 0);
    int f = open(path.c_str(), flags);
    if (f < 0) {
        int e = errno;
        // A link to a folder opened without following is not a folder.
        if (noFollow && (e == ELOOP || e == ENOTDIR)) return B_NOT_A_DIRECTORY;
        return FromErrno(e);
    }
    *fd = f;
    return B_OK;
}

}  // namespace

status_t BDirectory::SetTo(const BEntry* entry) {
    Unset();
    if (!entry || entry->InitCheck() != B_OK) return mStatus = B_BAD_VALUE;
    std::string path = entry->PathString();
    int fd = -1;
    if (status_t s = OpenFolder(path, true, &fd); s != B_OK) return mStatus = s;
    mFd = fd;
    mPath = path;
    return mStatus = B_OK;
}

status_t BDirectory::SetTo(const char* path) {
    Unset();
    if (!path || !*path) return mStatus = B_BAD_VALUE;
    char resolved[PATH_MAX];
    if (!realpath(path, resolved)) return mStatus = FromErrno(errno);
    int fd = -1;
    if (status_t s = OpenFolder(resolved, false, &fd); s != B_OK) return mStatus = s;
    mFd = fd;
    mPath = resolved;
    return mStatus = B_OK;
}

void BDirectory::Unset() {
    BNode::Unset();
    mPath.clear();
}

status_t BDirectory::FindEntry(const char* name, BEntry* entry, bool traverse) const {
    if (!entry) return B_BAD_VALUE;
    entry->Unset();
    if (mFd < 0) return B_NO_INIT;
    if (!IsPlainName(name)) return B_BAD_VALUE;
    struct stat st {};
    if (fstatat(mFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        int e = errno;
        return e == ENOENT ? B_ENTRY_NOT_FOUND : FromErrno(e);
    }
    status_t s = entry->SetTo(Join(mPath, name).c_str(), traverse);
    if (s != B_OK) entry->Unset();
    return s;
}

const char* BDirectory::PathString() const { return mFd >= 0 ? mPath.c_str() : nullptr; }
