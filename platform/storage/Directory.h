// BDirectory: an open folder. FindEntry looks a plain name up inside it and
// never follows a link unless asked.
#pragma once

#include <string>

#include "platform/storage/Node.h"

class BEntry;

class BDirectory : public BNode {
public:
    BDirectory();
    explicit BDirectory(const char* path);
    ~BDirectory() override;

    status_t SetTo(const BEntry* entry);
    status_t SetTo(const char* path);
    void Unset() override;

    // 0 when found; B_ENTRY_NOT_FOUND, B_BAD_VALUE (a name with a slash, "."
    // or ".."), or B_NO_INIT otherwise.
    status_t FindEntry(const char* name, BEntry* entry, bool traverse = false) const;
    const char* PathString() const;

private:
    std::string mPath;
};
