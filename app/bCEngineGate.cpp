/*
 * Sets, clears and tests the engine pointer under the mutex that call() holds while the engine
 * works.
 */
#include "app/bCEngineGate.h"

void CEngineGate::open(CMoteur* engine) {
    std::lock_guard<std::mutex> lock(sMutex);
    sEngine = engine;
}

void CEngineGate::close() {
    std::lock_guard<std::mutex> lock(sMutex);
    sEngine = nullptr;
}

bool CEngineGate::isOpen() {
    std::lock_guard<std::mutex> lock(sMutex);
    return sEngine != nullptr;
}
