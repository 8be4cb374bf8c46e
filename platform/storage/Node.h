// BNode: an open file-system node with its stat record.
#pragma once

#include <sys/stat.h>

#include "platform/kernel/KernelTypes.h"

class BNode {
public:
    BNode();
    virtual ~BNode();
    BNode(const BNode&) = delete;
    BNode& operator=(const BNode&) = delete;

    status_t InitCheck() const;
    status_t GetStat(struct stat* st) const;
    virtual void Unset();

protected:
    int mFd = -1;
    status_t mStatus;
};
