// BFile: a file open for reading (the only mode the game uses).
#pragma once

#include "platform/storage/Node.h"

class BEntry;

constexpr uint32 B_READ_ONLY = 0;
constexpr uint32 B_WRITE_ONLY = 1;
constexpr uint32 B_READ_WRITE = 2;

class BFile : public BNode {
public:
    BFile();
    BFile(const BEntry* entry, uint32 openMode);
    ~BFile() override;

    // Opens the entry itself; a link entry is not followed and fails.
    status_t SetTo(const BEntry* entry, uint32 openMode);
    // Bytes read, or a negative error.
    ssize_t Read(void* buffer, size_t size);
    bool IsReadable() const;
};
