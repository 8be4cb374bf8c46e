// Test access to the wrappers' kernel ids, and what the kernel says of them.
#pragma once

#include <atomic>
#include <cstdio>
#include <string>

#include "platform/app/AppDefs.h"
#include "platform/kernel/Kernel.h"
#include "platform/testing/KernelRefusalSeam.h"
#include "system/bCSem.h"
#include "system/bCThread.h"

class ProbeThread : public CThread {
public:
    thread_id Thread() const { return mThread; }
    port_id Port() const { return mPort; }
    std::string ThreadName() const {
        thread_info info;
        return get_thread_info(mThread, &info) == B_OK ? info.name : "";
    }
    std::string PortName() const {
        port_info info;
        return get_port_info(mPort, &info) == B_OK ? info.name : "";
    }
};

class ProbeSem : public CSem {
public:
    sem_id Sem() const { return mSem; }
    std::string Name() const {
        sem_info info;
        return get_sem_info(mSem, &info) == B_OK ? info.name : "";
    }
    int32 Count() const {
        int32 c = -99;
        get_sem_count(mSem, &c);
        return c;
    }
};

// The number at the end of "bCThread_7" or "bCSem_3".
inline long NumberOf(const std::string& name) {
    size_t underscore = name.rfind('_');
    return underscore == std::string::npos ? -1 : std::stol(name.substr(underscore + 1));
}
