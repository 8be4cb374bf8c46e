// BPath: a full path built from a folder and a leaf name.
#pragma once

#include <string>

#include "platform/kernel/KernelTypes.h"

class BDirectory;

class BPath {
public:
    BPath();
    BPath(const BDirectory* dir, const char* leaf, bool normalize = false);
    explicit BPath(const char* path);

    status_t SetTo(const BDirectory* dir, const char* leaf, bool normalize = false);
    status_t SetTo(const char* path);
    status_t InitCheck() const;
    const char* Path() const;  // null when not initialised
    const char* Leaf() const;

private:
    status_t mStatus;
    std::string mPath;
};
