// entry_ref: names one entry of the file system by its absolute path,
// without resolving a final symbolic link.
#pragma once

#include <string>

struct entry_ref {
    std::string path;

    entry_ref() = default;
    explicit entry_ref(std::string p) : path(std::move(p)) {}
    bool operator==(const entry_ref& other) const { return path == other.path; }
};
