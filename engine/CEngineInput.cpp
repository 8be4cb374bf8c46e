#include "engine/CEngineInput.h"

#include "engine/LegacyRand.h"
#include "platform/kernel/Kernel.h"

int CEngineInput::random() {
    return engine_rand();
}

bigtime_t CEngineInput::clock() {
    return system_time();
}

CEngineInput& CEngineInput::live() {
    static CEngineInput source;
    return source;
}
