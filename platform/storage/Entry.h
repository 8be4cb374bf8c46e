// BEntry: one named entry of the file system. Links are followed only when
// asked (traverse true).
#pragma once

#include <string>

#include "platform/kernel/KernelTypes.h"
#include "platform/storage/EntryRef.h"

class BDirectory;
class BPath;

class BEntry {
public:
    BEntry();
    explicit BEntry(const entry_ref* ref, bool traverse = false);
    explicit BEntry(const char* path, bool traverse = false);
    ~BEntry();

    status_t SetTo(const entry_ref* ref, bool traverse = false);
    status_t SetTo(const char* path, bool traverse = false);
    void Unset();
    status_t InitCheck() const;

    bool Exists() const;
    bool IsDirectory() const;  // the entry itself, not a link's target
    bool IsFile() const;
    bool IsSymLink() const;

    status_t GetParent(BDirectory* dir) const;
    status_t GetParent(BEntry* entry) const;
    status_t GetRef(entry_ref* ref) const;
    status_t GetPath(BPath* path) const;
    status_t GetName(char* buffer) const;  // buffer of B_FILE_NAME_LENGTH
    const char* PathString() const;

private:
    status_t mStatus;
    std::string mPath;
};

constexpr int32 B_FILE_NAME_LENGTH = 256;
constexpr int32 B_PATH_NAME_LENGTH = 1024;
