// CSem: one kernel semaphore created with a count of 1 and used as a lock.
// The legacy build offers only init and destruction.
#pragma once

#include "platform/kernel/KernelTypes.h"

class CSem {
public:
    CSem();
    virtual ~CSem();

    bool init();
#if !ZORBALT_LEGACY
    void acquire();
    void release();
    // One try without waiting: true only if the semaphore was taken at once.
    bool attempt();
#endif

protected:
    sem_id mSem;
};
