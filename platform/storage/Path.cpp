/*
 * Builds absolute path strings, either from a folder and a leaf or from one path that may be
 * relative to the working directory. Both SetTo forms empty mPath first and record their result in
 * mStatus; Path and Leaf give null unless that status is B_OK.
 */
#include "platform/storage/Path.h"

#include <unistd.h>

#include <climits>
#include <vector>

#include "platform/storage/Directory.h"
#include "platform/storage/StoragePrivate.h"

using namespace zorbalt::storage;

namespace {

// Lexical clean-up: no ".", no "..", no doubled slashes.
std::string Normalized(const std::string& path) {
    std::vector<std::string> parts;
    size_t i = 0;
    while (i < path.size()) {
        size_t j = path.find('/', i);
        if (j == std::string::npos) j = path.size();
        std::string part = path.substr(i, j - i);
        if (part == "..") {
            // A ".." at the root has nothing to remove and is dropped: "/a/../../b" becomes "/b".
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        i = j + 1;
    }
    std::string out;
    for (const std::string& p : parts) out += "/" + p;
    return out.empty() ? "/" : out;
}

}  // namespace

BPath::BPath() : mStatus(B_NO_INIT) {}
BPath::BPath(const BDirectory* dir, const char* leaf, bool normalize) : mStatus(B_NO_INIT) {
    SetTo(dir, leaf, normalize);
}
BPath::BPath(const char* path) : mStatus(B_NO_INIT) { SetTo(path); }

status_t BPath::SetTo(const BDirectory* dir, const char* leaf, bool normalize) {
    mPath.clear();
    if (!dir || dir->InitCheck() != B_OK || !dir->PathString()) return mStatus = B_BAD_VALUE;
    // A leaf must be relative to dir, so an absolute one is refused; a null or empty leaf names
    // the folder itself.
    if (leaf && *leaf == '/') return mStatus = B_BAD_VALUE;
    std::string path = dir->PathString();
    if (leaf && *leaf) path = Join(path, leaf);
    mPath = normalize ? Normalized(path) : path;
    return mStatus = B_OK;
}

status_t BPath::SetTo(const char* path) {
    mPath.clear();
    if (!path || !*path) return mStatus = B_BAD_VALUE;
    std::string full(path);
    if (full[0] != '/') {
        char cwd[PATH_MAX];
        if (!getcwd(cwd, sizeof cwd)) return mStatus = FromErrno(errno);
        // Only joined, not normalized: with "/a" as working directory, "../x" is kept as
        // "/a/../x".
        full = Join(cwd, full);
    }
    while (full.size() > 1 && full.back() == '/') full.pop_back();
    mPath = full;
    return mStatus = B_OK;
}

status_t BPath::InitCheck() const { return mStatus; }
const char* BPath::Path() const { return mStatus == B_OK ? mPath.c_str() : nullptr; }
// Points into mPath, so the result lasts only until the next SetTo or the end of the object.
// "/a/b" gives "b", while "/" gives itself.
const char* BPath::Leaf() const {
    if (mStatus != B_OK) return nullptr;
    size_t slash = mPath.find_last_of('/');
    return mPath.c_str() + (slash == std::string::npos || mPath == "/" ? 0 : slash + 1);
}
