// Storage-kit internal: errno to the old platform's codes, and path pieces.
#pragma once

#include <cerrno>
#include <string>

#include "platform/kernel/KernelTypes.h"

namespace zorbalt::storage {

// Call it only after a failure: 0 is not treated as success but falls to B_FILE_ERROR, as does any
// code not listed, such as ENOSPC.
inline status_t FromErrno(int error) {
    switch (error) {
        case ENOENT: return B_ENTRY_NOT_FOUND;
        case ENOTDIR: return B_NOT_A_DIRECTORY;
        case EISDIR: return B_IS_A_DIRECTORY;
        case ELOOP: return B_LINK_LIMIT;
        case ENAMETOOLONG: return B_NAME_TOO_LONG;
        case EACCES:
        case EPERM: return B_PERMISSION_DENIED;
        case ENOMEM: return B_NO_MEMORY;
        case EINVAL: return B_BAD_VALUE;
        default: return B_FILE_ERROR;
    }
}

// "/a/b" -> "/a"; "/a" -> "/"; "/" -> "".
inline std::string ParentOf(const std::string& path) {
    if (path == "/" || path.empty()) return {};
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return {};
    // A slash at position 0 needs its own case, since substr(0, 0) would give "" instead of the
    // root.
    return slash == 0 ? "/" : path.substr(0, slash);
}

// "/a/b" gives "b", a path without a slash gives itself, and "/a/" gives "".
inline std::string LeafOf(const std::string& path) {
    if (path == "/") return "/";
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Adds a slash only where dir lacks one: "/" and "a" give "/a". An empty dir gives the leaf alone.
inline std::string Join(const std::string& dir, const std::string& leaf) {
    if (dir.empty() || dir.back() == '/') return dir + leaf;
    return dir + "/" + leaf;
}

// A plain name: no slash, not "." or "..", not empty.
inline bool IsPlainName(const char* name) {
    // Must come first, as a std::string cannot be built from null.
    if (!name || !*name) return false;
    std::string n(name);
    return n.find('/') == std::string::npos && n != "." && n != "..";
}

}  // namespace zorbalt::storage
