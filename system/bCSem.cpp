#include "system/bCSem.h"

#include <cstdio>

#include "platform/kernel/Kernel.h"

namespace {
// Touched on the application thread only: no lock.
int32 sInitCount = 0;
}  // namespace

CSem::CSem() : mSem(-1) {}

CSem::~CSem() {
    if (mSem != -1) delete_sem(mSem);
    mSem = -1;
}

bool CSem::init() {
    ++sInitCount;
    char name[B_OS_NAME_LENGTH];
#if ZORBALT_LEGACY
    std::snprintf(name, sizeof name, "bCSem_%d", int(sInitCount));
#else
    std::snprintf(name, sizeof name, "bCSem_%ld", long(sInitCount));
#endif
    sem_id sem = create_sem(1, name);
    if (sem < 0) {
        mSem = -1;
        return false;
    }
    mSem = sem;
    return true;
}

#if !ZORBALT_LEGACY
void CSem::acquire() {
    if (mSem != -1) acquire_sem(mSem);
}

void CSem::release() {
    if (mSem != -1) release_sem(mSem);
}

bool CSem::attempt() {
    // With no semaphore the kernel rejects the id -1, so this is false.
    return acquire_sem_etc(mSem, 1, B_TIMEOUT, 0) == B_NO_ERROR;
}
#endif
