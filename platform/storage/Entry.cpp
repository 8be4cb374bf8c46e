// BEntry keeps an absolute path whose folder part is resolved (links in it
// followed) and whose last part is kept as given unless asked to traverse, so
// that an entry that is a link stays the link itself.

#include "platform/storage/Entry.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/storage/Directory.h"
#include "platform/storage/Path.h"
#include "platform/storage/StoragePrivate.h"

using namespace zorbalt::storage;

namespace {

// Resolves links, "." and ".." in the whole path. realpath needs each part to exist, so a dangling
// link fails here; out is written only on success.
status_t RealPath(const std::string& path, std::string* out) {
    char buffer[PATH_MAX];
    if (!realpath(path.c_str(), buffer)) return FromErrno(errno);
    *out = buffer;
    return B_OK;
}

}  // namespace

BEntry::BEntry() : mStatus(B_NO_INIT) {}
BEntry::BEntry(const entry_ref* ref, bool traverse) : mStatus(B_NO_INIT) { SetTo(ref, traverse); }
BEntry::BEntry(const char* path, bool traverse) : mStatus(B_NO_INIT) { SetTo(path, traverse); }
BEntry::~BEntry() = default;

status_t BEntry::SetTo(const entry_ref* ref, bool traverse) {
    if (!ref || ref->path.empty()) {
        Unset();
        return mStatus = B_BAD_VALUE;
    }
    return SetTo(ref->path.c_str(), traverse);
}

status_t BEntry::SetTo(const char* path, bool traverse) {
    // Cleared first, so a failure further down leaves no old path behind. For the same reason path
    // must not point into this entry's own mPath.
    Unset();
    if (!path || !*path) return mStatus = B_BAD_VALUE;
    std::string full(path);
    // Measured on the path as given, before the working folder is put in front: 1023 bytes pass,
    // 1024 do not.
    if (full.size() >= size_t(B_PATH_NAME_LENGTH)) return mStatus = B_NAME_TOO_LONG;
    if (full[0] != '/') {
        char cwd[PATH_MAX];
        if (!getcwd(cwd, sizeof cwd)) return mStatus = FromErrno(errno);
        full = Join(cwd, full);
    }
    while (full.size() > 1 && full.back() == '/') full.pop_back();
    std::string leaf = LeafOf(full);
    std::string resolved;
    // The root has no parent to resolve, and "." or ".." is no name to keep, so these are resolved
    // whole even without traverse: "/a/b/.." becomes "/a" when b is a real folder.
    if (traverse || full == "/" || leaf == "." || leaf == "..") {
        if (status_t s = RealPath(full, &resolved); s != B_OK) return mStatus = s;
    } else {
        // Only the folder part has to exist. With /tmp/link pointing to /data, "/tmp/link/x"
        // becomes "/data/x" whether or not x is there, so InitCheck can be B_OK while Exists is
        // false.
        std::string parent;
        if (status_t s = RealPath(ParentOf(full), &parent); s != B_OK) return mStatus = s;
        struct stat st {};
        // realpath accepts a plain file as well, so the parent must still be shown to be a folder.
        if (stat(parent.c_str(), &st) != 0) return mStatus = FromErrno(errno);
        if (!S_ISDIR(st.st_mode)) return mStatus = B_NOT_A_DIRECTORY;
        resolved = Join(parent, leaf);
    }
    mPath = resolved;
    return mStatus = B_OK;
}

void BEntry::Unset() {
    mPath.clear();
    mStatus = B_NO_INIT;
}

status_t BEntry::InitCheck() const { return mStatus; }

namespace {
// lstat looks at the link itself, so a link whose target is gone still exists, and a link to a
// folder is not a directory.
bool LStat(const std::string& path, struct stat* st) {
    return !path.empty() && lstat(path.c_str(), st) == 0;
}
}  // namespace

bool BEntry::Exists() const {
    struct stat st {};
    return mStatus == B_OK && LStat(mPath, &st);
}

bool BEntry::IsDirectory() const {
    struct stat st {};
    return mStatus == B_OK && LStat(mPath, &st) && S_ISDIR(st.st_mode);
}

bool BEntry::IsFile() const {
    struct stat st {};
    return mStatus == B_OK && LStat(mPath, &st) && S_ISREG(st.st_mode);
}

bool BEntry::IsSymLink() const {
    struct stat st {};
    return mStatus == B_OK && LStat(mPath, &st) && S_ISLNK(st.st_mode);
}

status_t BEntry::GetParent(BDirectory* dir) const {
    if (!dir) return B_BAD_VALUE;
    if (mStatus != B_OK) return mStatus;
    std::string parent = ParentOf(mPath);
    if (parent.empty()) return B_ENTRY_NOT_FOUND;  // the root has none
    return dir->SetTo(parent.c_str());
}

status_t BEntry::GetParent(BEntry* entry) const {
    if (!entry) return B_BAD_VALUE;
    if (mStatus != B_OK) return mStatus;
    // A local copy, so entry may be this very object: SetTo clears mPath before it reads its
    // argument.
    std::string parent = ParentOf(mPath);
    if (parent.empty()) return B_ENTRY_NOT_FOUND;
    return entry->SetTo(parent.c_str());
}

status_t BEntry::GetRef(entry_ref* ref) const {
    if (!ref) return B_BAD_VALUE;
    if (mStatus != B_OK) return mStatus;
    ref->path = mPath;
    return B_OK;
}

status_t BEntry::GetPath(BPath* path) const {
    if (!path) return B_BAD_VALUE;
    if (mStatus != B_OK) return mStatus;
    return path->SetTo(mPath.c_str());
}

status_t BEntry::GetName(char* buffer) const {
    if (!buffer) return B_BAD_VALUE;
    if (mStatus != B_OK) return mStatus;
    std::string leaf = LeafOf(mPath);
    // A name of 255 bytes is the longest that fits, since its closing null takes the last of the
    // 256.
    if (leaf.size() >= size_t(B_FILE_NAME_LENGTH)) return B_NAME_TOO_LONG;
    std::memcpy(buffer, leaf.c_str(), leaf.size() + 1);
    return B_OK;
}

// The pointer lasts only until the entry is next set, unset or destroyed.
const char* BEntry::PathString() const { return mStatus == B_OK ? mPath.c_str() : nullptr; }
