/*
 * Supplies the live side of the engine's input: the engine's own generator, the system clock and
 * real waits, all through one shared instance.
 */
#include "engine/CEngineInput.h"

#include "engine/LegacyRand.h"
#include "platform/kernel/Kernel.h"

int CEngineInput::random() {
    return engine_rand();
}

bigtime_t CEngineInput::clock() {
    return system_time();
}

bigtime_t CEngineInput::frameClock() {
    return system_time();
}

void CEngineInput::frameWait(sem_id frameSem, bigtime_t rest) {
    acquire_sem_etc(frameSem, 1, B_RELATIVE_TIMEOUT, rest);  // ends by timing out
}

void CEngineInput::closingPause(bigtime_t length) {
    snooze(length);
}

CEngineInput& CEngineInput::live() {
    // Built on the first call, then shared by later ones.
    static CEngineInput source;
    return source;
}
