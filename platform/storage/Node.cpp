/*
 * Owns one file descriptor for a node: the destructor and Unset close it, and -1 marks it as not
 * open.
 */
#include "platform/storage/Node.h"

#include <unistd.h>

#include <cerrno>

#include "platform/storage/StoragePrivate.h"

BNode::BNode() : mStatus(B_NO_INIT) {}

BNode::~BNode() {
    if (mFd >= 0) close(mFd);
    mFd = -1;
}

status_t BNode::InitCheck() const { return mStatus; }

status_t BNode::GetStat(struct stat* st) const {
    if (!st) return B_BAD_VALUE;
    // An unopened node is refused here, so fstat never sees -1.
    if (mFd < 0) return B_NO_INIT;
    if (fstat(mFd, st) != 0) return zorbalt::storage::FromErrno(errno);
    return B_OK;
}

void BNode::Unset() {
    if (mFd >= 0) close(mFd);
    // Reset with the status, so the destructor cannot close the same descriptor twice.
    mFd = -1;
    mStatus = B_NO_INIT;
}
